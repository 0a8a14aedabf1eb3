// Plays one scenario of the real plug-in on Windows (under Wine in CI). The emulated game
// host, built as a stand-in ScriptHookRDR2.dll, is linked in and so loaded first; Portals.asi
// is then loaded with LoadLibrary, its DllMain registers the script, and each frame the host
// resumes the script on a fiber of this thread. The plug-in uses the real INI calls, the real
// key-state calls and its own folder listing over FindFirstFileExW. Keys are typed with
// SendInput; the on-screen keyboard, the world and the records are the emulator's, driven
// through the DLL's exported emu:: API (one host, the DLL's).
//
// Usage: portals_wine_runner SCENARIO [FOLDER]. Each run works in a fresh folder under %TEMP%
// (or in FOLDER, prepared by the caller) and exits with 0 when every check held.
//
// Index: checks / keyboard / files / plug-in / scenarios / main

#include "platform/windows_api.h"

#include "emulator.h"
#include "platform/folder_listing.h"
#include "portals/file_format.h"
#include "portals_version.h"
#include "wine/wine_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ==== checks ==================================================================================
int failedChecks = 0;

void check(bool holds, const std::string& what) {
    if (!holds) {
        ++failedChecks;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Bytes outside ASCII as \xHH, for messages.
std::string printable(const std::string& text) {
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(c);
        } else {
            char escaped[8] = {};
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) {
        all.append("\n    \"").append(printable(text)).append("\"");
    }
    return all.empty() ? " (none)" : all;
}

void checkTexts(const std::vector<std::string>& found, const std::vector<std::string>& expected,
                const std::string& what) {
    check(found == expected, what + ": expected" + joined(expected) + "\n  found" + joined(found));
}

struct Spot {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

std::string spotText(Spot spot) {
    char text[96] = {};
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(spot.x),
                  static_cast<double>(spot.y), static_cast<double>(spot.z));
    return text;
}

std::vector<Spot> markerSpots() {
    std::vector<Spot> spots;
    for (const emu::DrawnMarker& marker : emu::host().markers) {
        spots.push_back(Spot{marker.position.x, marker.position.y, marker.position.z});
    }
    return spots;
}

// The markers of this frame, in drawing order, compared exactly.
void checkMarkers(const std::vector<Spot>& expected, const std::string& what) {
    const std::vector<Spot> found = markerSpots();
    bool same = found.size() == expected.size();
    for (std::size_t i = 0; same && i < found.size(); ++i) {
        same = found[i].x == expected[i].x && found[i].y == expected[i].y &&
               found[i].z == expected[i].z;
    }
    std::string list = ": expected";
    for (Spot spot : expected) {
        list.append(" ").append(spotText(spot));
    }
    list.append(", found");
    for (Spot spot : found) {
        list.append(" ").append(spotText(spot));
    }
    check(same, what + list);
}

bool isAt(emu::Handle handle, Spot spot) {
    const emu::Vec3 at = emu::positionOf(handle);
    return at.x == spot.x && at.y == spot.y && at.z == spot.z;
}

bool hasObjective(const std::string& text) {
    const std::vector<std::string> texts = emu::objectiveTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool isDrawn(const std::string& text) {
    for (const emu::DrawnText& drawn : emu::host().texts) {
        if (drawn.text == text) {
            return true;
        }
    }
    return false;
}

// ==== keyboard ================================================================================
// Windows virtual-key codes the plug-in reads.
constexpr WORD keyLeftControl = VK_LCONTROL; // 0xA2
constexpr WORD keyRightControl = VK_RCONTROL;
constexpr WORD keyT = 'T';
constexpr WORD keyY = 'Y';
constexpr WORD keyDelete = VK_DELETE; // 0x2E
constexpr WORD keyF2 = VK_F2;         // 0x71
constexpr WORD keyF5 = VK_F5;         // 0x74
constexpr WORD keyF6 = VK_F6;         // 0x75, the wizard's key in the settings scenario

void pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void sendKey(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (virtualKey == keyRightControl) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    check(SendInput(1, &input, sizeof input) == 1,
          "SendInput of key " + std::to_string(virtualKey));
    pumpMessages();
}

void pressKey(WORD virtualKey) {
    sendKey(virtualKey, true);
}

void releaseKey(WORD virtualKey) {
    sendKey(virtualKey, false);
}

// The key states live on the Wine desktop and outlast a process: start and end with all up.
void releaseAllKeys() {
    for (WORD key : {keyLeftControl, keyRightControl, keyT, keyY, keyDelete, keyF2, keyF5, keyF6}) {
        releaseKey(key);
    }
}

// Frames as the emulated host runs them; it takes in the queued input first (beforeFrame).
using emu::runFrame;
using emu::runFrames;
using emu::runUntil;

// A key pressed for one frame and let go.
void tapKey(WORD virtualKey) {
    pressKey(virtualKey);
    runFrame();
    releaseKey(virtualKey);
}

// ==== files ===================================================================================
std::wstring wideText(std::string_view text) {
    std::wstring wide;
    for (char c : text) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

std::string asciiText(std::wstring_view wide) {
    std::string text;
    for (wchar_t c : wide) {
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return text;
}

bool writeFile(const std::wstring& path, std::string_view bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        check(false, "could not create a scenario file");
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    check(ok != FALSE && written == bytes.size(), "could not write a scenario file");
    return ok != FALSE;
}

// The whole file, or nothing when it cannot be read.
bool readFile(const std::wstring& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) != FALSE && count > 0) {
        bytes.append(buffer, count);
    }
    CloseHandle(file);
    return true;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void makeFolder(const std::wstring& path) {
    check(CreateDirectoryW(path.c_str(), nullptr) != FALSE, "could not create a scenario folder");
}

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
const std::string creekFile = "[portal]\r\nx=-6.000000\r\ny=4.000000\r\nz=-1.000000\r\n"
                              "x2=-40.000000\r\ny2=30.000000\r\nz2=-1.000000\r\n"
                              "title=Creek\r\ntitle2=Lookout\r\n";
constexpr Spot campFirst{10.5f, -20.25f, 2.0f};
constexpr Spot campSecond{100.0f, 200.0f, 50.0f};
constexpr Spot creekFirst{-6.0f, 4.0f, -1.0f};
constexpr Spot creekSecond{-40.0f, 30.0f, -1.0f};

// ==== plug-in =================================================================================
// Texts the player reads, written here by hand so that a wrong text in the plug-in fails.
constexpr const char* missingFolderMessage = "Portals folder is missing. No portals were loaded";
constexpr const char* firstInstruction = "Creating portal: press T to add your current location "
                                         "as the first portal. Press CTRL + Y to cancel";
constexpr const char* secondInstruction = "Creating portal: press T to add your current "
                                          "location as the second portal. Press CTRL + Y to "
                                          "cancel";
// The wizard's pauses are 2500 ms, 150 frames; a whole step fits well within this.
constexpr int stepFrameLimit = 600;

std::wstring runnerFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// A fresh host, then Portals.asi loaded as the hook's loader would: DllMain registers.
HMODULE loadPlugin() {
    emu::resetHost();
    emu::host().beforeFrame = pumpMessages;
    const std::wstring path = runnerFolder() + L"Portals.asi";
    HMODULE plugin = LoadLibraryW(path.c_str());
    check(plugin != nullptr,
          "LoadLibrary of Portals.asi failed: error " + std::to_string(GetLastError()));
    return plugin;
}

void unloadPlugin(HMODULE plugin) {
    if (plugin != nullptr) {
        check(FreeLibrary(plugin) != FALSE, "FreeLibrary of Portals.asi failed");
    }
}

// Left CTRL+T, as a player starts the wizard; the instruction for the first spot shows.
void startWizard() {
    pressKey(keyLeftControl);
    pressKey(keyT);
    runFrame();
    check(isDrawn(firstInstruction), "left CTRL+T shows the first spot's instruction");
    releaseKey(keyT);
    releaseKey(keyLeftControl);
    runFrames(2);
}

// Marks a spot with T and answers the title (and after it the file name, when given);
// returns once `saved` has been shown.
// With `replace` the file name is taken: it is typed twice, as the wizard asks to replace it.
void markSpot(const std::string& title, const std::string& saved, const std::string& fileName = "",
              bool replace = false) {
    emu::queueTypedText(title, 3);
    if (!fileName.empty()) {
        emu::queueTypedText(fileName, 3);
    }
    if (replace) {
        emu::queueTypedText(fileName, 3);
    }
    tapKey(keyT);
    check(runUntil([&] { return hasObjective(saved); }, (replace ? 2 : 1) * stepFrameLimit),
          "the wizard reaches \"" + saved + "\"");
}

// Runs frames until the wizard asks for the second spot.
void awaitSecondSpot() {
    check(runUntil([] { return isDrawn(secondInstruction); }, stepFrameLimit),
          "the second spot's instruction shows");
}

// Runs frames until the arrival behind the screen fade has faded the screen in again.
void awaitArrival() {
    check(runUntil([] { return emu::host().loading.fadeIns > 0; }, stepFrameLimit),
          "the arrival ends with the screen faded in");
}

// ==== scenarios ===============================================================================
void missingFolder() {
    HMODULE plugin = loadPlugin();
    check(emu::host().registrations == 1, "DllMain registers the script once");
    check(emu::host().registeredModule == reinterpret_cast<HINSTANCE__*>(plugin),
          "the script is registered with the plug-in's own module handle");
    runFrames(3);
    checkTexts(emu::objectiveTexts(), {missingFolderMessage}, "messages at start-up");
    check(emu::host().prompt.registered, "start-up goes on to register the prompt");
    check(emu::isScriptRunning(), "the script keeps running");
    check(emu::host().markers.empty(), "no markers without portals");
    check(!exists(L"Portals"), "the folder is not created");
    unloadPlugin(plugin);
}

void exampleFolder() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    writeFile(L"Portals\\creek.ini", creekFile);
    writeFile(L"Portals\\readme.txt", "not a portal\r\n");
    // The loader keeps the listing's order, whatever it is: take it from Windows itself.
    std::vector<Spot> expected;
    for (const WIN32_FIND_DATAW& entry : listWide(L"Portals")) {
        const std::wstring_view name = entry.cFileName;
        if (name == L"camp.ini") {
            expected.insert(expected.end(), {campFirst, campSecond});
        } else if (name == L"creek.ini") {
            expected.insert(expected.end(), {creekFirst, creekSecond});
        }
    }
    check(expected.size() == 4, "Windows lists both portal files");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkTexts(emu::objectiveTexts(), {}, "messages at start-up");
    checkMarkers(expected, "markers of both portals, in listing order");
    unloadPlugin(plugin);
}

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

bool isCodePage1252() {
    check(GetACP() == 1252, "the ANSI code page is 1252 (run with LC_ALL=C.UTF-8), found " +
                                std::to_string(GetACP()));
    return GetACP() == 1252;
}

void nonAsciiNames() {
    if (!isCodePage1252()) {
        return;
    }
    makeFolder(L"Portals");
    writeFile(latinName, portalFile("1", "2", "3", "4", "5", "6", "Caf\xe9", "B"));
    writeFile(chineseName, portalFile("7", "8", "9", "10", "11", "12", "C", "D"));
    const std::string chineseArrives = expectedFallbackName(chineseName);
    std::printf("the name outside the code page arrives as \"%s\"\n", chineseArrives.c_str());

    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkTexts(emu::objectiveTexts(), {}, "messages at start-up");
    // A short name is read by that name; "?" is no portal name.
    std::vector<Spot> expected;
    const bool chineseLoads = chineseArrives != "?";
    for (const WIN32_FIND_DATAW& entry : listWide(L"Portals")) {
        if (std::wstring(L"Portals\\") + entry.cFileName == latinName) {
            expected.insert(expected.end(), {Spot{1, 2, 3}, Spot{4, 5, 6}});
        } else if (chineseLoads) {
            expected.insert(expected.end(), {Spot{7, 8, 9}, Spot{10, 11, 12}});
        }
    }
    checkMarkers(expected, "markers of the files read by their 8-bit names");
    // The title came through the ANSI INI call byte for byte: stand at the start to see it.
    emu::placeEntity(emu::host().playerPed, emu::Vec3{1, 2, 3});
    runFrame();
    check(isDrawn("Caf\xe9"), "the title \"Caf\\xe9\" is drawn in code page 1252");
    unloadPlugin(plugin);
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

void folderListing() {
    if (!isCodePage1252()) {
        return;
    }
    checkTexts(listNames("Portals/"), {"<no listing>"}, "a missing folder");
    writeFile(L"Portals", "a file, not a folder");
    checkTexts(listNames("Portals/"), {"<no listing>"}, "a file in place of the folder");
    DeleteFileW(L"Portals");

    makeFolder(L"Portals");
    makeFolder(L"Portals\\old.ini");
    writeFile(L"Portals\\plain.ini", "");
    writeFile(latinName, "");
    writeFile(chineseName, "");
    writeFile(bestFitName, "");
    // Every entry, dots included, in the order Windows lists them, named by the rule for names.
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
}

void numbers() {
    // The plug-in's own conversion, called directly: what atof reads, the same on every runtime.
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

    // The same through the plug-in: an end with "nan" or "inf" has no marker; hexadecimal
    // reads as a number, where the C runtime's atof would read 0.
    makeFolder(L"Portals");
    writeFile(L"Portals\\odd.ini",
              portalFile("0x1p4", "-0x1.8p1", "1e1", "nan", "2", "3", "A", "B"));
    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkMarkers({Spot{16.0f, -3.0f, 10.0f}}, "the finite end of odd.ini only");
    unloadPlugin(plugin);

    DeleteFileW(L"Portals\\odd.ini");
    writeFile(L"Portals\\far.ini", portalFile("inf", "0", "0", "5", "6", "7", "A", "B"));
    plugin = loadPlugin();
    runFrames(2);
    checkMarkers({Spot{5.0f, 6.0f, 7.0f}}, "the finite end of far.ini only");
    unloadPlugin(plugin);
}

void teleportVehicle() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{14.0f, -20.25f, 2.0f});
    emu::boardVehicle(player, wagon);
    emu::leaveVehicle(player);
    emu::placeEntity(player, emu::Vec3{campFirst.x, campFirst.y, campFirst.z});
    runFrame();
    check(emu::host().prompt.visible, "the prompt shows at the first end");
    emu::pressPromptControl();
    runFrame();
    awaitArrival();
    check(isAt(player, campSecond), "the player is at the other end");
    check(isAt(wagon, Spot{103.0f, 200.0f, 50.0f}), "the wagon stands 3.0 beside the other end");
    check(emu::host().teleports == 2, "two entities moved");
    unloadPlugin(plugin);
}

const std::string wizardMessages[] = {
    "Set a title for the starting portal", "Saved coords for the first portal",
    "Set a title for the destination portal", "Saved coords for the second portal",
    "Set a file name for your portals"};

void wizard() {
    makeFolder(L"Portals");
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    emu::placeEntity(player, emu::Vec3{10.5f, -20.25f, 3.0f});
    runFrames(2);
    checkTexts(emu::objectiveTexts(), {}, "messages at start-up");

    startWizard();
    markSpot("Camp", "Saved coords for the first portal");
    emu::placeEntity(player, emu::Vec3{100.0f, 200.0f, 51.0f});
    awaitSecondSpot();
    markSpot("Town", "Portals saved to: .\\Portals/camp-town.ini", "camp-town");

    std::vector<std::string> expected(std::begin(wizardMessages), std::end(wizardMessages));
    expected.emplace_back("Portals saved to: .\\Portals/camp-town.ini");
    checkTexts(emu::objectiveTexts(), expected, "the wizard's messages");
    std::string bytes;
    check(readFile(L"Portals\\camp-town.ini", bytes), "the portal file exists");
    check(bytes == campFile, "the file's bytes: found\n" + bytes);
    runFrame();
    checkMarkers({campFirst, campSecond}, "the reloaded portal's markers");
    unloadPlugin(plugin);
}

void wizardCancel() {
    makeFolder(L"Portals");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    // Right CTRL does not count.
    pressKey(keyRightControl);
    tapKey(keyT);
    runFrame();
    releaseKey(keyRightControl);
    check(!isDrawn(firstInstruction), "right CTRL+T does not start the wizard");

    startWizard();
    pressKey(keyLeftControl);
    tapKey(keyY);
    releaseKey(keyLeftControl);
    runFrames(2);
    checkTexts(emu::objectiveTexts(), {"Portal creation cancelled"}, "messages after the cancel");
    check(!isDrawn(firstInstruction), "the wizard has ended");
    check(listWide(L"Portals").empty(), "nothing is saved");
    unloadPlugin(plugin);
}

void saveMissingFolder() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    runFrames(2);
    checkMarkers({campFirst, campSecond}, "markers before the wizard");

    startWizard();
    // The folder goes while the wizard runs; the save makes it again, just that one folder.
    removeTree(L"Portals");
    emu::placeEntity(player, emu::Vec3{-6.0f, 4.0f, 0.0f});
    markSpot("Creek", "Saved coords for the first portal");
    emu::placeEntity(player, emu::Vec3{-40.0f, 30.0f, 0.0f});
    awaitSecondSpot();
    markSpot("Lookout", "Portals saved to: .\\Portals/creek.ini", "creek");

    std::vector<std::string> expected(std::begin(wizardMessages), std::end(wizardMessages));
    expected.emplace_back("Portals saved to: .\\Portals/creek.ini");
    checkTexts(emu::objectiveTexts(), expected, "the wizard's messages");
    std::string bytes;
    check(readFile(L"Portals\\creek.ini", bytes) && bytes == creekFile,
          "the folder is made again and holds the new file: found\n" + bytes);
    check(listWide(L"Portals").size() == 1, "only the new file is in the folder");
    runFrame();
    checkMarkers({creekFirst, creekSecond}, "the reloaded portal's markers");
    unloadPlugin(plugin);
}

