// The portal loader and its name filter.

#include "portals/loader.h"

#include "game/screen.h"
#include "log/log.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "portals/file_format.h"
#include "portals/value_findings.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    std::string path;       // one buffer for every entry's path
    ValueFindings findings; // and one for every entry's findings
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
            findings.items.clear();
            findings.missingNumbers = 0;
            appendPortal(list, readPortalFile(list, path.c_str(), &findings), name);
            entry.findings = &findings;
        }
        if (visit) {
            visit(entry);
        }
    }
    closeFolderListing(listing);
    return true;
}

namespace {
// The loader's pass over the plug-in's folder, logged; the missing folder's message posted
// only when `announce` is set.
bool loadAndLog(bool announce) {
    std::size_t entries = 0;
    std::vector<std::string> lines; // logged after the count they explain
    const bool listed = loadPortalsFrom(portalList, "Portals", [&](const FolderEntry& entry) {
        const std::string_view name = entry.name;
        if (name == "." || name == "..") {
            return;
        }
        ++entries;
        const std::string shown = quotedText(entry.name);
        switch (entry.outcome) {
        case EntryOutcome::loaded:
            // A file with no value at all may be a folder: said so in the checker's words.
            // Asked only then, so that a load of sound files asks the file system nothing.
            if (entry.findings->items.size() == 1 && entry.findings->items[0].key.empty() &&
                isFolder(std::string(entry.path).c_str())) {
                lines.push_back(shown + ": " + notAFileText(true));
                break;
            }
            for (const ValueFinding& finding : entry.findings->items) {
                lines.push_back(shown + ": " + finding.message);
            }
            break;
        case EntryOutcome::notPortalName:
            lines.push_back("Skipped " + shown + ": no \".ini\" in its name");
            break;
        case EntryOutcome::pathTooLong:
            lines.push_back("Skipped " + shown + ": its path is longer than " +
                            std::to_string(maxPathTextLength) + " bytes");
            break;
        }
    });
    if (!listed) {
        logLine(std::string("Loaded no portals: ") + portalsMissingMessage);
        if (announce) {
            showObjective(portalsMissingMessage);
        }
        return false;
    }
    const std::size_t loaded = portalCount(portalList);
    logLine("Loaded " + std::to_string(loaded) + (loaded == 1 ? " portal" : " portals") + " from " +
            std::to_string(entries) + (entries == 1 ? " file" : " files") + " in " +
            std::string(portalsFolderText));
    for (const std::string& line : lines) {
        logLine(line);
    }
    return true;
}
} // namespace

bool loadPortals() {
    return loadAndLog(true);
}

void reloadPortalsSilently() {
    loadAndLog(false);
}
