// The portal-folder checker: the loader's own pass over the folder, then a second look at
// each entry it took through the same INI service, the report as text, and the command line
// (the JSON form is json_report.cpp's).
//
// Index: constants / reading / findings / folder / text / command line

#include "checker/checker.h"

#include "checker/json_report.h"
#include "common/control_bytes.h"
#include "game/text_input.h"
#include "platform/ascii_text.h"
#include "platform/paths.h"

#include "portals/end_at_player.h"
#include "portals/file_format.h"
#include "portals/hub.h"
#include "portals/loader.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "portals/value_findings.h"
#include "portals_version.h"
#include "runtime/teleport.h"
#include "settings/settings.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>

namespace checker {

// ==== constants ===============================================================================
namespace {
// The file's facts are the plug-in's own (portals/file_format.h), so that the checker reads
// exactly what the plug-in loads.
constexpr std::array<const char*, 6> numberKeys = coordinateKeys;
constexpr std::array<const char*, 2> titleKeys = {firstTitleKey, secondTitleKey};
// The text file the players' zip puts in the Portals folder: its notes, never a portal.
constexpr const char* folderNotesName = "about-portal-files.txt";
// A title read with more room than the loader's tells whether the loader's read cut it.
constexpr std::uint32_t longReadSize = 64 * 1024;
// Ends this close share spots within the near radius of both.
constexpr float closeEndsDistance = 2.0f * portalNearRadius;
constexpr const char* missingFolderMessage = portalsMissingMessage;
// A portal file takes a few hundred bytes; the plug-in reads a file whole at every load.
constexpr std::uintmax_t largeFileSize = 64 * 1024;
// What an interrupted save leaves: its temporary file, which takes the portal file's name
// only at the very end (platform/file_replace.h).
constexpr std::string_view leftoverStart = "~portals-save-";
constexpr std::string_view leftoverEnd = ".tmp";
constexpr const char* defaultsText = allDefaultsText;
// The folder checked when none is named: the plug-in's own.
constexpr const char* defaultFolder = "Portals";
} // namespace

// ==== reading =================================================================================
namespace {
std::string readValue(const std::string& path, const char* key, const char* defaultValue,
                      std::uint32_t size) {
    std::vector<char> buffer(size + 1, '\0');
    GetPrivateProfileStringA(portalSection, key, defaultValue, buffer.data(), size, path.c_str());
    return std::string(buffer.data());
}

// What reading an entry gave: its bytes (only those of a file up to largeFileSize are kept),
// or why it could not be read.
struct EntryRead {
    bool plainFile = false; // false: a folder, a pipe, a device, a link to nothing...
    bool readable = false;
    std::string error;       // when it is a plain file that could not be read
    std::uintmax_t size = 0; // the size the file system gives, or what was read when more
    bool sizeKnown = true;   // false: more was read than the file system gives (a /proc file)
    std::string bytes;
};

#if defined(_WIN32)
// No pipe or device among a folder's entries can hold an open on Windows; binary mode keeps
// the bytes as they stand on disk.
constexpr int entryOpenFlags = O_RDONLY | O_BINARY;
#else
constexpr int entryOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
#endif

// Opened without blocking (a pipe or a device swapped in cannot hold the open), read only when
// it is a plain file, and every failure given back as a value.
EntryRead readEntry(const std::string& path) {
    EntryRead entry;
    const int fd = open(path.c_str(), entryOpenFlags);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        // A folder opens, but this stays a plain file only when the open failed for it.
        entry.plainFile = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        entry.error = std::strerror(error);
        return entry;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return entry;
    }
    entry.plainFile = true;
    entry.size = static_cast<std::uintmax_t>(info.st_size);
    // One byte past the limit tells a large file; the rest is never read, however large the
    // file is or however much more a file under /proc would give.
    char buffer[largeFileSize + 1];
    std::uintmax_t total = 0;
    while (total < sizeof buffer) {
        const ssize_t count = read(fd, buffer + total, sizeof buffer - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            entry.error = std::strerror(errno);
            close(fd);
            return entry;
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::uintmax_t>(count);
    }
    close(fd);
    entry.sizeKnown = entry.size >= total;
    entry.size = std::max(entry.size, total);
    if (total <= largeFileSize) {
        entry.bytes.assign(buffer, static_cast<std::size_t>(total));
    }
    entry.readable = true;
    return entry;
}

bool isLeftoverOfASave(std::string_view name) {
    return name.size() >= leftoverStart.size() + leftoverEnd.size() &&
           name.substr(0, leftoverStart.size()) == leftoverStart &&
           equalsIgnoreCase(name.substr(name.size() - leftoverEnd.size()), leftoverEnd);
}

bool endsWithIni(std::string_view name) {
    constexpr std::string_view suffix = ".ini";
    return name.size() >= suffix.size() &&
           equalsIgnoreCase(name.substr(name.size() - suffix.size()), suffix);
}

std::string inQuotes(const std::string& text) {
    return quotedText(text);
}
} // namespace

// ==== findings ================================================================================
namespace {
void add(PortalView& portal, FindingKind kind, const std::string& key, const std::string& message) {
    portal.findings.push_back(Finding{kind, portal.file, key, message});
}

FindingKind kindOf(ValueFindingKind kind) {
    switch (kind) {
    case ValueFindingKind::missingKey:
        return FindingKind::missingKey;
    case ValueFindingKind::notNumber:
        return FindingKind::notNumber;
    case ValueFindingKind::partlyNumber:
        return FindingKind::partlyNumber;
    case ValueFindingKind::badHeading:
        return FindingKind::badHeading;
    case ValueFindingKind::badCompanions:
        return FindingKind::badCompanions;
    case ValueFindingKind::nonFinite:
        break;
    }
    return FindingKind::nonFinite;
}

// What the loader's read of the values found, in the words the plug-in's log uses.
void addValueFindings(PortalView& portal, const ValueFindings& findings) {
    for (const ValueFinding& finding : findings.items) {
        add(portal, kindOf(finding.kind), finding.key, finding.message);
    }
}

void checkTitles(PortalView& portal) {
    const auto keyboardLength = static_cast<std::size_t>(textInputMaxLength);
    for (const char* key : titleKeys) {
        const std::string whole = readValue(portal.path, key, titleDefault, longReadSize);
        const std::string length = std::to_string(whole.size());
        if (whole.size() > titleBufferSize - 1) {
            add(portal, FindingKind::titleCut, key,
                std::string(key) + " is " + length +
                    " characters long: the plug-in shows only the first " +
                    std::to_string(titleBufferSize - 1));
        } else if (whole.size() > keyboardLength) {
            // A title cut at load is told of as that alone: one finding a title.
            add(portal, FindingKind::titleLong, key,
                std::string(key) + " is " + length +
                    " characters long: renaming it in the game shortens it to " +
                    std::to_string(keyboardLength));
        }
    }
}

void checkEnds(PortalView& portal) {
    const WorldPosition& a = portal.first.position;
    const WorldPosition& b = portal.second.position;
    if (!isFinitePosition(a) || !isFinitePosition(b)) {
        return;
    }
    const float apart = straightDistance(a, b);
    // Radii are inclusive: ends exactly 3.0 apart still share the spot halfway.
    if (apart <= closeEndsDistance) {
        char text[64] = {};
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(apart));
        add(portal, FindingKind::endsClose, "",
            std::string("the two ends are ") + text +
                " apart: where the player stands within 1.5 of both, the prompt always sends "
                "them to the second end");
    }
}

struct LoadedEntry {
    std::string name;
    std::size_t position = 0;
    std::string path;
    ValueFindings values;
};

PortalView viewOf(const PortalList& list, const LoadedEntry& entry, int companionPortals) {
    const PortalRecord& record = portalAt(list, entry.position);
    PortalView portal;
    portal.position = entry.position;
    portal.file = entry.name;
    portal.path = entry.path;
    portal.first =
        EndpointView{record.first.title != nullptr ? record.first.title : "", record.first.position,
                     record.first.hasHeading, record.first.heading};
    portal.second =
        EndpointView{record.second.title != nullptr ? record.second.title : "",
                     record.second.position, record.second.hasHeading, record.second.heading};
    // The plug-in's own rule, for the same list position.
    portal.companions = takesCompanions(
        record.companions, static_cast<std::int32_t>(entry.position), companionPortals);
    portal.companionsByFile = record.companions != CompanionsRule::byFolderOrder;
    portal.favourite = record.favourite;
    return portal;
}
} // namespace