// The player rides on after each T press; the spots stay where T was pressed.
void wizardSpotAtPress() {
    makeFolder(L"Portals");
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    emu::placeEntity(player, emu::Vec3{10.5f, -20.25f, 3.0f});
    runFrames(2);
    startWizard();
    emu::queueTypedText("Camp", 3);
    tapKey(keyT);
    emu::placeEntity(player, emu::Vec3{300.0f, 300.0f, 9.0f});
    awaitSecondSpot();
    emu::placeEntity(player, emu::Vec3{100.0f, 200.0f, 51.0f});
    emu::queueTypedText("Town", 3);
    emu::queueTypedText("camp", 3);
    tapKey(keyT);
    emu::placeEntity(player, emu::Vec3{-300.0f, -300.0f, 9.0f});
    check(runUntil([] { return hasObjective("Portals saved to: .\\Portals/camp.ini"); },
                   3 * stepFrameLimit),
          "the wizard saves");
    std::string bytes;
    check(readFile(L"Portals\\camp.ini", bytes) && bytes == campFile,
          "the spots where T was pressed: found\n" + bytes);
    unloadPlugin(plugin);
}

// The wizard up to the file name's keyboard, the answers queued: the first, then the later.
void runWizardWithNames(const std::vector<std::string>& names, bool cancelFirst) {
    const emu::Handle player = emu::host().playerPed;
    emu::placeEntity(player, emu::Vec3{10.5f, -20.25f, 3.0f});
    startWizard();
    markSpot("Camp", "Saved coords for the first portal");
    emu::placeEntity(player, emu::Vec3{100.0f, 200.0f, 51.0f});
    awaitSecondSpot();
    emu::queueTypedText("Town", 3);
    if (cancelFirst) {
        emu::queueCancelledInput(3);
    }
    for (const std::string& name : names) {
        emu::queueTypedText(name, 3);
    }
    tapKey(keyT);
}

