// The one way the portal list is loaded: at start, after a save, rename or delete, and on the
// reload key. Each refresh does its steps in one fixed order: read the settings where due,
// take the old blips off the map, run the loader, put the new blips on, write the log's
// lines, post the messages. Each action ends the same way after it edited a file.
//
// A full read (at start and on the reload key) is spread over frames: at most
// fullReadSliceMicros of the plug-in's own clock a frame, and at least one file, while the
// list it had stays in use; the new list takes its place in one frame, with the blips, the
// log's lines and the messages as above. A reload after an edit reads the few files it needs
// in its own frame.
#pragma once

#include "portals/loader.h"
#include "portals/portal_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PluginState;

enum class RefreshCause {
    start,           // the settings and every file read; a missing folder is posted, and
                     // with no portal found how to make one
    reloadKey,       // the same, each file flushed from the INI service's cache first; the
                     // count of portals is posted
    afterEdit,       // only the files the listing shows changed; a missing folder is posted
    afterFailedEdit, // the same, posting nothing: the failure's message stays the last
};

// The work of a full read a frame may take, by the plug-in's own clock: the frame's own
// work and the game's keep the rest of a 60 fps frame.
constexpr std::int64_t fullReadSliceMicros = 4000;

// A full read under way: what it has read, and what it will log and post when it is done.
struct FullRead {
    RefreshCause cause = RefreshCause::start;
    PortalLoad load; // under way while its listing is open
    // The entries the log counts as the folder's files: not ".", "..", the deleted folder, nor
    // one gone before its turn.
    std::size_t entries = 0;
    std::vector<std::string> entryLines; // the log's lines on them, logged after the count
    std::string settingsProblem;         // posted last
    // The start took this frame's share before the first tick: the tick leaves the read be
    // in that frame.
    bool startFrameTaken = false;
};

// Reloads the list for `cause`. When the settings were read (start, reload key), a load that
// found no portal posts how to make one (unless the hints are off); the settings' first
// problem is posted last. Start and the reload key begin a full read and take this frame's
// share of it (a reload key during a read begins it anew); an edit's reload first finishes
// a read under way.
void refreshPortals(PluginState& state, RefreshCause cause);

// Whether a full read is under way.
bool isFullReadUnderWay(const PluginState& state);
// This frame's share of a full read under way, and the switch to the new list when it is
// complete; nothing when none is. Called by the tick before anything reads the list.
void continueFullRead(PluginState& state);
// All of a full read under way in this frame, and the switch; nothing when none is. Every
// action that may write a portal file calls it first.
void finishFullRead(PluginState& state);

// How every action that may write a portal file ends: a file written reloads the list, a
// failure reloads it without a word, nothing written reloads nothing.
void endEdit(PluginState& state, EditOutcome outcome);
