// The one way the portal list is loaded: at start, after a save, rename or delete, and on the
// reload key. Each refresh does its steps in one fixed order: read the settings where due,
// take the old blips off the map, run the loader, put the new blips on, write the log's
// lines, post the messages. Each action ends the same way after it edited a file.
#pragma once

#include "portals/portal_files.h"
#include "runtime/plugin_state.h"

enum class RefreshCause {
    start,           // the settings and every file read; a missing folder is posted, and
                     // with no portal found how to make one
    reloadKey,       // the same, each file flushed from the INI service's cache first; the
                     // count of portals is posted
    afterEdit,       // only the files the listing shows changed; a missing folder is posted
    afterFailedEdit, // the same, posting nothing: the failure's message stays the last
};

// Reloads the list for `cause`. When the settings were read (start, reload key), a load that
// found no portal posts how to make one (unless the hints are off); the settings' first
// problem is posted last.
void refreshPortals(PluginState& state, RefreshCause cause);

// How every action that may write a portal file ends: a file written reloads the list, a
// failure reloads it without a word, nothing written reloads nothing.
void endEdit(PluginState& state, EditOutcome outcome);