void wizardEmptyName() {
    makeFolder(L"Portals");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    runWizardWithNames({}, true);
    const std::string invalid = "Invalid input. Portal creation cancelled";
    check(runUntil([&] { return hasObjective(invalid); }, 3 * stepFrameLimit),
          "a cancelled file name cancels");
    std::vector<std::string> expected(std::begin(wizardMessages), std::end(wizardMessages));
    expected.emplace_back("Cancelled input.");
    expected.emplace_back(invalid);
    runFrames(5);
    checkTexts(emu::objectiveTexts(), expected, "the wizard's messages");
    check(listWide(L"Portals").empty(), "nothing is written, not even .ini");
    unloadPlugin(plugin);
}

void wizardTakenName() {
    makeFolder(L"Portals");
    const std::string oldCamp = portalFile("1", "2", "3", "4", "5", "6", "Old", "Older");
    writeFile(L"Portals\\camp.ini", oldCamp);
    HMODULE plugin = loadPlugin();
    runFrames(2);
    // Taken, then a new name that is taken too, then that name again in other letters.
    writeFile(L"Portals\\mill.ini", oldCamp);
    runWizardWithNames({"camp", "mill", "MILL"}, false);
    const std::string saved = "Portals saved to: .\\Portals/mill.ini";
    check(runUntil([&] { return hasObjective(saved); }, 4 * stepFrameLimit), "the wizard saves");
    std::vector<std::string> expected(std::begin(wizardMessages), std::end(wizardMessages));
    expected.emplace_back("A portal file named camp.ini already exists. Type the same name "
                          "again to replace it, or a new name");
    expected.emplace_back("A portal file named mill.ini already exists. Type the same name "
                          "again to replace it, or a new name");
    expected.emplace_back(saved);
    checkTexts(emu::objectiveTexts(), expected, "the wizard's messages");
    std::string bytes;
    check(readFile(L"Portals\\camp.ini", bytes) && bytes == oldCamp, "camp.ini is untouched");
    check(readFile(L"Portals\\mill.ini", bytes) && bytes == campFile,
          "mill.ini is replaced: found\n" + bytes);
    check(listWide(L"Portals").size() == 2, "no other file is made");
    unloadPlugin(plugin);
}

