// The portal loader and its name filter. What it remembers between loads is the list
// itself: each record's file name and the stamp the listing gave that file.

#include "portals/loader.h"

#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "portals/file_format.h"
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

} // namespace

PortalFolder pluginPortalsFolder() {
    return PortalFolder{portalsListingText, platformPath(portalsFolderText)};
}

PortalFolder portalFolderAt(const std::string& folder) {
    return PortalFolder{folder + "/", folder + "/"};
}

void FolderListingCloser::operator()(FolderListing* listing) const {
    closeFolderListing(listing);
}

bool startPortalLoad(PortalLoad& load, const PortalFolder& folder, LoadMode mode,
                     PortalList previous) {
    load = PortalLoad{};
    load.listing.reset(openFolderListing(folder.listingPath.c_str()));
    if (!load.listing) {
        return false;
    }
    load.mode = mode;
    load.filePrefix = folder.filePrefix;
    load.previous = std::move(previous);
    if (mode == LoadMode::changedFiles) {
        load.remembered = rememberedFiles(load.previous);
    }
    return true;
}

bool isPortalLoadUnderWay(const PortalLoad& load) {
    return load.listing != nullptr;
}

bool continuePortalLoad(PortalLoad& load, const std::function<void(const FolderEntry&)>& visit,
                        const std::function<bool()>& enough) {
    FolderListing* listing = load.listing.get();
    PortalList& list = load.list;
    ValueFindings findings; // one for every entry of this call
    bool fileRead = false;
    for (;;) {
        // The entry a call before stopped at, or the listing's next.
        const char* name = load.stoppedAt ? load.stoppedName.c_str() : readFolderEntry(listing);
        load.stoppedAt = false;
        if (name == nullptr) {
            break;
        }
        FolderEntry entry;
        entry.name = name;
        if (!containsIgnoreCase(portalNameMark, name)) {
            entry.outcome = EntryOutcome::notPortalName;
        } else if (portalsFolderText.size() + std::strlen(name) > maxPathTextLength) {
            entry.outcome = EntryOutcome::pathTooLong;
        } else {
            std::string& path = load.path;
            path.assign(load.filePrefix).append(name);
            entry.path = path;
            entry.position = portalCount(list);
            const EntryStamp stamp = readEntryStamp(listing);
            const std::size_t kept = unchangedRecord(load.previous, load.remembered, name, stamp);
            entry.remembered = kept != notRemembered;
            if (entry.remembered) {
                appendPortal(list, copyPortal(list, portalAt(load.previous, kept)), name,
                             portalFileStampAt(load.previous, kept));
            } else {
                // A call that has read a file stops before the next when `enough` says so,
                // and a listing that ends after it ends in this call.
                if (fileRead && enough && enough()) {
                    load.stoppedName = name;
                    load.stoppedAt = true;
                    return false;
                }
                fileRead = true;
                if (load.mode != LoadMode::everyFile) {
                    flushIniCache(path.c_str());
                }
                findings.items.clear();
                findings.missingNumbers = 0;
                const PortalRecord record =
                    readPortalFile(list, path.c_str(), &findings, load.sectionBuffer);
                // A read that gave no value at all may have failed (a file held by another
                // program, a folder in its place): it is read again at the next reload. Asked
                // only then whether the file is still there at all.
                const bool readNothing =
                    findings.items.size() == 1 && findings.items[0].key.empty();
                // Its two title buffers stay with the list until it is cleared.
                if (readNothing && !pathExists(path.c_str())) {
                    entry.outcome = EntryOutcome::gone;
                } else {
                    appendPortal(list, record, name,
                                 readNothing ? FileStamp{}
                                             : stampToKeep(stamp, listingTime(listing)));
                    entry.findings = &findings;
                }
            }
        }
        if (visit) {
            visit(entry);
        }
    }
    load.listing.reset();
    load.previous = PortalList{};
    load.remembered.clear();
    return true;
}

bool loadPortalsFrom(PortalList& list, const PortalFolder& folder,
                     const std::function<void(const FolderEntry&)>& visit, LoadMode mode) {
    // The list as it was, for the records of unchanged files; freed at the end, so a file
    // gone from the folder is forgotten at once.
    PortalList previous = std::move(list);
    clearPortals(list);
    PortalLoad load;
    if (!startPortalLoad(load, folder, mode, std::move(previous))) {
        return false;
    }
    continuePortalLoad(load, visit, {});
    list = std::move(load.list);
    return true;
}
