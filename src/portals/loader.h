// Rebuilds the portal list from the folder Portals: every entry whose name contains ".ini"
// in any letter case becomes one record, in the order the listing delivers the entries.
// Never writes a file, never yields. A missing folder is reported on the objective line.
#pragma once

#include "platform/ascii_text.h" // containsIgnoreCase, the name filter
#include "portals/records.h"

#include <functional>
#include <string>
#include <string_view>

constexpr const char* portalsMissingMessage = "Portals folder is missing. No portals were loaded";

// Clears the process-wide list and fills it from the folder.
void loadPortals();
// The same, posting nothing even for a missing folder: the reload after a failed save,
// rename or delete, whose message must stay the last one the player sees.
void reloadPortalsSilently();

// What became of one folder entry.
enum class EntryOutcome {
    loaded,        // read into the record at `position`
    notPortalName, // the name does not contain ".ini"
    pathTooLong,   // the path text would not fit the path buffer (maxPathTextLength)
};

struct FolderEntry {
    const char* name = nullptr;
    EntryOutcome outcome = EntryOutcome::loaded;
    std::size_t position = 0; // list position when loaded
    std::string_view path;    // the platform path the file was read by, when loaded; valid
                              // only during the visit
};

// The loader's work on any folder: clears `list` and fills it from `folder` exactly as
// loadPortals does, telling `visit` (when given) about every entry. False when the folder
// cannot be listed.
bool loadPortalsFrom(PortalList& list, const std::string& folder,
                     const std::function<void(const FolderEntry&)>& visit = {});