// Seated in the last wagon with the last horse near: both come along.
void teleportSeatedWithHorse() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{campFirst.x, campFirst.y, campFirst.z});
    emu::boardVehicle(player, wagon);
    const emu::Handle horse = emu::addMount(emu::Vec3{campFirst.x, campFirst.y + 10.0f, 2.0f});
    emu::setLastMount(player, horse);
    runFrame();
    check(emu::host().prompt.visible, "the prompt shows at the first end");
    emu::pressPromptControl();
    runFrame();
    awaitArrival();
    check(isAt(wagon, campSecond), "the wagon carries the player to the other end");
    check(isAt(player, campSecond), "the player is at the other end");
    check(isAt(horse, Spot{103.0f, 200.0f, 50.0f}), "the horse stands 3.0 beside the other end");
    check(emu::host().teleports == 3, "three moves: wagon, horse, wagon with the player");
    unloadPlugin(plugin);
}

// ---- the arrival behind the screen fade --------------------------------------------------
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
// after 100; nobody moves until both are there, and the screen comes back at the end.
void arrivalSlowLoad() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    HMODULE plugin = loadPlugin();
    emu::WorldLoading& loading = emu::host().loading;
    loading.fadeOutFrames = 30;
    loading.sceneFrames = 90;
    loading.collisionFrames = 100;
    loading.aroundEntityFrames = 10;
    const emu::Handle player = emu::host().playerPed;
    emu::placeEntity(player, emu::Vec3{campFirst.x, campFirst.y, campFirst.z});
    runFrame();
    check(emu::host().prompt.visible, "the prompt shows at the first end");
    emu::pressPromptControl();
    runFrame();
    check(fadeCalls() == "o", "the completion fades the screen out");
    check(!emu::host().prompt.visible, "the prompt is off while the screen is dark");
    runFrames(30);
    check(loading.sceneLoading, "the world at the other end is loading");
    const emu::Vec3 centre = loading.sceneCentre;
    check(centre.x == campSecond.x && centre.y == campSecond.y && centre.z == campSecond.z,
          "the world loads around the other end");
    runFrames(99);
    check(isAt(player, campFirst), "nobody moves while the collision is still loading");
    runFrame();
    check(isAt(player, campSecond), "the player moves once the world is there");
    check(loading.scenesStopped == 1 && loading.sceneLoadedAtStop, "the loaded scene is stopped");
    check(fadeCalls() == "o", "the screen stays dark until the ground settles");
    awaitArrival();
    check(fadeCalls() == "oi", "the last fade is the fade in");
    check(emu::isScreenClear(), "the screen is clear again");
    check(emu::callsOf(hashLoadSceneStop).size() == 1, "one load scene stopped");
    check(emu::host().teleports == 1, "one move: the player");
    unloadPlugin(plugin);
}

