// Everything the plug-in keeps from one frame to the next, in one object: made when the
// module loads, reached through pluginState(), and put back as a fresh module has it by
// resetPluginState() (the tests and the sandbox start each run so). The hook runs the script's
// entry again when the game reloads, the module staying loaded: each run after the first
// starts from the same reset, keeping only what belongs to the module's life. Code below the
// runtime is handed the parts it needs; nothing else in the plug-in keeps state between calls.
//
// NOTE: the one process-wide object, because the hook calls the script's entry with no
// argument to pass it in. The INI service's stand-in off Windows keeps the other, as the
// Windows service does (platform/ini_service.h).
#pragma once

#include "actions/action_input.h"
#include "game/prompt.h"
#include "input/keys.h"
#include "log/log.h"
#include "portals/hub.h"
#include "portals/portal_blips.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "runtime/destinations.h"
#include "runtime/help_card.h"
#include "runtime/portal_actions.h"
#include "settings/settings.h"

#include <cstdint>
#include <vector>

struct PluginState {
    // Read from Portals.ini by refreshPortals at start and on the reload key; read by
    // everything else.
    Settings settings;
    // The loaded portals: written only by refreshPortals, read in place by the tick and
    // the actions.
    PortalList portals;
    // The portals' blips on the game's map: rebuilt by refreshPortals with the list.
    PortalBlips blips;
    // Key latches: written by every key test.
    KeyStateTable keys;
    // The pad in this frame: read by the tick at its start (nothing is asked with the pad off:
    // then never active); read by the actions and by every text that names a chord.
    PadFrame pad;
    // The teleport prompt's handle: set at start, after the first load.
    TeleportPrompt prompt;
    // The "Next destination" prompt's handle: 0 until the player first stands at a hub.
    TeleportPrompt nextPrompt;
    // What the prompts name and the choice at a hub: written by the tick after its pass.
    DestinationPrompt destinations;
    // The titles drawn this frame: the tick's scratch, cleared each frame.
    TitlePlaces titlePlaces;
    // The delete awaiting its second press: set and dropped by the actions and the tick.
    PendingDelete pendingDelete;
    // The files deleted while the module is loaded, the last one last: pushed by a delete,
    // taken off by the undo that brings one back (or finds it gone). Kept across runs of the
    // script's entry: the files are on disk whatever the game did.
    std::vector<DeletedPortalFile> deletedFiles;
    // The hold of the modifier the keys card waits for: written by the tick each frame while
    // the hints are on.
    ModifierHold modifierHold;
    // Portals.log: opened at the first start, closed when the module unloads. Kept across
    // runs of the script's entry, so that one log holds the module's whole life.
    Log log;
    // Runs of the script's entry in this module's life, the current one counted. Kept across
    // runs.
    std::uint32_t scriptRuns = 0;
};

// The plug-in's state. Valid from the module's load to its unload.
PluginState& pluginState();
// What a reset keeps.
enum class StateReset {
    // A fresh module: nothing; the log is closed.
    module,
    // Another run of the script's entry in the same module: the log, the deletes that undo
    // may bring back, and the count of runs.
    scriptRun,
};

// Frees the portals, then makes the state fresh: the defaults, no portals, no latches, no
// prompts, no blips, no pending delete, no hold; what `reset` keeps stays. Prompts and blips
// of before are forgotten, never removed or reused: the game that made them is gone.
void resetPluginState(StateReset reset = StateReset::module);
