// Rebuilds a portal list from a folder: every entry whose name contains ".ini" in any letter
// case becomes one record, in the order the listing delivers the entries. A reload after an
// edit reads only the files the listing shows new or changed (size or last-write time), and
// builds the others' records from the list as it was: a file replaced by one of the same
// size and write time is not read again until every file is. Pure: folder in, list and
// what each entry gave out; it never writes a file, never yields, and shows, logs and
// places nothing. The plug-in's load and the checker share it.
#pragma once

#include "platform/ascii_text.h"     // containsIgnoreCase, the name filter
#include "platform/folder_listing.h" // FolderListing, held by a load under way
#include "portals/records.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

constexpr const char* portalsMissingMessage = "Portals folder is missing. No portals were loaded";

// Which files a load reads through the INI service.
enum class LoadMode {
    // Files new to the list, or whose stamp in the listing changed; each is first flushed
    // from the INI service's cache, which keys a file by its write time alone.
    changedFiles,
    everyFile,       // every file, as at start-up
    everyFileAfresh, // every file, each first flushed from the INI service's cache
};

// A folder as the loader lists it and reads its files.
struct PortalFolder {
    std::string listingPath; // the path the folder is listed by
    std::string filePrefix;  // what comes before an entry's name in the path it is read by
};
// The plug-in's own Portals folder, by its fixed path texts.
PortalFolder pluginPortalsFolder();
// Any other folder (the checker's), listed and read by its own path.
PortalFolder portalFolderAt(const std::string& folder);

// What became of one folder entry.
enum class EntryOutcome {
    loaded,        // read into the record at `position`
    notPortalName, // the name does not contain ".ini"
    pathTooLong,   // the path text would not fit the path buffer (maxPathTextLength)
    gone,          // listed, but no longer there when its turn to be read came
};

struct ValueFindings;

struct FolderEntry {
    const char* name = nullptr;
    EntryOutcome outcome = EntryOutcome::loaded;
    std::size_t position = 0; // list position when loaded
    std::string_view path;    // the platform path the file was read by, when loaded; valid
                              // only during the visit
    bool remembered = false;  // loaded from the list as it was, without reading the file
    const ValueFindings* findings = nullptr; // what reading its values found, when read now;
                                             // valid only during the visit
};

// Clears `list` and fills it from `folder`, telling `visit` (when given) about every entry.
// False when the folder cannot be listed.
bool loadPortalsFrom(PortalList& list, const PortalFolder& folder,
                     const std::function<void(const FolderEntry&)>& visit = {},
                     LoadMode mode = LoadMode::everyFile);

// ---- A load taken entry by entry, for a caller that spreads it over time ----------------
struct FolderListingCloser {
    void operator()(FolderListing* listing) const;
};

// A load under way: the list it builds and the listing it walks. Default-made: none.
// Entries are read as they come, so a file changed after its turn keeps what was read of
// it, and one gone before its turn is left out, as a listing made then would have.
struct PortalLoad {
    PortalList list;     // the records so far
    PortalList previous; // the list as it was, for changedFiles
    std::unique_ptr<FolderListing, FolderListingCloser> listing; // null when done
    LoadMode mode = LoadMode::everyFile;
    std::string filePrefix;
    std::unordered_map<std::string_view, std::size_t> remembered; // names in `previous`
    std::string path;                                             // scratch shared by every entry
    std::string sectionBuffer;                                    // the same
    // The entry the last call stopped before reading, when `stoppedAt`: the next call begins
    // with it.
    std::string stoppedName;
    bool stoppedAt = false;
};

// Starts a load of `folder` that builds a new list; `previous` is what changedFiles may take
// records from. False, with nothing under way, when the folder cannot be listed.
bool startPortalLoad(PortalLoad& load, const PortalFolder& folder, LoadMode mode,
                     PortalList previous = {});
// Loads entries, telling `visit` about each, until `enough` says so before a file (never
// before the call's first) or the listing ends: at least one file is read, and the call that
// reads the last file sees the listing end. True when the listing has ended (and is closed):
// the load's list is complete.
bool continuePortalLoad(PortalLoad& load, const std::function<void(const FolderEntry&)>& visit,
                        const std::function<bool()>& enough);
bool isPortalLoadUnderWay(const PortalLoad& load);