// ---- saves in one step: the real INI service and MoveFileExA ----------------------------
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
                                "title=Camp\r\ntitle2=Town\r\n";

// The hand-kept file after the same save.
const std::string handKeptSavedAtOrigin =
    "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\nx=0.000000\r\ntitle=Camp\r\n"
    "colour=red\r\ny=0.000000\r\nz=-1.000000\r\nx2=0.000000\r\ny2=0.000000\r\n"
    "z2=-1.000000\r\ntitle2=Town\r\n";

std::vector<std::string> portalsFolderNames() {
    std::vector<std::string> names;
    for (const WIN32_FIND_DATAW& entry : listWide(L"Portals")) {
        names.push_back(asciiText(entry.cFileName));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool saveCampToTown(const char* path) {
    return writePortalFile(path, {10.5f, -20.25f, 2.0f}, {100.0f, 200.0f, 50.0f}, "Camp", "Town");
}

// The plug-in's save called directly over Windows' own services: an existing file is edited
// in a copy and replaced; when the replace is refused (a read-only file, a file held open
// without delete sharing, a folder) the old file stays byte for byte and no copy is left.
void saveInOneStep() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", handKeptFile);
    check(saveCampToTown(".\\Portals/camp.ini"), "the save of an existing file succeeds");
    std::string bytes;
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == handKeptSaved, "every other section and key is kept: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left after a save");

    writeFile(L"Portals\\camp.ini", handKeptFile);
    SetFileAttributesW(L"Portals\\camp.ini", FILE_ATTRIBUTE_READONLY);
    check(!saveCampToTown(".\\Portals/camp.ini"), "a read-only file is not replaced");
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == handKeptFile, "the read-only file is unchanged: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left after a refused replace");
    SetFileAttributesW(L"Portals\\camp.ini", FILE_ATTRIBUTE_NORMAL);

    // Held open by another program that lets others read it but not delete or rename it.
    HANDLE held = CreateFileW(L"Portals\\camp.ini", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "the file can be held open");
    check(!saveCampToTown(".\\Portals/camp.ini"), "a file held open is not replaced");
    CloseHandle(held);
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == handKeptFile, "the file held open is unchanged: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left after a held file");

    makeFolder(L"Portals\\folder.ini");
    check(!saveCampToTown(".\\Portals/folder.ini"), "a folder is not replaced");
    check((GetFileAttributesW(L"Portals\\folder.ini") & FILE_ATTRIBUTE_DIRECTORY) != 0,
          "the folder stays");
    checkTexts(portalsFolderNames(), {"camp.ini", "folder.ini"}, "no copy is left after a folder");

    check(writePortalValue(".\\Portals/camp.ini", "title", "New"), "one value is written");
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\nx=1.000000\r\n"
                   "title=New\r\ncolour=red\r\n",
          "one value changed: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini", "folder.ini"}, "no copy is left after a value");
}

// A link planted under the file's name and pointing out of the folder, made by
// tools/wine-planted-link.sh in the folder it names (Wine makes no links of its own, but
// follows the host's as files): the wizard's save replaces the link with a file of its own.
// The script checks afterwards that the link is gone and the file outside unchanged.
void saveOverLink() {
    std::string bytes;
    check(readFile(L"Portals\\camp.ini", bytes) && bytes == handKeptFile,
          "Portals\\camp.ini leads to the file outside (run by tools/wine-planted-link.sh)");

    HMODULE plugin = loadPlugin();
    runFrames(2);
    startWizard();
    markSpot("Camp", "Saved coords for the first portal");
    awaitSecondSpot();
    markSpot("Town", "Portals saved to: .\\Portals/camp.ini", "camp", true);
    unloadPlugin(plugin);

    readFile(L"outside\\victim.ini", bytes);
    check(bytes == handKeptFile, "the file outside is unchanged: found\n" + bytes);
    // Windows marks a link as a reparse point and the save starts from an empty file; Wine
    // shows the host's link as the file it leads to, so the save starts from a copy of that.
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == newCampFile || bytes == handKeptSavedAtOrigin,
          "the portal file holds the new portal: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left");
}

// The wizard saving over a file that Windows refuses to replace (held open by another
// program that does not share deleting): the player is told, the file is byte for byte as
// it was, no copy is left, and the reload loads it as it was.
void saveRefused() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", handKeptFile);
    HANDLE held = CreateFileW(L"Portals\\camp.ini", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "the file can be held open");
    HMODULE plugin = loadPlugin();
    runFrames(2);

    startWizard();
    markSpot("Camp", "Saved coords for the first portal");
    awaitSecondSpot();
    markSpot("Town", "Could not save portals to: .\\Portals/camp.ini", "camp", true);

    std::vector<std::string> expected(std::begin(wizardMessages), std::end(wizardMessages));
    expected.emplace_back("A portal file named camp.ini already exists. Type the same name "
                          "again to replace it, or a new name");
    expected.emplace_back("Could not save portals to: .\\Portals/camp.ini");
    checkTexts(emu::objectiveTexts(), expected, "the wizard's messages");
    std::string bytes;
    readFile(L"Portals\\camp.ini", bytes);
    check(bytes == handKeptFile, "the file is unchanged: found\n" + bytes);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left");
    runFrame();
    checkMarkers({Spot{1.0f, 0.0f, 0.0f}, Spot{0.0f, 0.0f, 0.0f}},
                 "the reload loads the file as it was");
    unloadPlugin(plugin);
    CloseHandle(held);
}

// Run by tools/wine-full-disk.sh in a full 16 KB disk holding Portals/camp.ini: the save
// cannot be made, the player is told, and no copy is left (the script compares the file).
void saveFullDisk() {
    HMODULE plugin = loadPlugin();
    runFrames(2);
    startWizard();
    markSpot("Camp", "Saved coords for the first portal");
    awaitSecondSpot();
    markSpot("Town", "Could not save portals to: .\\Portals/camp.ini", "camp", true);
    unloadPlugin(plugin);
    checkTexts(portalsFolderNames(), {"camp.ini"}, "no copy is left");
}

