// Plays one scenario of the real plug-in on Windows (under Wine in CI). The emulated game
// host, built as a stand-in ScriptHookRDR2.dll, is linked in and so loaded first; Portals.asi
// is then loaded with LoadLibrary, its DllMain registers the script, and each frame the host
// resumes the script on a fiber of this thread. The plug-in uses the real INI calls, the real
// key-state calls and its own folder listing over FindFirstFileExW. Keys are typed with
// SendInput, and the emulated game, which reads the same keyboard for its controls, is told of
// each; the on-screen keyboard, the world and the records are the emulator's, driven through
// the DLL's exported emu:: API (one host, the DLL's).
//
// Each scenario is a row of steps (runner_steps.h); the few steps only one scenario needs are
// written here, above the table.
//
// Usage: portals_wine_runner SCENARIO [FOLDER]. Each run works in a fresh folder under %TEMP%
// (or in FOLDER, prepared by the caller) and exits with 0 when every check held.
//
// Index: portal files / names outside ASCII / numbers / arrival / saves / portal actions /
//        Portals.ini and Portals.log / hand edits / map blips / scenarios / main

#include "platform/windows_api.h"

#include "platform/folder_listing.h"
#include "portals/file_format.h"
#include "portals_version.h"
#include "wine/runner_steps.h"
#include "wine/wine_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ==== portal files ============================================================================
// A portal file as a player writes one, CRLF lines.
std::string portalFile(std::string_view x, std::string_view y, std::string_view z,
                       std::string_view x2, std::string_view y2, std::string_view z2,
                       std::string_view title, std::string_view title2) {
    std::string text = "[portal]\r\n";
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"x", x},   {"y", y},   {"z", z},         {"x2", x2},
        {"y2", y2}, {"z2", z2}, {"title", title}, {"title2", title2}};
    for (const auto& [key, value] : lines) {
        text.append(key).append("=").append(value).append("\r\n");
    }
    return text;
}

const std::string campFile = "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                             "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                             "title=Camp\r\ntitle2=Town\r\n";
// The same, as the wizard saves it for a player facing north at both spots.
const std::string campFileSaved = campFile + "heading=0.000000\r\nheading2=0.000000\r\n";
const std::string creekFile = "[portal]\r\nx=-6.000000\r\ny=4.000000\r\nz=-1.000000\r\n"
                              "x2=-40.000000\r\ny2=30.000000\r\nz2=-1.000000\r\n"
                              "title=Creek\r\ntitle2=Lookout\r\n";
constexpr Spot campFirst{10.5f, -20.25f, 2.0f};
constexpr Spot campSecond{100.0f, 200.0f, 50.0f};
constexpr Spot creekFirst{-6.0f, 4.0f, -1.0f};
constexpr Spot creekSecond{-40.0f, 30.0f, -1.0f};
// Where a player stands on the camp's ends: a character's position is 1.0 above its feet.
constexpr Spot atCampFirst{10.5f, -20.25f, 3.0f};
constexpr Spot atCampSecond{100.0f, 200.0f, 51.0f};
const FileBytes campIni{L"Portals\\camp.ini", campFile};
// Three portals meet at the crossing: two first ends and a second end within 0.3 of it.
constexpr Spot crossing{500.0f, 500.0f, 0.0f};
const std::vector<FileBytes> crossingFiles = {
    {L"Portals\\crossing-town.ini",
     portalFile("500", "500", "0", "600", "500", "0", "Crossing", "Town")},
    {L"Portals\\crossing-mill.ini",
     portalFile("500.3", "500", "0", "500", "600", "0", "Crossing", "Mill")},
    {L"Portals\\fort-crossing.ini",
     portalFile("400", "500", "0", "500", "500.3", "0", "Fort", "Crossing")},
};
const std::vector<NamedSpot> crossingDestinations = {{"Town", {600.0f, 500.0f, 0.0f}},
                                                     {"Mill", {500.0f, 600.0f, 0.0f}},
                                                     {"Fort", {400.0f, 500.0f, 0.0f}}};
const FileBytes creekIni{L"Portals\\creek.ini", creekFile};

constexpr const char* missingFolderMessage = "Portals folder is missing. No portals were loaded";
// After a start that found no portal, before anything the scenario does.
constexpr const char* noPortalsMessage = "No portals yet: press CTRL + T to make one";

bool isMarkerAt(Spot spot) {
    const std::vector<Spot> spots = markerSpots();
    return std::any_of(spots.begin(), spots.end(), [&](Spot found) {
        return found.x == spot.x && found.y == spot.y && found.z == spot.z;
    });
}

// The portal files Windows lists in Portals, each with the ends it gives.
struct ListedPortal {
    std::wstring name;
    std::vector<Spot> ends;
    bool needsShortName = false; // read only by its 8.3 name: without one it gives no ends
};

// ==== names outside ASCII =====================================================================
// The 8.3 name Windows gives an entry, empty when it has none.
std::wstring shortNameOf(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return L"";
    }
    FindClose(search);
    return found.cAlternateFileName;
}

// What the folder listing should deliver for a name outside the code page.
std::string expectedFallbackName(const std::wstring& path) {
    const std::wstring shortName = shortNameOf(path);
    std::string name;
    for (wchar_t c : shortName) {
        if (c > 0x7F) {
            return "?";
        }
        name.push_back(static_cast<char>(c));
    }
    return name.empty() ? "?" : name;
}

constexpr const wchar_t* latinName = L"Portals\\caf\u00e9.ini";      // "café.ini": in 1252
constexpr const wchar_t* chineseName = L"Portals\\\u4e2d\u6587.ini"; // "中文.ini": not in 1252
// "ŝ.ini": not in 1252, but best fit would make it "s.ini", a different file.
constexpr const wchar_t* bestFitName = L"Portals\\\u015d.ini";

// The loader keeps the listing's order, whatever it is: the markers are taken from Windows'.
Step expectListedMarkers(std::vector<ListedPortal> listed, std::string what) {
    return [=](Play&) {
        std::vector<Spot> expected;
        std::size_t found = 0;
        for (const WIN32_FIND_DATAW& entry : listWide(L"Portals")) {
            for (const ListedPortal& portal : listed) {
                const std::wstring path = L"Portals\\" + portal.name;
                if (portal.name != entry.cFileName) {
                    continue;
                }
                ++found;
                if (!portal.needsShortName || expectedFallbackName(path) != "?") {
                    expected.insert(expected.end(), portal.ends.begin(), portal.ends.end());
                }
            }
        }
        check(found == listed.size(), "Windows lists every portal file");
        checkMarkers(expected, what);
    };
}

Step tellFallbackName(std::wstring path) {
    return [=](Play&) {
        std::printf("the name outside the code page arrives as \"%s\"\n",
                    expectedFallbackName(path).c_str());
    };
}

std::vector<std::string> listNames(const char* path) {
    std::vector<std::string> names;
    FolderListing* listing = openFolderListing(path);
    if (listing == nullptr) {
        names.push_back("<no listing>");
        return names;
    }
    while (const char* name = readFolderEntry(listing)) {
        names.emplace_back(name);
    }
    closeFolderListing(listing);
    return names;
}

Step expectListing(const char* path, std::vector<std::string> names, std::string what) {
    return [=](Play&) { checkTexts(listNames(path), names, what); };
}