// ==== settings ================================================================================
namespace {
// The folder the checked folder stands in, as a path a file name can follow.
std::string parentFolderOf(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        return "./"; // a bare name would send the Windows INI service to the Windows folder
    }
    return path.substr(0, separator + 1);
}
} // namespace

void readSettingsBeside(FolderReport& report) {
    report.settingsPath = parentFolderOf(report.folder) + settingsFileName;
    const SettingsRead read = readSettingsFile(report.settingsPath.c_str());
    report.settingsFound = read.found;
    report.companionPortals = read.values.companionPortals;
    for (const std::string& message : read.problems) {
        report.settingsProblems.push_back(
            Finding{FindingKind::settings, settingsFileName, "", message});
    }
    report.settingsIgnored = read.ignored;
}

// ==== folder ==================================================================================
namespace {
std::vector<HubView> hubsOf(const PortalList& list) {
    std::vector<HubView> hubs;
    for (const HubSite& site : findHubs(list, portalNearRadius)) {
        HubView hub;
        hub.at = site.at;
        for (const Destination& destination : site.destinations) {
            const char* title = destinationEnd(list, destination).title;
            hub.destinations.emplace_back(title != nullptr && *title != '\0' ? title
                                                                             : "(no title)");
        }
        char at[96] = {};
        std::snprintf(at, sizeof at, "(%.2f, %.2f, %.2f)", static_cast<double>(site.at.x),
                      static_cast<double>(site.at.y), static_cast<double>(site.at.z));
        hub.message = std::string("hub at ") + at + ": " + std::to_string(hub.destinations.size()) +
                      " destinations: ";
        for (std::size_t i = 0; i < hub.destinations.size(); ++i) {
            hub.message += (i > 0 ? ", " : "") + hub.destinations[i];
        }
        hubs.push_back(std::move(hub));
    }
    return hubs;
}
} // namespace