// Left CTRL with `key`, both down for one frame and let go together, as a quick player does.
void pressChord(WORD key) {
    pressKey(keyLeftControl);
    pressKey(key);
    runFrame();
    releaseKey(key);
    releaseKey(keyLeftControl);
    runFrame();
}

bool fileHolds(const std::wstring& path, const std::string& expected) {
    std::string bytes;
    const bool same = readFile(path, bytes) && bytes == expected;
    check(same, "the bytes of " + asciiText(path) + ": found\n" + printable(bytes) +
                    "\n  expected\n" + printable(expected));
    return same;
}

// The player standing on a portal end (a character's position is 1.0 above its feet), one
// frame run there.
void standOn(const Spot& end) {
    emu::placeEntity(emu::host().playerPed, emu::Vec3{end.x, end.y, end.z + 1.0f});
    runFrame();
}

void portalActions() {
    if (!isCodePage1252()) {
        return;
    }
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    writeFile(L"Portals\\creek.ini", creekFile);
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    runFrames(2);

    // Delete: the first press asks, the second moves the file into Portals\deleted.
    standOn(campFirst);
    pressChord(keyDelete);
    checkTexts(emu::objectiveTexts(), {"Press CTRL + Delete again to delete Camp - Town"},
               "messages after the first CTRL+Delete");
    fileHolds(L"Portals\\camp.ini", campFile);
    pressChord(keyDelete);
    checkTexts(emu::objectiveTexts(),
               {"Press CTRL + Delete again to delete Camp - Town",
                "Portal deleted. Its file is kept in Portals\\deleted"},
               "messages after the second CTRL+Delete");
    check(!exists(L"Portals\\camp.ini"), "camp.ini has left the folder");
    fileHolds(L"Portals\\deleted\\camp.ini", campFile);
    runFrame();
    checkMarkers({creekFirst, creekSecond}, "markers after the delete");

    // Rename: the keyboard opens on the current title; titles the INI service would trim or
    // unquote, and bytes outside ASCII, are written so that they read back exactly.
    struct Rename {
        std::string typed;
        std::string line; // the title line written
    };
    const Rename renames[] = {
        {"Fort", "title=Fort"},
        {"\"Quoted\"", "title=\"\"Quoted\"\""},
        {" padded ", "title=\" padded \""},
        {"a;b=c 'd'", "title=a;b=c 'd'"},
        {"Caf\xe9 \xc3\xa9", "title=Caf\xe9 \xc3\xa9"},
        {std::string(64, 'x'), "title=" + std::string(64, 'x')},
    };
    standOn(creekFirst);
    std::string current = "Creek";
    for (const Rename& rename : renames) {
        emu::host().objectives.clear();
        emu::queueTypedText(rename.typed, 2);
        pressChord(keyF2);
        check(runUntil([] { return !emu::objectiveTexts().empty(); }, stepFrameLimit),
              "the rename ends with a message");
        check(emu::host().keyboard.defaultText == current,
              "the keyboard opens on \"" + printable(current) + "\", found \"" +
                  printable(emu::host().keyboard.defaultText) + "\"");
        checkTexts(emu::objectiveTexts(), {"Portal renamed: " + rename.typed},
                   "messages after renaming to \"" + printable(rename.typed) + "\"");
        fileHolds(L"Portals\\creek.ini", "[portal]\r\nx=-6.000000\r\ny=4.000000\r\nz=-1.000000\r\n"
                                         "x2=-40.000000\r\ny2=30.000000\r\nz2=-1.000000\r\n" +
                                             rename.line + "\r\ntitle2=Lookout\r\n");
        runFrame();
        check(isDrawn(rename.typed), "the new title \"" + printable(rename.typed) + "\" shows");
        current = rename.typed;
    }

    // A read-only file is not renamed.
    const std::string before = [] {
        std::string bytes;
        readFile(L"Portals\\creek.ini", bytes);
        return bytes;
    }();
    SetFileAttributesW(L"Portals\\creek.ini", FILE_ATTRIBUTE_READONLY);
    emu::host().objectives.clear();
    emu::queueTypedText("Never", 2);
    pressChord(keyF2);
    check(runUntil([] { return !emu::objectiveTexts().empty(); }, stepFrameLimit),
          "the read-only rename ends with a message");
    checkTexts(emu::objectiveTexts(), {"Could not rename portal: .\\Portals/creek.ini"},
               "messages after renaming a read-only file");
    fileHolds(L"Portals\\creek.ini", before);
    SetFileAttributesW(L"Portals\\creek.ini", FILE_ATTRIBUTE_NORMAL);

    // Reload after a hand edit, anywhere.
    emu::placeEntity(player, emu::Vec3{500.0f, 500.0f, 0.0f});
    writeFile(L"Portals\\creek.ini", creekFile);
    writeFile(L"Portals\\camp2.ini", campFile);
    emu::host().objectives.clear();
    pressChord(keyF5);
    checkTexts(emu::objectiveTexts(), {"Portals loaded: 2"}, "messages after CTRL+F5");
    standOn(creekFirst);
    check(isDrawn("Creek"), "the hand-edited title shows after the reload");
    fileHolds(L"Portals\\deleted\\camp.ini", campFile);
    unloadPlugin(plugin);
}

// ---- Portals.ini and Portals.log ----------------------------------------------------------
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