// Every entry, dots included, in the order Windows lists them, named by the rule for names,
// through both spellings of the folder.
Step expectListingAsWindows() {
    return [](Play&) {
        std::vector<std::string> expected;
        for (const WIN32_FIND_DATAW& entry : listWide(L"Portals", true)) {
            const std::wstring path = std::wstring(L"Portals\\") + entry.cFileName;
            if (path == latinName) {
                expected.emplace_back("caf\xe9.ini");
            } else if (path == chineseName || path == bestFitName) {
                expected.push_back(expectedFallbackName(path));
            } else {
                expected.push_back(asciiText(entry.cFileName));
            }
        }
        for (const std::string& name : expected) {
            std::printf("listed: \"%s\"\n", printable(name).c_str());
        }
        checkTexts(listNames("Portals/"), expected, "names listed through \"Portals/\"");
        checkTexts(listNames("Portals"), expected, "names listed through \"Portals\"");
    };
}

// ==== numbers =================================================================================
// The plug-in's own conversion, called directly: what atof reads, the same on every runtime.
Step expectNumberTexts() {
    return [](Play&) {
        struct Row {
            const char* text;
            double value;
            std::size_t consumed;
        };
        const Row rows[] = {
            {"12.5", 12.5, 4},           {"  12.5abc", 12.5, 6}, {"1e2", 100.0, 3},
            {"0x1p4", 16.0, 5},          {"-0X1.8p1", -3.0, 8},  {"inf", HUGE_VAL, 3},
            {"-Infinity", -HUGE_VAL, 9}, {"abc", 0.0, 0},        {"", 0.0, 0},
        };
        for (const Row& row : rows) {
            const NumberText parsed = parseNumberText(row.text);
            check(parsed.value == row.value && parsed.consumed == row.consumed,
                  std::string("parseNumberText(\"") + row.text + "\") gave " +
                      std::to_string(parsed.value) + " from " + std::to_string(parsed.consumed));
        }
        for (const char* text : {"nan", " NaN", "-nan", "nan(1)"}) {
            const NumberText parsed = parseNumberText(text);
            check(std::isnan(parsed.value) && parsed.consumed == std::string_view(text).size(),
                  std::string("parseNumberText(\"") + text + "\") is not-a-number");
        }
    };
}

// ==== arrival =================================================================================
constexpr std::uint64_t hashFadeOut = 0x40C719A5E410B9E4;
constexpr std::uint64_t hashFadeIn = 0x6A053CF596F67DF7;
constexpr std::uint64_t hashLoadSceneStop = 0x5A8B01199C3E79C3;

// The fade calls so far, in order: 'o' for out, 'i' for in.
std::string fadeCalls() {
    std::string fades;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        if (call.hash == hashFadeOut || call.hash == hashFadeIn) {
            fades.push_back(call.hash == hashFadeOut ? 'o' : 'i');
        }
    }
    return fades;
}

// A slow load at the far end: dark after 30 frames, the scene after 90 more and the collision
// after 100.
Step slowLoading() {
    return [](Play&) {
        emu::WorldLoading& loading = emu::host().loading;
        loading.fadeOutFrames = 30;
        loading.sceneFrames = 90;
        loading.collisionFrames = 100;
        loading.aroundEntityFrames = 10;
    };
}

bool isSceneAroundCampSecond() {
    const emu::Vec3 centre = emu::host().loading.sceneCentre;
    return centre.x == campSecond.x && centre.y == campSecond.y && centre.z == campSecond.z;
}

// ==== saves ===================================================================================
// A hand-kept portal file with LF lines, another section and a key of its own.
const std::string handKeptFile = "; made by hand\n[notes]\nseen=yes\n[portal]\nx=1.000000\n"
                                 "title=Old\ncolour=red\n";
// The same after a save of Camp to Town, as Windows' INI service rewrites it.
const std::string handKeptSaved = "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\n"
                                  "x=10.500000\r\ntitle=Camp\r\ncolour=red\r\n"
                                  "y=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n"
                                  "y2=200.000000\r\nz2=50.000000\r\ntitle2=Town\r\n";

// A new file of Camp to Town, recorded where the wizard scenarios stand the player.
const std::string newCampFile = "[portal]\r\nx=0.000000\r\ny=0.000000\r\nz=-1.000000\r\n"
                                "x2=0.000000\r\ny2=0.000000\r\nz2=-1.000000\r\n"
                                "title=Camp\r\ntitle2=Town\r\nheading=0.000000\r\n"
                                "heading2=0.000000\r\n";

// The hand-kept file after the same save.
const std::string handKeptSavedAtOrigin =
    "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\nx=0.000000\r\ntitle=Camp\r\n"
    "colour=red\r\ny=0.000000\r\nz=-1.000000\r\nx2=0.000000\r\ny2=0.000000\r\n"
    "z2=-1.000000\r\ntitle2=Town\r\nheading=0.000000\r\nheading2=0.000000\r\n";

const std::string campTaken = "A portal file named camp.ini already exists. Type the same name "
                              "again to replace it, or a new name";
const std::string campNotSaved = "Could not save portals to: .\\Portals\\camp.ini";
const std::string campIniCopyLeft = "no copy is left";

// The plug-in's save of Camp to Town called directly over Windows' own services.
Step expectSave(const char* path, bool saved, std::string what) {
    return [=](Play&) {
        check(writePortalFile(path, {10.5f, -20.25f, 2.0f}, {100.0f, 200.0f, 50.0f}, "Camp",
                              "Town") == saved,
              what);
    };
}

// The wizard, where the player stands, saving Camp to Town over camp.ini, which is there.
Step replaceCampIni(std::string outcome) {
    return all({startWizard(),
                markBoth({"Camp", "Town", {"camp", "camp"}, outcome, false, std::nullopt})});
}

// The link's script checks afterwards that the link is gone and the file outside unchanged.
// Windows marks a link as a reparse point and the save starts from an empty file; Wine
// shows the host's link as the file it leads to, so the save starts from a copy of that.
Step expectNewCampOverLink() {
    return [](Play&) {
        std::string bytes;
        readFile(L"Portals\\camp.ini", bytes);
        check(bytes == newCampFile || bytes == handKeptSavedAtOrigin,
              "the portal file holds the new portal: found\n" + bytes);
    };
}

// ==== portal actions ==========================================================================
const std::string secondDeleteMessages[] = {"Press CTRL + Delete again to delete Camp - Town",
                                            "Portal deleted. Its file is kept in Portals\\deleted"};

// The second CTRL+Delete on Camp - Town: the file at `path` leaves the folder.
Step deleteCampAgain(std::wstring path) {
    return all({chord(keyDelete),
                expectMessages({std::begin(secondDeleteMessages), std::end(secondDeleteMessages)},
                               "messages after the second CTRL+Delete"),
                expectMissing(path, "the file has left the folder")});
}

// Camp with a comment and a section of the player's own before its portal section.
const std::string campWithNotes = "; my camp\r\n[notes]\r\nseen=yes\r\n" + campFile;
// The same after its second end moved to where the player stood at (120.5, 210.25, 61), facing
// north: only x2, y2 and z2 changed, z2 one below the character, and heading2 added.
const std::string campWithNotesMoved = "; my camp\r\n[notes]\r\nseen=yes\r\n[portal]\r\n"
                                       "x=10.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                                       "x2=120.500000\r\ny2=210.250000\r\nz2=60.000000\r\n"
                                       "title=Camp\r\ntitle2=Town\r\nheading2=0.000000\r\n";