FolderReport checkPortalFolder(const std::string& folder) {
    FolderReport report;
    report.folder = folder;
    readSettingsBeside(report);
    PortalList list;
    std::vector<LoadedEntry> loaded;
    // The plug-in's own folder is read by the paths the plug-in reads it by, so that the report
    // names each file as the plug-in's log does.
    const PortalFolder listed =
        folder == defaultFolder ? pluginPortalsFolder() : portalFolderAt(folder);
    report.readable = loadPortalsFrom(list, listed, [&](const FolderEntry& entry) {
        const std::string name = entry.name;
        switch (entry.outcome) {
        case EntryOutcome::loaded:
            loaded.push_back(
                LoadedEntry{name, entry.position, std::string(entry.path),
                            entry.findings != nullptr ? *entry.findings : ValueFindings{}});
            break;
        case EntryOutcome::pathTooLong:
            report.notLoaded.push_back(
                Finding{FindingKind::pathTooLong, name, "",
                        "its path, the Portals folder's with the name, is " +
                            std::to_string(portalPathText(name).size()) + " bytes, more than " +
                            std::to_string(maxPathTextLength) + ": the plug-in does not load it"});
            break;
        case EntryOutcome::gone: // removed while the folder was being read: nothing to check
            break;
        case EntryOutcome::notPortalName:
            if (isLeftoverOfASave(name)) {
                report.leftovers.push_back(name);
            } else if (name != "." && name != "..") {
                report.ignored.push_back(name);
            }
            break;
        }
    });

    std::map<std::string, std::string> firstWithContents;
    for (const LoadedEntry& entry : loaded) {
        PortalView portal = viewOf(list, entry, report.companionPortals);
        const EntryRead read = readEntry(portal.path);
        if (!read.plainFile) {
            struct stat info {};
            const bool isFolder = stat(portal.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            add(portal, FindingKind::notAFile, "", notAFileText(isFolder));
            report.portals.push_back(std::move(portal));
            continue;
        }
        if (!read.readable) {
            add(portal, FindingKind::unreadable, "",
                "cannot be read: " + read.error + "; " + defaultsText);
            report.portals.push_back(std::move(portal));
            continue;
        }
        if (read.size > largeFileSize) {
            add(portal, FindingKind::largeFile, "",
                "the file is " +
                    (read.sizeKnown ? std::to_string(read.size)
                                    : "more than " + std::to_string(largeFileSize)) +
                    " bytes, over 64 KB where a portal file takes a few hundred: the plug-in "
                    "reads all of it at every load (at start-up and after each save), holding "
                    "up the game for as long as that takes, and then loads it as any other");
        }
        if (!endsWithIni(portal.file)) {
            add(portal, FindingKind::notIniName, "",
                "the name does not end in .ini, but the plug-in loads it as a portal all the "
                "same");
        }
        addValueFindings(portal, entry.values);
        checkTitles(portal);
        // Ends that both default to the origin are told of already, as missing keys.
        if (entry.values.missingNumbers < numberKeys.size()) {
            checkEnds(portal);
        }
        // Large files are told of already; their contents are not held for comparison.
        if (read.size <= largeFileSize) {
            auto [earlier, fresh] = firstWithContents.emplace(read.bytes, portal.file);
            if (!fresh) {
                add(portal, FindingKind::sameContents, "",
                    "same contents as " + inQuotes(earlier->second) +
                        ": the same portal is listed twice");
            }
        }
        report.portals.push_back(std::move(portal));
    }
    report.hubs = hubsOf(list);
    return report;
}

std::size_t findingCount(const FolderReport& report) {
    std::size_t count = report.notLoaded.size() + report.settingsProblems.size();
    for (const PortalView& portal : report.portals) {
        count += portal.findings.size();
    }
    return count;
}

int exitStatusOf(const FolderReport& report) {
    if (!report.readable) {
        return 2;
    }
    return findingCount(report) == 0 ? 0 : 1;
}

// ==== text ====================================================================================
namespace {
std::string positionText(const WorldPosition& p) {
    return "(" + sixDecimals(static_cast<double>(p.x)) + ", " +
           sixDecimals(static_cast<double>(p.y)) + ", " + sixDecimals(static_cast<double>(p.z)) +
           ")";
}

// " at (x, y, z)", and ", facing 90.000000" for an end that turns the player arriving there.
std::string endText(const EndpointView& end) {
    std::string text = " at " + positionText(end.position);
    if (end.hasHeading) {
        text += ", facing " + sixDecimals(static_cast<double>(end.heading));
    }
    return text;
}

std::string companionsLine(const PortalView& portal, int companionPortals) {
    if (portal.companionsByFile) {
        return portal.companions ? "takes your horse and wagon along (by its file)"
                                 : "only the player travels (by its file)";
    }
    return portal.companions ? "takes your horse and wagon along (by folder order)"
                             : "only the player travels (by folder order: list position " +
                                   std::to_string(companionPortals) + " or later)";
}
} // namespace

std::string describeText(const FolderReport& report) {
    // Paths as the player reads them: with the platform's one separator (platform/paths.h).
    std::string text =
        "Portals folder: " + common::escapeControlBytes(shownPath(report.folder)) + "\n";
    if (!report.readable) {
        return text + "Cannot list this folder. The plug-in would load no portals and show \"" +
               missingFolderMessage + "\".\n";
    }
    if (report.portals.empty()) {
        text += "No portals will load.\n";
    } else {
        text += std::to_string(report.portals.size()) +
                (report.portals.size() == 1 ? " portal" : " portals") +
                " will load, in this order:\n";
    }
    for (const PortalView& portal : report.portals) {
        char number[32] = {};
        std::snprintf(number, sizeof number, "%3zu  ", portal.position);
        text += "\n" + std::string(number) + common::escapeControlBytes(portal.file) + "\n";
        text += "       first   " + inQuotes(portal.first.title) + endText(portal.first) + "\n";
        text += "       second  " + inQuotes(portal.second.title) + endText(portal.second) + "\n";
        text += "       " + companionsLine(portal, report.companionPortals) + "\n";
        if (portal.favourite) {
            text += "       a favourite: at the top of the portal list\n";
        }
        for (const Finding& finding : portal.findings) {
            text += "       ! " + finding.message + "\n";
        }
    }
    if (!report.notLoaded.empty()) {
        text += "\nNot loaded:\n";
        for (const Finding& finding : report.notLoaded) {
            text += "     " + common::escapeControlBytes(finding.file) + "\n       ! " +
                    finding.message + "\n";
        }
    }
    // The folder's own entries are no mistake: named apart, with what each is.
    std::string mistaken;
    std::string own;
    for (const std::string& name : report.ignored) {
        if (isDeletedFolderName(name)) {
            own += " " + inQuotes(name) + " (portals deleted in the game)";
        } else if (equalsIgnoreCase(name, folderNotesName)) {
            own += " " + inQuotes(name) + " (the folder's notes)";
        } else {
            mistaken += " " + inQuotes(name);
        }
    }
    if (!mistaken.empty()) {
        text += "\nIgnored (no \".ini\" in the name):" + mistaken + "\n";
    }
    if (!own.empty()) {
        text += "\nAlso here, never loaded:" + own + "\n";
    }
    if (!report.leftovers.empty()) {
        text += "\nLeft by an interrupted save (never loaded; safe to delete):";
        for (const std::string& name : report.leftovers) {
            text += " " + inQuotes(name);
        }
        text += "\n";
    }
    if (!report.hubs.empty()) {
        text += "\nWhere portals meet (Q chooses the destination there; not a problem):\n";
        for (const HubView& hub : report.hubs) {
            text += "     " + common::escapeControlBytes(hub.message) + "\n";
        }
    }
    if (report.settingsFound) {
        text += "\nSettings: " + common::escapeControlBytes(shownPath(report.settingsPath)) + "\n";
        for (const Finding& finding : report.settingsProblems) {
            text += "       ! " + finding.message + "\n";
        }
        for (const std::string& line : report.settingsIgnored) {
            text += "       " + line + "\n";
        }
    }
    const std::size_t count = findingCount(report);
    text += count == 0
                ? "\nNo findings.\n"
                : "\n" + std::to_string(count) + (count == 1 ? " finding" : " findings") + ".\n";
    return text;
}

// ==== command line ============================================================================
namespace {
constexpr const char* usage =
    "usage: portals-check [FOLDER] [--json] | --version\n"
    "Lists what the plug-in loads from FOLDER (default: Portals), in its load order, and\n"
    "flags what it accepts silently. Exit status: 0 nothing flagged, 1 something flagged,\n"
    "2 the folder cannot be listed, a usage error, or the output cannot be written.\n";

// Flushes `out`; false, with the reason on `errors`, when what was put there did not get out.
bool written(std::ostream& out, std::ostream& errors, const char* what) {
    out.flush();
    if (!out) {
        errors << "portals-check: cannot write " << what << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}
} // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    std::string folder = defaultFolder;
    bool json = false;
    bool folderGiven = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            out << usage;
            return written(out, errors, "the help") ? 0 : 2;
        } else if (arg == "--version") {
            out << "portals-check " << portalsVersion << "\n";
            return written(out, errors, "the version") ? 0 : 2;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            errors << "portals-check: unknown option " << arg << "\n" << usage;
            return 2;
        } else if (arg.empty()) {
            // Not the root folder, nor the current one: an empty name is a mistake.
            errors << "portals-check: the folder name is empty\n" << usage;
            return 2;
        } else if (!folderGiven) {
            folder = arg;
            folderGiven = true;
        } else {
            errors << "portals-check: one folder at a time\n" << usage;
            return 2;
        }
    }
    const FolderReport report = checkPortalFolder(folder);
    out << (json ? describeJson(report) : describeText(report));
    return written(out, errors, "the report") ? exitStatusOf(report) : 2;
}

} // namespace checker
