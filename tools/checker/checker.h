// The portal-folder checker: what the plug-in will load from a folder, in its load order,
// read by the plug-in's own loader and file reader, and what it accepts silently that a
// player would want to know (defaults taken, numbers only partly numbers, coordinates it
// will never use, names that are probably not portals or too long to load, titles cut
// short or too long for the keyboard, duplicate files, portals whose two ends overlap, files
// far larger than a portal, entries it cannot read), and the leftovers of an interrupted
// save. It also lists the hubs, where several portals meet, as information, not findings. It only
// reads: no file it looks at is changed, nothing but plain files is opened for reading, no more
// than 64 KB and a byte of any, and an entry that cannot be read is a finding, not an end.
#pragma once

#include "host/world_position.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace checker {

enum class FindingKind {
    missingKey,    // a key is missing and took its default
    partlyNumber,  // a number text with something after the number
    notNumber,     // a number text with no number at its start: read as 0
    nonFinite,     // a coordinate is infinite or not a number: the portal is never usable
    notIniName,    // the name contains ".ini" but does not end in it
    notAFile,      // the entry is a folder (or other non-file): loaded as all defaults
    unreadable,    // reading the entry failed: loaded as all defaults
    largeFile,     // a portal file over 64 KB: read whole at every load
    pathTooLong,   // the path text is longer than 254 bytes: not loaded
    titleCut,      // a title longer than 254 characters: only its start is shown
    titleLong,     // a title of 65 to 254 characters: the on-screen keyboard cuts it to 64
    sameContents,  // the same bytes as a file earlier in the load order
    endsClose,     // the two ends are 3.0 or less apart
    settings,      // a value of the Portals.ini beside the folder that the plug-in cannot use
    badHeading,    // a heading with no finite number: that end arrives without a heading
    badCompanions, // companions is neither on nor off: folder order decides
};

struct Finding {
    FindingKind kind = FindingKind::missingKey;
    std::string file;    // the entry's name in the folder
    std::string key;     // the INI key concerned, when one is
    std::string message; // for people
};

struct EndpointView {
    std::string title; // as the plug-in holds it
    WorldPosition position;
    bool hasHeading = false; // a player arriving here is turned to face `heading`
    float heading = 0.0f;
};

struct PortalView {
    std::size_t position = 0; // list position
    std::string file;
    std::string path; // the path the loader read it by
    EndpointView first;
    EndpointView second;
    bool companions = false;       // the horse and wagon travel along (the first 7, or as set)
    bool companionsByFile = false; // the file's companions = on|off decides, not folder order
    bool favourite = false;        // pinned to the top of the game's portal list
    std::vector<Finding> findings;
};

// Where ends of two or more usable portals meet, so that the prompt offers a choice of
// destinations there. Ends are grouped in chains: two ends within the prompt's radius (1.5)
// of each other are in one group, and so is every end within 1.5 of one of them. Each portal
// with an end in the group offers its other end, or its second end when both are in it.
struct HubView {
    WorldPosition at;                      // the group's first end in load order
    std::vector<std::string> destinations; // titles of the ends offered, in load order
    std::string message;                   // "hub at (x, y, z): 3 destinations: Town, Mill, Fort"
};

struct FolderReport {
    std::string folder;
    bool readable = false;
    std::vector<PortalView> portals;  // in load order
    std::vector<Finding> notLoaded;   // names the filter took that the loader skipped
    std::vector<std::string> ignored; // names without ".ini" ("." and ".." left out)
    // The Portals.ini beside the folder, read as the plug-in reads its own.
    std::string settingsPath;
    bool settingsFound = false;
    int companionPortals = 7;                 // portals that take the companions, from it
    std::vector<Finding> settingsProblems;    // in the plug-in's words, in the order of the file
    std::vector<std::string> settingsIgnored; // unknown sections and keys
    // Of those, the temporary files of a save that was interrupted ("~portals-save-*.tmp"):
    // listed apart, not in `ignored`.
    std::vector<std::string> leftovers;
    // Where portals meet: told of, not counted as findings; no effect on the exit status.
    std::vector<HubView> hubs;
};

// Reads the Portals.ini beside report.folder into the report.
void readSettingsBeside(FolderReport& report);

// Reads the folder as the plug-in's loader does and looks at every entry it takes.
FolderReport checkPortalFolder(const std::string& folder);
std::size_t findingCount(const FolderReport& report);
// 0 when nothing is flagged, 1 when something is, 2 when the folder cannot be listed.
int exitStatusOf(const FolderReport& report);

// The report for people; the one for programs is describeJson (json_report.h).
std::string describeText(const FolderReport& report);

// The command line: portals-check [FOLDER] [--json], or --version, or --help. Returns the
// exit status: 2 also for a usage error and for output that cannot be written out.
int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors);

} // namespace checker