// Portals.ini beside the game makes F6 the wizard's key: left CTRL+F6 starts it, F6 would
// mark the spot, left CTRL+Y still cancels, and left CTRL+T does nothing. Portals.log holds
// the start, the settings read and the load.
void settingsAndLog() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    writeFile(L"Portals.ini", "; the wizard on F6\r\n[keys]\r\ncreate = F6\r\n");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    pressKey(keyLeftControl);
    pressKey(keyT);
    runFrames(2);
    releaseKey(keyT);
    releaseKey(keyLeftControl);
    runFrame();
    check(!isDrawn(firstInstruction), "left CTRL+T no longer starts the wizard");

    const std::string reboundInstruction = "Creating portal: press F6 to add your current "
                                           "location as the first portal. Press CTRL + Y to "
                                           "cancel";
    pressKey(keyLeftControl);
    pressKey(keyF6);
    runFrame();
    check(isDrawn(reboundInstruction), "left CTRL+F6 starts the wizard, naming F6");
    releaseKey(keyF6);
    runFrame();
    pressKey(keyY);
    runFrame();
    releaseKey(keyY);
    releaseKey(keyLeftControl);
    runFrame();
    checkTexts(emu::objectiveTexts(), {"Portal creation cancelled"}, "messages after the cancel");
    unloadPlugin(plugin);

    std::string bytes;
    check(readFile(L"Portals.log", bytes), "Portals.log is written beside the plug-in");
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    checkTexts(maskedLogLines(bytes),
               {std::string("hh:mm:ss Portals ") + portalsVersion + " started",
                std::string("hh:mm:ss Game folder: ") + folder,
                "hh:mm:ss Settings: .\\Portals.ini read",
                "hh:mm:ss Setting create = F6 (default T)",
                "hh:mm:ss Loaded 1 portal from 1 file in .\\Portals/"},
               "Portals.log");
}

// ---- Reloads after hand edits --------------------------------------------------------------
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

bool isMarkerAt(Spot spot) {
    const std::vector<Spot> spots = markerSpots();
    return std::any_of(spots.begin(), spots.end(), [&](Spot found) {
        return found.x == spot.x && found.y == spot.y && found.z == spot.z;
    });
}

// camp.ini's bytes, the same size, another first end and title.
const std::string fortSameSizeFile = "[portal]\r\nx=77.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                                     "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                                     "title=Fort\r\ntitle2=Town\r\n";
// Another size.
const std::string fortLongerFile = "[portal]\r\nx=77.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                                   "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                                   "title=Fortress\r\ntitle2=Town\r\n";
constexpr Spot fortFirst{77.5f, -20.25f, 2.0f};

struct HandEdit {
    const char* name;
    const std::string* bytes;
    int hoursLater; // the new write time; 0 keeps camp.ini's own
    WORD reloadKey; // F2: the reload after a rename of creek.ini; F5: the reload key
    bool seen;
};

const HandEdit handEdits[] = {
    {"the same size, a new time", &fortSameSizeFile, 1, keyF2, true},
    {"another size, the same time", &fortLongerFile, 0, keyF2, true},
    {"the same size and time: the reload after a rename keeps what it read", &fortSameSizeFile, 0,
     keyF2, false},
    {"the same size and time: the reload key reads it", &fortSameSizeFile, 0, keyF5, true},
};

void playHandEdit(const HandEdit& edit) {
    removeTree(L"Portals");
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    writeFile(L"Portals\\creek.ini", creekFile);
    // Made long ago, as a player's portals are.
    const FILETIME made = hoursAfter(writeTimeOf(L"Portals\\camp.ini"), -48);
    setWriteTime(L"Portals\\camp.ini", made);
    setWriteTime(L"Portals\\creek.ini", made);
    HMODULE plugin = loadPlugin();
    const emu::Handle player = emu::host().playerPed;
    runFrames(2);
    check(isMarkerAt(campFirst), std::string(edit.name) + ": camp.ini loaded at start-up");

    writeFile(L"Portals\\camp.ini", *edit.bytes);
    setWriteTime(L"Portals\\camp.ini", hoursAfter(made, edit.hoursLater));
    emu::host().objectives.clear();
    if (edit.reloadKey == keyF2) {
        standOn(creekFirst);
        emu::queueTypedText("Ford", 2);
        pressChord(keyF2);
        check(runUntil([] { return !emu::objectiveTexts().empty(); }, stepFrameLimit),
              std::string(edit.name) + ": the rename ends with a message");
        checkTexts(emu::objectiveTexts(), {"Portal renamed: Ford"}, edit.name);
    } else {
        pressChord(keyF5);
        checkTexts(emu::objectiveTexts(), {"Portals loaded: 2"}, edit.name);
    }
    emu::placeEntity(player, emu::Vec3{500.0f, 500.0f, 0.0f});
    runFrame();
    check(isMarkerAt(edit.seen ? fortFirst : campFirst) &&
              !isMarkerAt(edit.seen ? campFirst : fortFirst),
          std::string(edit.name) + (edit.seen ? ": the new end is drawn" : ": the old end stays"));
    unloadPlugin(plugin);
}

void reloadAfterHandEdits() {
    for (const HandEdit& edit : handEdits) {
        playHandEdit(edit);
    }
}

// A portal whose name the code page cannot hold is listed, and so deleted, by its short
// name: the file goes into Portals\deleted under its real (long) name, and a second one of
// that name gets a number.
void deleteShortName() {
    if (!isCodePage1252()) {
        return;
    }
    makeFolder(L"Portals");
    makeFolder(L"Portals\\deleted");
    writeFile(chineseName, campFile);
    writeFile(L"Portals\\deleted\\\u4e2d\u6587.ini", "older");
    const std::string listed = expectedFallbackName(chineseName);
    check(listed != "?", "Windows gives the long name a short one");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    standOn(campFirst);
    pressChord(keyDelete);
    pressChord(keyDelete);
    checkTexts(emu::objectiveTexts(),
               {"Press CTRL + Delete again to delete Camp - Town",
                "Portal deleted. Its file is kept in Portals\\deleted"},
               "messages after the two presses");
    check(!exists(chineseName), "the file has left the folder");
    fileHolds(L"Portals\\deleted\\\u4e2d\u6587 (2).ini", campFile);
    fileHolds(L"Portals\\deleted\\\u4e2d\u6587.ini", "older");
    std::vector<std::wstring> names;
    for (const WIN32_FIND_DATAW& entry : listWide(L"Portals\\deleted")) {
        names.emplace_back(entry.cFileName);
    }
    check(names.size() == 2, "no file under its short name in Portals\\deleted, found " +
                                 std::to_string(names.size()) + " entries");
    unloadPlugin(plugin);
}