constexpr const char* movingTown =
    "Moving Town: press T where this end should stand. Press CTRL + Y to cancel";
constexpr const char* campRestored = "Portal restored: camp.ini";

Step expectKeyboardOpenedOn(std::string title) {
    return [=](Play&) {
        check(emu::host().keyboard.defaultText == title,
              "the keyboard opens on \"" + printable(title) + "\", found \"" +
                  printable(emu::host().keyboard.defaultText) + "\"");
    };
}

// The rename keyboard opens on the current title; titles the INI service would trim or
// unquote, and bytes outside ASCII, are written so that they read back exactly. The marker
// shows the title as a player sees it: a byte that is no UTF-8 left out, past 40 characters
// cut with "\xe2\x80\xa6".
Step renameCreekInTurn() {
    struct Rename {
        std::string typed;
        std::string line;  // the title line written
        std::string shown; // the marker's title
    };
    const Rename renames[] = {
        {"Fort", "title=Fort", "Fort"},
        {"\"Quoted\"", "title=\"\"Quoted\"\"", "\"Quoted\""},
        {" padded ", "title=\" padded \"", " padded "},
        {"a;b=c 'd'", "title=a;b=c 'd'", "a;b=c 'd'"},
        {"Caf\xe9 \xc3\xa9", "title=Caf\xe9 \xc3\xa9", "Caf \xc3\xa9"},
        {std::string(64, 'x'), "title=" + std::string(64, 'x'),
         std::string(39, 'x') + "\xe2\x80\xa6"},
    };
    std::vector<Step> steps;
    std::string current = "Creek";
    for (const Rename& row : renames) {
        steps.insert(steps.end(),
                     {clearMessages(), renameTo(row.typed), expectKeyboardOpenedOn(current),
                      expectMessages({"Portal renamed: " + row.typed},
                                     "messages after renaming to \"" + printable(row.typed) + "\""),
                      expectFile(L"Portals\\creek.ini",
                                 "[portal]\r\nx=-6.000000\r\ny=4.000000\r\nz=-1.000000\r\n"
                                 "x2=-40.000000\r\ny2=30.000000\r\nz2=-1.000000\r\n" +
                                     row.line + "\r\ntitle2=Lookout\r\n"),
                      frames(1),
                      expectDrawn(row.shown, "the new title \"" + printable(row.typed) +
                                                 "\" shows as \"" + printable(row.shown) + "\"")});
        current = row.typed;
    }
    return all(steps);
}

// ==== Portals.ini and Portals.log =============================================================
// The lines of a log with the time of day at their start masked.
std::vector<std::string> maskedLogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        const bool stamped = line.size() > 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ';
        lines.push_back(stamped ? "hh:mm:ss" + line.substr(8) : "unstamped: " + line);
        if (end == std::string::npos) {
            break;
        }
        at = end + 2;
    }
    return lines;
}

// The game version the runner's own version resource (emulator/wine/runner.rc) gives: the
// runner is the game's executable here.
constexpr const char* runnerGameVersion = "1.0.1491.50";

// The log's start line, its time of day masked: today's local date, and the runner's version
// as the game's.
std::string expectedStartLine() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char date[16] = {};
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", static_cast<unsigned>(now.wYear),
                  static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
    return std::string("hh:mm:ss Portals ") + portalsVersion + " started on " + date +
           "; game version " + runnerGameVersion;
}

// Portals.log holds the start, the settings read and the load.
Step expectSettingsLog() {
    return [](Play&) {
        std::string bytes;
        check(readFile(L"Portals.log", bytes), "Portals.log is written beside the plug-in");
        char folder[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, folder);
        checkTexts(maskedLogLines(bytes),
                   {expectedStartLine(), std::string("hh:mm:ss Game folder: ") + folder,
                    "hh:mm:ss Settings: .\\Portals.ini read",
                    "hh:mm:ss Setting create = F6 (default T)",
                    "hh:mm:ss Loaded 1 portal from 1 file in .\\Portals\\"},
                   "Portals.log");
    };
}

// Portals.log after a delete, an undo refused by a name taken and the undo: each path with
// Windows' one separator, the backslash, as every line and message names a path.
Step expectDeleteUndoLog() {
    return [](Play&) {
        std::string bytes;
        check(readFile(L"Portals.log", bytes), "Portals.log is written beside the plug-in");
        const std::vector<std::string> lines = maskedLogLines(bytes);
        for (const char* line :
             {"hh:mm:ss Deleted .\\Portals\\camp.ini (moved into .\\Portals\\deleted)",
              "hh:mm:ss Could not restore .\\Portals\\deleted\\camp.ini: .\\Portals\\camp.ini "
              "exists",
              "hh:mm:ss Restored .\\Portals\\camp.ini (moved back from "
              ".\\Portals\\deleted\\camp.ini)"}) {
            check(std::find(lines.begin(), lines.end(), line) != lines.end(),
                  std::string("Portals.log has the line \"") + line + "\": found\n" + bytes);
        }
        check(bytes.find('/') == std::string::npos,
              "no line of Portals.log holds a slash:\n" + bytes);
    };
}

// The player's own file that tools/wine-log-links.sh leads the planted links to.
const std::string linkedFileBytes = "the player's own file\r\n";

// Portals.log is written anew: it starts with the start line.
Step expectLogStarts() {
    return [](Play&) {
        std::string bytes;
        check(readFile(L"Portals.log", bytes), "Portals.log is written anew");
        const std::vector<std::string> lines = maskedLogLines(bytes);
        check(!lines.empty() && lines.front() == expectedStartLine(),
              "Portals.log starts with the start line: found\n" + bytes);
    };
}

// The game reloads, as a loaded save does: the hook runs the plug-in's entry again in the same
// module load, and the game's prompts, blips and the player's handle are new.
Step reloadTheGame() {
    return [](Play& play) {
        emu::reloadGame();
        play.player = emu::host().playerPed;
    };
}

// Portals.log holds a line that begins and ends so, its time of day masked: a teleport's,
// whose waits in between are as many milliseconds as the game's frames made them.
Step expectLogLine(std::string start, std::string end) {
    return [=](Play&) {
        std::string bytes;
        check(readFile(L"Portals.log", bytes), "Portals.log is written");
        const std::vector<std::string> lines = maskedLogLines(bytes);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() >= start.size() + end.size() && line.rfind(start, 0) == 0 &&
                   line.compare(line.size() - end.size(), end.size(), end) == 0;
        });
        check(found, "Portals.log has the line \"" + start + "...\": found\n" + bytes);
    };
}

const std::string reboundInstruction = "Creating portal: press F6 to add your current "
                                       "location as the first portal. Press CTRL + Y to "
                                       "cancel";

// ==== hand edits ==============================================================================
// camp.ini replaced by hand between two reloads: the listing's size and write time tell the
// reload after a rename which files to read again. Bytes and times are set apart, so each
// row changes only what it names.
FILETIME writeTimeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    check(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != FALSE,
          "could not read a scenario file's time");
    return data.ftLastWriteTime;
}

