// The portal loader and its name filter.

#include "portals/loader.h"

#include "game/screen.h"
#include "platform/folder_listing.h"
#include "portals/file_format.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* portalNameMark = ".ini";

// Folder path texts: the plug-in's own folder keeps its fixed texts; any other folder
// (the checker's) is listed and read by its own path.
std::string listingPathOf(const std::string& folder) {
    return folder == "Portals" ? std::string(portalsListingText) : folder + "/";
}

// What comes before an entry's name in the path it is read by.
std::string filePrefixOf(const std::string& folder) {
    return folder == "Portals" ? platformPath(portalsFolderText) : folder + "/";
}
} // namespace

bool loadPortalsFrom(PortalList& list, const std::string& folder,
                     const std::function<void(const FolderEntry&)>& visit) {
    clearPortals(list);
    FolderListing* listing = openFolderListing(listingPathOf(folder).c_str());
    if (listing == nullptr) {
        return false;
    }
    const std::string prefix = filePrefixOf(folder);
    std::string path; // one buffer for every entry's path
    while (const char* name = readFolderEntry(listing)) {
        FolderEntry entry;
        entry.name = name;
        if (!containsIgnoreCase(portalNameMark, name)) {
            entry.outcome = EntryOutcome::notPortalName;
        } else if (portalsFolderText.size() + std::strlen(name) > maxPathTextLength) {
            entry.outcome = EntryOutcome::pathTooLong;
        } else {
            path.assign(prefix).append(name);
            entry.path = path;
            entry.position = portalCount(list);
            appendPortal(list, readPortalFile(list, path.c_str()), name);
        }
        if (visit) {
            visit(entry);
        }
    }
    closeFolderListing(listing);
    return true;
}

void loadPortals() {
    if (!loadPortalsFrom(portalList, "Portals")) {
        showObjective(portalsMissingMessage);
    }
}

void reloadPortalsSilently() {
    loadPortalsFrom(portalList, "Portals");
}