// ---- map blips ----------------------------------------------------------------------------
// The blip style the game's scripts use with a sprite of their own, and blip_ambient_warp.
constexpr std::uint32_t blipStyleCustomSprite = 0x63351D54;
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

// The warp blips made at start, then all of them replaced by the reload key.
void mapBlips() {
    makeFolder(L"Portals");
    writeFile(L"Portals\\camp.ini", campFile);
    writeFile(L"Portals\\creek.ini", creekFile);
    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkTexts(liveBlips(),
               {"Camp at (10.5, -20.25, 2)", "Creek at (-6, 4, -1)", "Lookout at (-40, 30, -1)",
                "Town at (100, 200, 50)"},
               "blips at start");
    for (const emu::MapBlip& blip : emu::host().blips) {
        check(blip.style == blipStyleCustomSprite && blip.sprite == blipSpriteWarp,
              "each blip has the custom-sprite style and the warp sprite");
    }
    const std::size_t madeAtStart = emu::host().blips.size();

    writeFile(L"Portals\\creek.ini", portalFile("-6", "4", "-1", "-40", "30", "-1", "Ford", ""));
    pressChord(keyF5);
    checkTexts(liveBlips(),
               {" at (-40, 30, -1)", "Camp at (10.5, -20.25, 2)", "Ford at (-6, 4, -1)",
                "Town at (100, 200, 50)"},
               "blips after CTRL+F5");
    check(emu::host().blips.size() == madeAtStart + 4, "CTRL+F5 makes four new blips");
    for (std::size_t i = 0; i < madeAtStart; ++i) {
        check(!emu::host().blips[i].alive, "every blip made at start is removed by CTRL+F5");
    }
    for (const emu::MapBlip& blip : emu::host().blips) {
        check(blip.named == !blip.name.empty(), "only a blip with a title is named");
    }
    check(emu::host().fault.empty(), "no fault of the emulated game: " + emu::host().fault);
    unloadPlugin(plugin);
}

void unload() {
    HMODULE plugin = loadPlugin();
    runFrames(3);
    check(emu::isScriptRunning(), "the script runs");
    check(emu::host().unregistrations == 0, "nothing unregistered yet");
    unloadPlugin(plugin);
    check(GetModuleHandleW(L"Portals.asi") == nullptr, "Portals.asi is unloaded");
    check(emu::host().unregistrations == 1, "DllMain unregisters the script once");
    check(emu::host().registeredEntry == nullptr, "no script is registered");
    check(!emu::isScriptRunning(), "the script has stopped");
    const std::size_t calls = emu::host().calls.size();
    runFrames(3);
    check(emu::host().calls.size() == calls, "no native is called after the unload");
}

// Links planted at the log's names by tools/wine-log-links.sh in the folder it names, each
// leading to a file outside; the script checks afterwards, as only the host can, that those
// files are byte for byte as they were and what stands at each name. The player's own file,
// as the script writes it:
constexpr const char* linkedFileBytes = "the player's own file\r\n";

// A symbolic link at Portals.log: Wine opens it as the file it leads to, so the start can
// neither move nor remove it and runs without a log, touching nothing; the portals load.
void logAtLink() {
    std::string bytes;
    check(readFile(L"Portals.log", bytes) && bytes == linkedFileBytes,
          "Portals.log leads to the file outside (run by tools/wine-log-links.sh)");
    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkMarkers({campFirst, campSecond}, "camp's markers after the start");
    unloadPlugin(plugin);
    check(readFile(L"Portals.log", bytes) && bytes == linkedFileBytes,
          "the file behind Portals.log is as it was: found\n" + bytes);
    check(!exists(L"Portals.previous.log"), "nothing is moved to Portals.previous.log");
}

// A hard link at Portals.log and a symbolic link at Portals.previous.log: the one moves to
// the previous log's name, replacing the other as an entry; a fresh log is written.
void logOverLinks() {
    HMODULE plugin = loadPlugin();
    runFrames(2);
    checkMarkers({campFirst, campSecond}, "camp's markers after the start");
    unloadPlugin(plugin);
    std::string bytes;
    check(readFile(L"Portals.log", bytes), "Portals.log is written anew");
    const std::vector<std::string> lines = maskedLogLines(bytes);
    check(!lines.empty() &&
              lines.front() == std::string("hh:mm:ss Portals ") + portalsVersion + " started",
          "Portals.log starts with the start line: found\n" + bytes);
    check(readFile(L"Portals.previous.log", bytes) && bytes == linkedFileBytes,
          "Portals.previous.log is the moved hard link: found\n" + bytes);
}

struct Scenario {
    const char* name;
    void (*play)();
};

const Scenario scenarios[] = {
    {"missing-folder", missingFolder},
    {"example-folder", exampleFolder},
    {"non-ascii-names", nonAsciiNames},
    {"folder-listing", folderListing},
    {"numbers", numbers},
    {"teleport-vehicle", teleportVehicle},
    {"wizard", wizard},
    {"wizard-cancel", wizardCancel},
    {"save-missing-folder", saveMissingFolder},
    {"wizard-spot-at-press", wizardSpotAtPress},
    {"wizard-empty-name", wizardEmptyName},
    {"wizard-taken-name", wizardTakenName},
    {"teleport-seated-horse", teleportSeatedWithHorse},
    {"arrival-slow-load", arrivalSlowLoad},
    {"save-in-one-step", saveInOneStep},
    {"save-over-link", saveOverLink},
    {"save-refused", saveRefused},
    {"save-full-disk", saveFullDisk},
    {"portal-actions", portalActions},
    {"settings-and-log", settingsAndLog},
    {"reload-after-hand-edits", reloadAfterHandEdits},
    {"delete-short-name", deleteShortName},
    {"map-blips", mapBlips},
    {"unload", unload},
    {"log-at-link", logAtLink},
    {"log-over-links", logOverLinks},
};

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
    releaseAllKeys();
    try {
        scenario->play();
    } catch (const std::exception& error) {
        check(false, std::string("exception: ") + error.what());
    }
    releaseAllKeys();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    if (prepared.empty()) {
        removeTree(folder);
    }

    std::printf("%s: %s\n", wanted.c_str(), failedChecks == 0 ? "passed" : "FAILED");
    return failedChecks == 0 ? 0 : 1;
}
