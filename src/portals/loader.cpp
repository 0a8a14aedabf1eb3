// The portal loader and its name filter. What it remembers between loads is the list
// itself: each record's file name and the stamp the listing gave that file.

#include "portals/loader.h"

#include "game/screen.h"
#include "log/log.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "portals/file_format.h"
#include "portals/portal_blips.h"
#include "portals/value_findings.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
constexpr const char* portalNameMark = ".ini";
// File systems stamp writes in steps (2 s on FAT), so a file written this shortly before
// the listing may be written again without its stamp moving: its record is not remembered,
// and the next reload reads it again.
constexpr std::int64_t settledTicks = 30'000'000; // 3 s of 100-ns ticks

// Folder path texts: the plug-in's own folder keeps its fixed texts; any other folder
// (the checker's) is listed and read by its own path.
std::string listingPathOf(const std::string& folder) {
    return folder == "Portals" ? std::string(portalsListingText) : folder + "/";
}

// What comes before an entry's name in the path it is read by.
std::string filePrefixOf(const std::string& folder) {
    return folder == "Portals" ? platformPath(portalsFolderText) : folder + "/";
}

// The stamp a record read now keeps: none when the listing cannot speak for the file or the
// file is too fresh to be told apart from its next write.
FileStamp stampToKeep(const EntryStamp& stamp, std::int64_t listedAt) {
    if (!stamp.known || listedAt - stamp.writeTime < settledTicks) {
        return FileStamp{};
    }
    return FileStamp{stamp.size, stamp.writeTime};
}

// The records of the list as it was that carry a stamp, by file name.
using RememberedFiles = std::unordered_map<std::string_view, std::size_t>;

RememberedFiles rememberedFiles(const PortalList& previous) {
    RememberedFiles files;
    files.reserve(portalCount(previous));
    for (std::size_t i = 0; i < portalCount(previous); ++i) {
        if (portalFileStampAt(previous, i).size != FileStamp::noSize) {
            files.emplace(portalFileNameAt(previous, i), i);
        }
    }
    return files;
}

// The position in the list as it was of the record remembered for a file the listing shows
// unchanged, or notRemembered.
constexpr std::size_t notRemembered = SIZE_MAX;

std::size_t unchangedRecord(const PortalList& previous, const RememberedFiles& files,
                            const char* name, const EntryStamp& stamp) {
    const auto found = files.find(name);
    if (found == files.end() || !stamp.known) {
        return notRemembered;
    }
    const FileStamp& kept = portalFileStampAt(previous, found->second);
    if (kept.size != stamp.size || kept.writeTime != stamp.writeTime) {
        return notRemembered;
    }
    return found->second;
}

// Every load of the process-wide list: the old list's map blips go before the list does,
// the new list's follow it. False when the folder cannot be listed.
bool rebuildPortalList(LoadMode mode, const std::function<void(const FolderEntry&)>& visit) {
    removePortalBlips();
    const bool listed = loadPortalsFrom(portalList, "Portals", visit, mode);
    addPortalBlips(portalList);
    return listed;
}
} // namespace

bool loadPortalsFrom(PortalList& list, const std::string& folder,
                     const std::function<void(const FolderEntry&)>& visit, LoadMode mode) {
    // The list as it was, for the records of unchanged files; freed on return, so a file
    // gone from the folder is forgotten at once.
    PortalList previous = std::move(list);
    clearPortals(list);
    FolderListing* listing = openFolderListing(listingPathOf(folder).c_str());
    if (listing == nullptr) {
        return false;
    }
    const RememberedFiles remembered =
        mode == LoadMode::changedFiles ? rememberedFiles(previous) : RememberedFiles{};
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
            const EntryStamp stamp = readEntryStamp(listing);
            const std::size_t kept = unchangedRecord(previous, remembered, name, stamp);
            entry.remembered = kept != notRemembered;
            if (entry.remembered) {
                appendPortal(list, copyPortal(list, portalAt(previous, kept)), name,
                             portalFileStampAt(previous, kept));
            } else {
                if (mode != LoadMode::everyFile) {
                    flushIniCache(path.c_str());
                }
                findings.items.clear();
                findings.missingNumbers = 0;
                appendPortal(list, readPortalFile(list, path.c_str(), &findings), name,
                             stampToKeep(stamp, listingTime(listing)));
                entry.findings = &findings;
            }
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
bool loadAndLog(bool announce, LoadMode mode) {
    std::size_t entries = 0;
    std::vector<std::string> lines; // logged after the count they explain
    const bool listed = rebuildPortalList(mode, [&](const FolderEntry& entry) {
        const std::string_view name = entry.name;
        if (name == "." || name == "..") {
            return;
        }
        ++entries;
        const std::string shown = quotedText(entry.name);
        switch (entry.outcome) {
        case EntryOutcome::loaded:
            // A file kept from the list as it was was told of when it was read.
            if (entry.findings == nullptr) {
                break;
            }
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

bool loadPortals(LoadMode mode) {
    return loadAndLog(true, mode);
}

void reloadPortalsSilently() {
    loadAndLog(false, LoadMode::changedFiles);
}