void setWriteTime(const std::wstring& path, const FILETIME& time) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &time) != FALSE,
          "could not set a scenario file's time");
    CloseHandle(file);
}

// A time `hours` after `time`.
FILETIME hoursAfter(const FILETIME& time, int hours) {
    constexpr std::uint64_t ticksPerHour = 36'000'000'000;
    const std::uint64_t ticks =
        ((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) +
        static_cast<std::uint64_t>(hours) * ticksPerHour;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// camp.ini's bytes, the same size, another first end and title.
const std::string fortSameSizeFile = portalFile("77.500000", "-20.250000", "2.000000", "100.000000",
                                                "200.000000", "50.000000", "Fort", "Town");
// Another size.
const std::string fortLongerFile = portalFile("77.500000", "-20.250000", "2.000000", "100.000000",
                                              "200.000000", "50.000000", "Fortress", "Town");
constexpr Spot fortFirst{77.5f, -20.25f, 2.0f};

struct HandEdit {
    const char* name;
    const std::string* bytes;
    int hoursLater; // the new write time; 0 keeps camp.ini's own
    WORD reloadKey; // F2: the reload after a rename of creek.ini; F5: the reload key
    bool seen;
};

// The portal files made long ago, as a player's portals are: two days before camp.ini's time.
Step madeLongAgo(std::vector<std::wstring> paths) {
    return [=](Play& play) {
        play.made = hoursAfter(writeTimeOf(paths.front()), -48);
        for (const std::wstring& path : paths) {
            setWriteTime(path, play.made);
        }
    };
}

// The file's write time `hours` after the portal files were made.
Step writtenHoursLater(std::wstring path, int hours) {
    return [=](Play& play) { setWriteTime(path, hoursAfter(play.made, hours)); };
}

Step handEdit(const HandEdit& edit) {
    const std::string name = edit.name;
    const Step reload = edit.reloadKey == keyF2
                            ? all({standOn(creekFirst), renameTo("Ford"),
                                   expectMessages({"Portal renamed: Ford"}, name)})
                            : all({chord(keyF5), expectMessages({"Portals loaded: 2"}, name)});
    const Spot kept = edit.seen ? fortFirst : campFirst;
    const Spot gone = edit.seen ? campFirst : fortFirst;
    return all(
        {removed(L"Portals"), portals({campIni, creekIni}),
         madeLongAgo({campIni.path, creekIni.path}), startPlugin(), frames(2),
         expect([] { return isMarkerAt(campFirst); }, name + ": camp.ini loaded at start-up"),
         file(campIni.path, *edit.bytes), writtenHoursLater(campIni.path, edit.hoursLater),
         clearMessages(), reload, place({500.0f, 500.0f, 0.0f}), frames(1),
         expect([=] { return isMarkerAt(kept) && !isMarkerAt(gone); },
                name + (edit.seen ? ": the new end is drawn" : ": the old end stays")),
         stopPlugin()});
}

const HandEdit handEdits[] = {
    {"the same size, a new time", &fortSameSizeFile, 1, keyF2, true},
    {"another size, the same time", &fortLongerFile, 0, keyF2, true},
    {"the same size and time: the reload after a rename keeps what it read", &fortSameSizeFile, 0,
     keyF2, false},
    {"the same size and time: the reload key reads it", &fortSameSizeFile, 0, keyF5, true},
};

// ==== map blips ===============================================================================
// BLIP_STYLE_SHOP, which the game's own warp blip pairs with blip_ambient_warp, and that sprite.
constexpr std::uint32_t blipStyleShop = 0x0A04E692;
constexpr std::uint32_t blipSpriteWarp = 0x2EBE3826;

// The blips on the map as "name at (x, y, z)", sorted: the folder's order is Windows' own.
std::vector<std::string> liveBlips() {
    std::vector<std::string> blips;
    for (const emu::MapBlip& blip : emu::host().blips) {
        if (blip.alive) {
            blips.push_back(blip.name + " at " +
                            spotText(Spot{blip.position.x, blip.position.y, blip.position.z}));
        }
    }
    std::sort(blips.begin(), blips.end());
    return blips;
}

Step expectBlips(std::vector<std::string> blips, std::string what) {
    return [=](Play&) { checkTexts(liveBlips(), blips, what); };
}

// Every blip so far a warp blip; how many there are is kept for expectBlipsReplaced.
Step expectWarpBlips() {
    return [](Play& play) {
        for (const emu::MapBlip& blip : emu::host().blips) {
            check(blip.style == blipStyleShop && blip.sprite == blipSpriteWarp,
                  "each blip has the shop style and the warp sprite");
        }
        play.count = emu::host().blips.size();
    };
}

// The reload key replaces every blip: new ones made, the earlier all removed.
Step expectBlipsReplaced() {
    return [](Play& play) {
        check(emu::host().blips.size() == play.count + 4, "CTRL+F5 makes four new blips");
        for (std::size_t i = 0; i < play.count; ++i) {
            check(!emu::host().blips[i].alive, "every blip made at start is removed by CTRL+F5");
        }
        for (const emu::MapBlip& blip : emu::host().blips) {
            check(blip.named == !blip.name.empty(), "only a blip with a title is named");
        }
        check(emu::host().fault.empty(), "no fault of the emulated game: " + emu::host().fault);
    };
}

// _MONEY_DECREMENT_CASH_BALANCE, written here by hand as the game knows it.
constexpr std::uint64_t moneyDecrementCashBalance = 0x466BC8769CF26A7A;

// The player turned to face `heading` degrees, as the game's own turning would leave it.
Step turn(float heading) {
    return [=](Play& play) { emu::turnEntity(play.player, heading); };
}

// ==== scenarios ===============================================================================
std::vector<Scenario> makeScenarios() {
    const std::string campTownSaved = "Portals saved to: .\\Portals\\camp-town.ini";
    const std::string creekSaved = "Portals saved to: .\\Portals\\creek.ini";
    const std::string invalidName = "Invalid input. Portal creation cancelled";
    const std::string millSaved = "Portals saved to: .\\Portals\\mill.ini";
    const std::string oldCamp = portalFile("1", "2", "3", "4", "5", "6", "Old", "Older");
    const std::wstring chineseDeleted = L"Portals\\deleted\\\u4e2d\u6587.ini";
    std::vector<Step> handEditSteps;
    for (const HandEdit& edit : handEdits) {
        handEditSteps.push_back(handEdit(edit));
    }
    return {
        {"missing-folder",
         {startPlugin(),
          expect([] { return emu::host().registrations == 1; },
                 "DllMain registers the script once"),
          [](Play& play) {
              check(emu::host().registeredModule == reinterpret_cast<HINSTANCE__*>(play.plugin),
                    "the script is registered with the plug-in's own module handle");
          },
          frames(3),
          expectMessages({missingFolderMessage, noPortalsMessage}, "messages at start-up"),
          expect([] { return emu::host().prompt.registered; },
                 "start-up goes on to register the prompt"),
          expect(emu::isScriptRunning, "the script keeps running"),
          expect([] { return emu::host().markers.empty(); }, "no markers without portals"),
          expectMissing(L"Portals", "the folder is not created")}},
        {"example-folder",
         {portals({campIni, creekIni, {L"Portals\\readme.txt", "not a portal\r\n"}}), startPlugin(),
          frames(2), expectMessages({}, "messages at start-up"),
          expectListedMarkers(
              {{L"camp.ini", {campFirst, campSecond}}, {L"creek.ini", {creekFirst, creekSecond}}},
              "markers of both portals, in listing order")}},
        {"non-ascii-names",
         {onCodePage1252(), folder(L"Portals"),
          file(latinName, portalFile("1", "2", "3", "4", "5", "6", "Caf\xe9", "B")),
          file(chineseName, portalFile("7", "8", "9", "10", "11", "12", "C", "D")),
          tellFallbackName(chineseName), startPlugin(), frames(2),
          expectMessages({}, "messages at start-up"),
          // A short name is read by that name; "?" is no portal name.
          expectListedMarkers({{L"caf\u00e9.ini", {{1, 2, 3}, {4, 5, 6}}},
                               {L"\u4e2d\u6587.ini", {{7, 8, 9}, {10, 11, 12}}, true}},
                              "markers of the files read by their 8-bit names"),
          // The title comes through the ANSI INI call byte for byte, but its \xe9 (code page
          // 1252's e acute) is no UTF-8, so the screen leaves it out: stand at the start to see.
          place({1, 2, 3}), frames(1),
          expectDrawn("Caf", "the title \"Caf\\xe9\" is drawn as \"Caf\""),
          expectNotDrawn("Caf\xe9", "the byte that is no UTF-8 is not drawn")}},
        {"folder-listing",
         {onCodePage1252(), expectListing("Portals/", {"<no listing>"}, "a missing folder"),
          file(L"Portals", "a file, not a folder"),
          expectListing("Portals/", {"<no listing>"}, "a file in place of the folder"),
          removed(L"Portals"), folder(L"Portals"), folder(L"Portals\\old.ini"),
          file(L"Portals\\plain.ini", ""), file(latinName, ""), file(chineseName, ""),
          file(bestFitName, ""), expectListingAsWindows()}},
        // An end with "nan" or "inf" has no marker; hexadecimal reads as a number, where the C
        // runtime's atof would read 0.
        {"numbers",
         {expectNumberTexts(),
          portals({{L"Portals\\odd.ini",
                    portalFile("0x1p4", "-0x1.8p1", "1e1", "nan", "2", "3", "A", "B")}}),
          startPlugin(), frames(2),
          expectMarkers({{16.0f, -3.0f, 10.0f}}, "the finite end of odd.ini only"), stopPlugin(),
          removed(L"Portals\\odd.ini"),
          file(L"Portals\\far.ini", portalFile("inf", "0", "0", "5", "6", "7", "A", "B")),
          startPlugin(), frames(2),
          expectMarkers({{5.0f, 6.0f, 7.0f}}, "the finite end of far.ini only")}},
        {"teleport-vehicle",
         {portals({campIni}), startPlugin(), addWagon({14.0f, -20.25f, 2.0f}), boardWagon(),
          leaveWagon(), place(campFirst), usePrompt(), awaitArrival(),
          expectAt(&Play::player, campSecond, "the player is at the other end"),
          expectAt(&Play::wagon, {103.0f, 200.0f, 50.0f},
                   "the wagon stands 3.0 beside the other end"),
          expect([] { return emu::host().teleports == 2; }, "two entities moved"),
          // The screen is seen back a frame after the fade in; then the teleport is logged.
          frames(2), stopPlugin(),
          expectLogLine("hh:mm:ss Teleported from \"Camp\" (10.50, -20.25, 2.00) to \"Town\" "
                        "(100.00, 200.00, 50.00) through camp.ini; fade on: screen dark in ",
                        " ms; the wagon came along")}},
        {"wizard",
         {portals({}), startPlugin(), place(atCampFirst), frames(2),
          expectMessages({noPortalsMessage}, "messages at start-up"), clearMessages(),
          startWizard(),
          markBoth({"Camp", "Town", {"camp-town"}, campTownSaved, false, atCampSecond}),
          expectWizardMessages({campTownSaved}),
          expectFile(L"Portals\\camp-town.ini", campFileSaved), frames(1),
          expectMarkers({campFirst, campSecond}, "the reloaded portal's markers")}},
        // The wizard on a pad alone: RB with D-pad up starts it and marks each spot, and the
        // instructions name the pad's buttons; no chord lets the game whistle.
        {"wizard-pad",
         {portals({}), startPlugin(), place(atCampFirst), frames(2), clearMessages(),
          padChord(emu::PadButton::up),
          expectDrawn(firstInstructionPad, "RB + D-pad up shows the pad's instruction"),
          type("Camp"), padChord(emu::PadButton::up), awaitMessage(firstSpotSaved, 1),
          place(atCampSecond),
          awaitDrawn(secondInstructionPad, "the second spot's instruction names the pad"),
          type("Town"), type("camp-town"), padChord(emu::PadButton::up),
          awaitMessage(campTownSaved, 3), expectWizardMessages({campTownSaved}),
          expectFile(L"Portals\\camp-town.ini", campFileSaved),
          expect([] { return emu::host().pad.whistleFrames.empty(); }, "no chord whistled")}},
        // The portal list on the real DLL: CTRL+K opens it nearest first, the down arrow selects
        // the second row, Enter routes the GPS to its nearer end and closes the list; opened
        // again, Backspace closes it.
        {"portal-list",
         {portals({campIni, creekIni}),
          startPlugin(),
          place({200.0f, 200.0f, 0.0f}),
          frames(2),
          clearMessages(),
          chord(keyK),
          expectDrawn("Portals 1-2 of 2", "CTRL+K opens the list"),
          expectDrawn("Camp - Town   112 m", "the nearest portal first"),
          tap(VK_DOWN),
          frames(1),
          tap(VK_RETURN),
          frames(1),
          expectMessages({"Route to Creek"}, "Enter routes to the second row's nearer end"),
          expect(
              [] {
                  const emu::GpsRoute& gps = emu::host().gps;
                  return gps.started && gps.rendered && gps.points.size() == 2 &&
                         gps.points[1].x == creekFirst.x && gps.points[1].y == creekFirst.y;
              },
              "the GPS routes from the player to Creek"),
          expectNotDrawn("Portals 1-2 of 2", "the route closes the list"),
          chord(keyK),
          expectDrawn("Portals 1-2 of 2", "opened again"),
          tap(VK_BACK),
          frames(1),
          expectNotDrawn("Portals 1-2 of 2", "Backspace closes it")}},
        {"wizard-cancel",
         {portals({}), startPlugin(), frames(2), clearMessages(),
          // Right CTRL does not count.
          press(keyRightControl), tap(keyT), frames(1), release(keyRightControl),
          expectNotDrawn(firstInstruction, "right CTRL+T does not start the wizard"), startWizard(),
          chord(keyY), frames(1),
          expectMessages({"Portal creation cancelled"}, "messages after the cancel"),
          expectNotDrawn(firstInstruction, "the wizard has ended"),
          expectEntries(L"Portals", {}, "nothing is saved")}},
        {"save-missing-folder",
         {portals({campIni}), startPlugin(), frames(2),
          expectMarkers({campFirst, campSecond}, "markers before the wizard"), startWizard(),
          // The folder goes while the wizard runs; the save makes it again, just that one folder.
          removed(L"Portals"), place({-6.0f, 4.0f, 0.0f}),
          markBoth({"Creek", "Lookout", {"creek"}, creekSaved, false, Spot{-40.0f, 30.0f, 0.0f}}),
          expectWizardMessages({creekSaved}),
          expectFile(creekIni.path, creekFile + "heading=0.000000\r\nheading2=0.000000\r\n"),
          expectEntries(L"Portals", {"creek.ini"}, "only the new file is in the folder"), frames(1),
          expectMarkers({creekFirst, creekSecond}, "the reloaded portal's markers")}},
        // The player rides on after each T press; the spots stay where T was pressed.
        {"wizard-spot-at-press",
         {portals({}), startPlugin(), place(atCampFirst), frames(2), startWizard(), type("Camp"),
          tap(keyT), place({300.0f, 300.0f, 9.0f}), awaitSecondSpot(), place(atCampSecond),
          type("Town"), type("camp"), tap(keyT), place({-300.0f, -300.0f, 9.0f}),
          awaitMessage("Portals saved to: .\\Portals\\camp.ini", 3),
          expectFile(campIni.path, campFileSaved)}},
        {"wizard-empty-name",
         {portals({}), startPlugin(), frames(2), clearMessages(), place(atCampFirst), startWizard(),
          markBoth({"Camp", "Town", {}, invalidName, true, atCampSecond}), frames(5),
          expectWizardMessages({"Cancelled input.", invalidName}),
          expectEntries(L"Portals", {}, "nothing is written, not even .ini")}},
        {"wizard-taken-name",
         {portals({{campIni.path, oldCamp}}), startPlugin(), frames(2),
          file(L"Portals\\mill.ini", oldCamp), place(atCampFirst), startWizard(),
          // Taken, then a new name that is taken too, then that name again in other letters.
          markBoth({"Camp", "Town", {"camp", "mill", "MILL"}, millSaved, false, atCampSecond}),
          expectWizardMessages({campTaken,
                                "A portal file named mill.ini already exists. Type the same "
                                "name again to replace it, or a new name",
                                millSaved}),
          expectFile(campIni.path, oldCamp), expectFile(L"Portals\\mill.ini", campFileSaved),
          expectEntries(L"Portals", {"camp.ini", "mill.ini"}, "no other file is made")}},
        // Where three portals meet, Q chooses the second destination and E goes there.
        {"hub-choice",
         {portals(crossingFiles), startPlugin(), place(crossing), frames(2),
          expectPromptNames("(1/3)", crossingDestinations), chooseNextDestination(),
          expectPromptNames("(2/3)", crossingDestinations), usePrompt(), awaitArrival(),
          expectAtNamed("the player lands at the second destination")}},
        // The entry run twice in one module load, the second run at the hub with a choice made
        // in the first: the prompts are registered anew and name the first destination again,
        // Q chooses the second and E goes there, with no native on a handle of the first run.
        {"hub-game-reload",
         {portals(crossingFiles), startPlugin(), place(crossing), frames(2),
          chooseNextDestination(), expectPromptNames("(2/3)", crossingDestinations),
          reloadTheGame(), frames(2),
          expect([] { return emu::host().gameReloads == 1; }, "the game reloaded once"),
          expect([] { return emu::isScriptRunning(); }, "the entry runs again"),
          expectPromptNames("(1/3)", crossingDestinations), chooseNextDestination(),
          expectPromptNames("(2/3)", crossingDestinations), usePrompt(), awaitArrival(),
          expectAtNamed("the player lands at the second destination"),
          expect([] { return emu::host().fault.empty(); }, "no native on a stale handle"),
          stopPlugin(), expectLogLine("hh:mm:ss Game reloaded: script started again", "")}},
        // Seated in the last wagon with the last horse near: both come along.
        {"teleport-seated-horse",
         {portals({campIni}), startPlugin(), addWagon(campFirst), boardWagon(),
          addHorse({campFirst.x, campFirst.y + 10.0f, 2.0f}), usePrompt(), awaitArrival(),
          expectAt(&Play::wagon, campSecond, "the wagon carries the player to the other end"),
          expectAt(&Play::player, campSecond, "the player is at the other end"),
          expectAt(&Play::horse, {103.0f, 200.0f, 50.0f},
                   "the horse stands 3.0 beside the other end"),
          expect([] { return emu::host().teleports == 3; },
                 "three moves: wagon, horse, wagon with the player")}},
        // Nobody moves until the scene and the collision are both there, and the screen comes
        // back at the end.
        {"arrival-slow-load",
         {portals({campIni}),
          startPlugin(),
          slowLoading(),
          place(campFirst),
          usePrompt(),
          expect([] { return fadeCalls() == "o"; }, "the completion fades the screen out"),
          expect([] { return !emu::host().prompt.visible; },
                 "the prompt is off while the screen is dark"),
          frames(30),
          expect([] { return emu::host().loading.sceneLoading; },
                 "the world at the other end is loading"),
          expect(isSceneAroundCampSecond, "the world loads around the other end"),
          frames(99),
          expectAt(&Play::player, campFirst, "nobody moves while the collision is still loading"),
          frames(1),
          expectAt(&Play::player, campSecond, "the player moves once the world is there"),
          expect(
              [] {
                  return emu::host().loading.scenesStopped == 1 &&
                         emu::host().loading.sceneLoadedAtStop;
              },
              "the loaded scene is stopped"),
          expect([] { return fadeCalls() == "o"; },
                 "the screen stays dark until the ground settles"),
          awaitArrival(),
          expect([] { return fadeCalls() == "oi"; }, "the last fade is the fade in"),
          expect(emu::isScreenClear, "the screen is clear again"),
          expect([] { return emu::callsOf(hashLoadSceneStop).size() == 1; },
                 "one load scene stopped"),
          expect([] { return emu::host().teleports == 1; }, "one move: the player")}},
        // The plug-in's save called directly over Windows' own services: an existing file is
        // edited in a copy and replaced; when the replace is refused (a read-only file, a file
        // held open without delete sharing, a folder) the old file stays byte for byte and no
        // copy is left.
        {"save-in-one-step",
         {portals({{campIni.path, handKeptFile}}),
          expectSave(".\\Portals/camp.ini", true, "the save of an existing file succeeds"),
          expectFile(campIni.path, handKeptSaved),
          expectEntries(L"Portals", {"camp.ini"}, "no copy is left after a save"),
          file(campIni.path, handKeptFile),
          readOnly(campIni.path, true),
          expectSave(".\\Portals/camp.ini", false, "a read-only file is not replaced"),
          expectFile(campIni.path, handKeptFile),
          expectEntries(L"Portals", {"camp.ini"}, "no copy is left after a refused replace"),
          readOnly(campIni.path, false),
          holdOpen(campIni.path),
          expectSave(".\\Portals/camp.ini", false, "a file held open is not replaced"),
          letGo(),
          expectFile(campIni.path, handKeptFile),
          expectEntries(L"Portals", {"camp.ini"}, "no copy is left after a held file"),
          folder(L"Portals\\folder.ini"),
          expectSave(".\\Portals/folder.ini", false, "a folder is not replaced"),
          expect(
              [] {
                  return (GetFileAttributesW(L"Portals\\folder.ini") & FILE_ATTRIBUTE_DIRECTORY) !=
                         0;
              },
              "the folder stays"),
          expectEntries(L"Portals", {"camp.ini", "folder.ini"}, "no copy is left after a folder"),
          expect([] { return writePortalValue(".\\Portals/camp.ini", "title", "New"); },
                 "one value is written"),
          expectFile(campIni.path, "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\n"
                                   "x=1.000000\r\ntitle=New\r\ncolour=red\r\n"),
          expectEntries(L"Portals", {"camp.ini", "folder.ini"}, "no copy is left after a value")}},
        // A link planted under the file's name and pointing out of the folder, made by
        // tools/wine-planted-link.sh in the folder it names (Wine makes no links of its own,
        // but follows the host's as files): the wizard's save replaces the link with a file of
        // its own.
        {"save-over-link",
         {expectFile(campIni.path, handKeptFile), startPlugin(), frames(2),
          replaceCampIni("Portals saved to: .\\Portals\\camp.ini"), stopPlugin(),
          expectFile(L"outside\\victim.ini", handKeptFile), expectNewCampOverLink(),
          expectEntries(L"Portals", {"camp.ini"}, campIniCopyLeft)}},
        // The wizard saving over a file that Windows refuses to replace (held open by another
        // program that does not share deleting): the player is told, the file is byte for byte
        // as it was, no copy is left, and the reload loads it as it was.
        {"save-refused",
         {portals({{campIni.path, handKeptFile}}), holdOpen(campIni.path), startPlugin(), frames(2),
          replaceCampIni(campNotSaved), expectWizardMessages({campTaken, campNotSaved}),
          expectFile(campIni.path, handKeptFile),
          expectEntries(L"Portals", {"camp.ini"}, campIniCopyLeft), frames(1),
          expectMarkers({{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                        "the reload loads the file as it was")}},
        // Run by tools/wine-full-disk.sh in a full 16 KB disk holding Portals/camp.ini: the save
        // cannot be made, the player is told, and no copy is left (the script compares the
        // file).
        {"save-full-disk",
         {startPlugin(), frames(2), replaceCampIni(campNotSaved), stopPlugin(),
          expectEntries(L"Portals", {"camp.ini"}, campIniCopyLeft)}},
        // Delete: the first press asks, the second moves the file into Portals\deleted. Rename
        // in turn, then a read-only file that is not renamed (its keyboard opens on the whole
        // 64-character title, which its marker shows cut), then a reload after a hand edit.
        {"portal-actions",
         {onCodePage1252(),
          portals({campIni, creekIni}),
          startPlugin(),
          frames(2),
          standOn(campFirst),
          chord(keyDelete),
          expectMessages({secondDeleteMessages[0]}, "messages after the first CTRL+Delete"),
          expectFile(campIni.path, campFile),
          deleteCampAgain(campIni.path),
          expectFile(L"Portals\\deleted\\camp.ini", campFile),
          frames(1),
          expectMarkers({creekFirst, creekSecond}, "markers after the delete"),
          standOn(creekFirst),
          renameCreekInTurn(),
          keepFile(creekIni.path),
          readOnly(creekIni.path, true),
          clearMessages(),
          renameTo("Never"),
          expectKeyboardOpenedOn(std::string(64, 'x')),
          expectMessages({"Could not rename portal: .\\Portals\\creek.ini"},
                         "messages after renaming a read-only file"),
          expectKeptFile(creekIni.path),
          readOnly(creekIni.path, false),
          place({500.0f, 500.0f, 0.0f}),
          file(creekIni.path, creekFile),
          file(L"Portals\\camp2.ini", campFile),
          clearMessages(),
          chord(keyF5),
          expectMessages({"Portals loaded: 2"}, "messages after CTRL+F5"),
          standOn(creekFirst),
          expectDrawn("Creek", "the hand-edited title shows after the reload"),
          expectFile(L"Portals\\deleted\\camp.ini", campFile)}},
        // Left CTRL+F3 at the camp's second end, then T where it should stand: the INI service
        // writes x2, y2 and z2 into a copy, which replaces the file; the player's own comment
        // and section stay.
        // Travel as the real DLL does it: the wizard keeps the way the player faces at each T,
        // the teleport back turns the player to that end's heading with the camera behind, and
        // a fare from Portals.ini is taken once, after the arrival.
        {"travel-heading-fare",
         {portals({}),
          file(L"Portals.ini", "[travel]\r\ncost = 2.50\r\n"),
          startPlugin(),
          frames(2),
          clearMessages(),
          [](Play&) { emu::host().standing.cashCents = 1000; },
          place(atCampFirst),
          turn(90.0f),
          startWizard(),
          type("Camp"),
          tap(keyT),
          awaitMessage(firstSpotSaved, 1),
          place(atCampSecond),
          turn(-45.0f),
          awaitDrawn(secondInstruction, "the second spot's instruction"),
          type("Town"),
          type("camp-town"),
          tap(keyT),
          awaitMessage(campTownSaved, 3),
          expectFile(L"Portals\\camp-town.ini",
                     campFile + "heading=90.000000\r\nheading2=315.000000\r\n"),
          turn(180.0f),
          frames(2),
          expect([] { return emu::host().prompt.label == "Teleport to Camp ($2.50)"; },
                 "the prompt names the fare"),
          usePrompt(),
          awaitArrival(),
          frames(3),
          expectAt(&Play::player, campFirst, "the player is at the first end"),
          expect([] { return emu::headingOf(emu::host().playerPed) == 90.0f; },
                 "the player faces the first end's heading"),
          expect([] { return emu::host().camera.relativeHeadingSets == 1; },
                 "the camera is set behind the player once"),
          expect([] { return emu::callsOf(moneyDecrementCashBalance).size() == 1; },
                 "the fare is taken once"),
          expect([] { return emu::host().standing.cashCents == 750; }, "$2.50 is taken"),
          expect(
              [] {
                  const std::vector<std::string> texts = emu::objectiveTexts();
                  return !texts.empty() && texts.back() == "Paid $2.50";
              },
              "the fare is told once arrived")}},
        {"move-end",
         {portals({{campIni.path, campWithNotes}}), startPlugin(), frames(2), standOn(campSecond),
          chord(keyF3), frames(1),
          expectDrawn(movingTown, "the move awaits the spot, naming the end"),
          place({120.5f, 210.25f, 61.0f}), tap(keyT), frames(1),
          expectMessages({"Portal end moved"}, "messages after the move"),
          expectFile(campIni.path, campWithNotesMoved),
          expectEntries(L"Portals", {"camp.ini"}, "no copy is left"), frames(1),
          expectMarkers({campFirst, {120.5f, 210.25f, 60.0f}}, "the moved end's marker")}},
        // A delete and its undo: the file comes back from Portals\deleted byte for byte. A file
        // of its name in another letter case blocks the undo until it is gone.
        {"delete-undo",
         {portals({campIni}),
          startPlugin(),
          frames(2),
          standOn(campFirst),
          chord(keyDelete),
          deleteCampAgain(campIni.path),
          file(L"Portals\\CAMP.INI", creekFile),
          clearMessages(),
          chord(keyZ),
          expectMessages({"Could not restore camp.ini: a portal file of that name exists"},
                         "messages after the undo onto a taken name"),
          expectFile(L"Portals\\deleted\\camp.ini", campFile),
          removed(L"Portals\\CAMP.INI"),
          clearMessages(),
          chord(keyZ),
          expectMessages({campRestored}, "messages after the undo"),
          expectFile(campIni.path, campFile),
          expectEntries(L"Portals\\deleted", {}, "nothing is left in Portals\\deleted"),
          frames(1),
          expectMarkers({campFirst, campSecond}, "the restored portal's markers"),
          stopPlugin(),
          expectDeleteUndoLog()}},
        // Portals.ini beside the game makes F6 the wizard's key: left CTRL+F6 starts it, F6
        // would mark the spot, left CTRL+Y still cancels, and left CTRL+T does nothing.
        {"settings-and-log",
         {portals({campIni}),
          file(L"Portals.ini", "; the wizard on F6\r\n[keys]\r\ncreate = F6\r\n"),
          startPlugin(),
          frames(2),
          chord(keyT, 2),
          expectNotDrawn(firstInstruction, "left CTRL+T no longer starts the wizard"),
          press(keyLeftControl),
          press(keyF6),
          frames(1),
          expectDrawn(reboundInstruction, "left CTRL+F6 starts the wizard, naming F6"),
          release(keyF6),
          frames(1),
          press(keyY),
          frames(1),
          release(keyY),
          release(keyLeftControl),
          frames(1),
          expectMessages({"Portal creation cancelled"}, "messages after the cancel"),
          stopPlugin(),
          expectSettingsLog()}},
        {"reload-after-hand-edits", handEditSteps},
        // A portal whose name the code page cannot hold is listed, and so deleted, by its short
        // name: the file goes into Portals\deleted under its real (long) name, and a second one
        // of that name gets a number.
        {"delete-short-name",
         {onCodePage1252(), folder(L"Portals"), folder(L"Portals\\deleted"),
          file(chineseName, campFile), file(chineseDeleted, "older"),
          expect([] { return expectedFallbackName(chineseName) != "?"; },
                 "Windows gives the long name a short one"),
          startPlugin(), frames(2), standOn(campFirst), chord(keyDelete),
          deleteCampAgain(chineseName),
          expectFile(L"Portals\\deleted\\\u4e2d\u6587 (2).ini", campFile),
          expectFile(chineseDeleted, "older"),
          expectEntries(L"Portals\\deleted", {"?? (2).ini", "??.ini"},
                        "no file under its short name in Portals\\deleted"),
          // The undo brings it back from its numbered name to its own long one.
          clearMessages(), chord(keyZ),
          expectMessages({"Portal restored: \xe4\xb8\xad\xe6\x96\x87.ini"},
                         "messages after the undo, the name in UTF-8 as the game shows text"),
          expectFile(chineseName, campFile), expectFile(chineseDeleted, "older"),
          expectEntries(L"Portals\\deleted", {"??.ini"}, "the older file stays in deleted")}},
        // The warp blips made at start, then all of them replaced by the reload key.
        {"map-blips",
         {portals({campIni, creekIni}), startPlugin(), frames(2),
          expectBlips({"Camp at (10.5, -20.25, 2)", "Creek at (-6, 4, -1)",
                       "Lookout at (-40, 30, -1)", "Town at (100, 200, 50)"},
                      "blips at start"),
          expectWarpBlips(),
          file(creekIni.path, portalFile("-6", "4", "-1", "-40", "30", "-1", "Ford", "")),
          chord(keyF5),
          expectBlips({" at (-40, 30, -1)", "Camp at (10.5, -20.25, 2)", "Ford at (-6, 4, -1)",
                       "Town at (100, 200, 50)"},
                      "blips after CTRL+F5"),
          expectBlipsReplaced()}},
        // Links planted at the log's names by tools/wine-log-links.sh in the folder it names,
        // each leading to a file outside; the script checks afterwards, as only the host can,
        // that those files are byte for byte as they were and what stands at each name. A
        // symbolic link at Portals.log: Wine opens it as the file it leads to, so the start can
        // neither move nor remove it and runs without a log, touching nothing.
        {"log-at-link",
         {expectFile(L"Portals.log", linkedFileBytes), startPlugin(), frames(2),
          expectMarkers({campFirst, campSecond}, "camp's markers after the start"), stopPlugin(),
          expectFile(L"Portals.log", linkedFileBytes),
          expectMissing(L"Portals.previous.log", "nothing is moved to Portals.previous.log")}},
        // A hard link at Portals.log and a symbolic link at Portals.previous.log: the one moves
        // to the previous log's name, replacing the other as an entry; a fresh log is written.
        {"log-over-links",
         {startPlugin(), frames(2),
          expectMarkers({campFirst, campSecond}, "camp's markers after the start"), stopPlugin(),
          expectLogStarts(), expectFile(L"Portals.previous.log", linkedFileBytes)}},
        {"unload",
         {startPlugin(), frames(3), expect(emu::isScriptRunning, "the script runs"),
          expect([] { return emu::host().unregistrations == 0; }, "nothing unregistered yet"),
          stopPlugin(),
          expect([] { return GetModuleHandleW(L"Portals.asi") == nullptr; },
                 "Portals.asi is unloaded"),
          expect([] { return emu::host().unregistrations == 1; },
                 "DllMain unregisters the script once"),
          expect([] { return emu::host().registeredEntry == nullptr; }, "no script is registered"),
          expect([] { return !emu::isScriptRunning(); }, "the script has stopped"),
          [](Play& play) { play.count = emu::host().calls.size(); }, frames(3),
          [](Play& play) {
              check(emu::host().calls.size() == play.count, "no native is called after the unload");
          }}},
    };
}

// A fresh working folder under %TEMP%, made current.
std::wstring enterWorkFolder(const std::string& scenario) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"portals-" + wideText(scenario) + L"-" +
                                std::to_wstring(GetCurrentProcessId());
    removeTree(folder);
    makeFolder(folder);
    check(SetCurrentDirectoryW(folder.c_str()) != FALSE, "could not enter the work folder");
    return folder;
}

} // namespace

// ==== main ====================================================================================
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string wanted = argc >= 2 ? argv[1] : "";
    // A folder the caller prepared (see tools/wine-planted-link.sh): used as it is, kept.
    const std::string prepared = argc == 3 ? argv[2] : "";
    const std::vector<Scenario> scenarios = makeScenarios();
    const Scenario* scenario = nullptr;
    for (const Scenario& candidate : scenarios) {
        if (wanted == candidate.name) {
            scenario = &candidate;
        }
    }
    if (scenario == nullptr || argc > 3) {
        std::printf("usage: portals_wine_runner SCENARIO [FOLDER]\nscenarios:");
        for (const Scenario& candidate : scenarios) {
            std::printf(" %s", candidate.name);
        }
        std::printf("\n");
        return 2;
    }

    const std::wstring folder = prepared.empty() ? enterWorkFolder(wanted) : wideText(prepared);
    if (!prepared.empty()) {
        check(SetCurrentDirectoryW(folder.c_str()) != FALSE, "could not enter " + prepared);
    }
    const int failedChecks = playScenario(*scenario);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    if (prepared.empty()) {
        removeTree(folder);
    }

    std::printf("%s: %s\n", wanted.c_str(), failedChecks == 0 ? "passed" : "FAILED");
    return failedChecks == 0 ? 0 : 1;
}
