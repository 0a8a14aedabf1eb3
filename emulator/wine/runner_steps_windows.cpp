// The Wine runner's steps (see runner_steps.h): each factory returns a step that acts on the
// emulated host, the Wine desktop's keyboard (SendInput) or the files, or checks what the
// plug-in did. The emulated host is the DLL's own, driven through its exported emu:: API.
//
// Index: checks / keyboard / files / plug-in / steps: files / steps: the plug-in and the world
//        / steps: keys / steps: the wizard / steps: checks / steps: playing

#include "wine/runner_steps.h"

#include "wine/wine_files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// ==== checks ==================================================================================
int failedChecks = 0;

// Each step factory captures its arguments by value in a lambda over the shared Play. A step
// either acts or checks. Key steps send SendInput, pump messages and mirror the key into emu, and
// file steps use Win32 CreateFile. Every check goes through check, which only counts and prints,
// so a scenario keeps playing after a failure. Waits run emu frames until a predicate holds,
// bounded by stepFrameLimit per wizard step. playScenario starts and ends with keys released,
// stops at the first step after onCodePage1252 sets skipped, turns an exception into one failed
// check, then unloads the plug-in and closes any held file.
std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) {
        all.append("\n    \"").append(printable(text)).append("\"");
    }
    // Each text goes on its own indented, quoted line with non-ASCII bytes escaped. An empty list
    // reads " (none)", so the message still shows which side was empty.
    return all.empty() ? " (none)" : all;
}

bool isAt(emu::Handle handle, Spot spot) {
    const emu::Vec3 at = emu::positionOf(handle);
    // The position is compared exactly, with no tolerance, so a position off by any rounding
    // counts as not there.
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
void pumpMessages() {
    MSG message{};
    // Drains every queued message for this thread, so the key state that SendInput changed is what
    // GetKeyState reports before the next frame. startPlugin also installs this as the host's
    // beforeFrame hook.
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
    // Right CTRL is an extended key; without the flag, its event reads as left CTRL.
    if (virtualKey == keyRightControl) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    // A rejected SendInput counts as a failed check, and the emulated game is still told of the
    // key below.
    check(SendInput(1, &input, sizeof input) == 1,
          "SendInput of key " + std::to_string(virtualKey));
    pumpMessages();
    // The plug-in reads the Wine desktop's keys; the game reads the same keyboard for its own
    // controls (Enter for the menus' accept, the arrows for their moves) and takes a key as the
    // device of the last input, so the emulated game is told of each key here.
    if (down) {
        emu::pressKey(virtualKey);
    } else {
        emu::releaseKey(virtualKey);
    }
}

// The key states live on the Wine desktop and outlast a process: start and end with all up.
void releaseAllKeys() {
    // Each key gets an up event through sendKey whether or not it is down, so the emulated game's
    // key state is cleared as well as the desktop's.
    for (WORD key : {keyLeftControl, keyRightControl, keyT, keyY, keyDelete, keyF2, keyF5, keyF6}) {
        sendKey(key, false);
    }
}

// ==== files ===================================================================================
bool exists(const std::wstring& path) {
    // Any attributes at all mean the path exists, whether it is a file or a folder.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool fileHolds(const std::wstring& path, const std::string& expected) {
    std::string bytes;
    // A file that cannot be read counts as not holding the bytes, and the message then shows an
    // empty found part.
    const bool same = readFile(path, bytes) && bytes == expected;
    check(same, "the bytes of " + asciiText(path) + ": found\n" + printable(bytes) +
                    "\n  expected\n" + printable(expected));
    return same;
}

// ==== plug-in =================================================================================
std::wstring runnerFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the executable's folder with its trailing separator, e.g. C:\run\runner.exe gives
    // C:\run\. A path with no separator gives npos + 1 = 0, an empty folder.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

void unloadPlugin(Play& play) {
    // Also reached at a scenario's end after stopPlugin has run; plugin is then null, so
    // FreeLibrary is not called a second time.
    if (play.plugin != nullptr) {
        check(FreeLibrary(play.plugin) != FALSE, "FreeLibrary of Portals.asi failed");
    }
    play.plugin = nullptr;
}

// Marks a spot with T, the answers queued first; returns once `outcome` has been shown.
void markSpot(const std::vector<std::string>& answers, bool cancelFirst, const std::string& outcome,
              int steps) {
    // answers must hold at least one entry, since front is read unconditionally. The answers are
    // queued before T goes down. The first is for the title keyboard, a cancelled input (if asked
    // for) comes second so it meets the first file-name keyboard, and the rest follow in order.
    emu::queueTypedText(answers.front(), 3);
    if (cancelFirst) {
        emu::queueCancelledInput(3);
    }
    for (auto answer = std::next(answers.begin()); answer != answers.end(); ++answer) {
        emu::queueTypedText(*answer, 3);
    }
    // T alone, without CTRL, since the wizard is already running. T is held for one frame and
    // released before the wait begins.
    sendKey(keyT, true);
    emu::runFrame();
    sendKey(keyT, false);
    // The wait allows steps × stepFrameLimit frames, e.g. 3 steps give 1800 frames.
    check(emu::runUntil([&] { return hasObjective(outcome); }, steps * stepFrameLimit),
          "the wizard reaches \"" + outcome + "\"");
}

} // namespace

// ==== checks ==================================================================================
void check(bool holds, const std::string& what) {
    // A check that holds prints nothing, so the output lists only failures.
    if (!holds) {
        ++failedChecks;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

std::string printable(const std::string& text) {
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII stays as it is. Anything else, including newlines and tabs, becomes \x
        // and two lowercase hex digits, e.g. byte 0xE9 prints as \xe9 and a newline as \x0a.
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(c);
        } else {
            // Eight bytes hold the four characters and the terminator.
            char escaped[8] = {};
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown;
}

void checkTexts(const std::vector<std::string>& found, const std::vector<std::string>& expected,
                const std::string& what) {
    check(found == expected, what + ": expected" + joined(expected) + "\n  found" + joined(found));
}

std::string spotText(Spot spot) {
    // %g drops trailing zeros, so a spot prints as (1, 2.5, 0) rather than with fixed decimals.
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

void checkMarkers(const std::vector<Spot>& expected, const std::string& what) {
    const std::vector<Spot> found = markerSpots();
    // Sizes must match first. Then each position is compared exactly in drawing order, and the
    // loop stops at the first difference.
    bool same = found.size() == expected.size();
    for (std::size_t i = 0; same && i < found.size(); ++i) {
        same = found[i].x == expected[i].x && found[i].y == expected[i].y &&
               found[i].z == expected[i].z;
    }
    // The message lists both sides in full whether or not they match; check prints it only on
    // failure.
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

// ==== files ===================================================================================
std::wstring wideText(std::string_view text) {
    std::wstring wide;
    for (char c : text) {
        // Each byte becomes the code point of the same value with no code-page conversion, e.g.
        // byte 0xE9 gives U+00E9.
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

std::string asciiText(std::wstring_view wide) {
    std::string text;
    for (wchar_t c : wide) {
        // Keeps only ASCII; every wider character, e.g. U+00E9, becomes a single '?'.
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return text;
}

bool writeFile(const std::wstring& path, std::string_view bytes) {
    // CREATE_ALWAYS truncates an existing file. Share mode 0 keeps other openers out only while
    // this handle is open.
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

bool readFile(const std::wstring& path, std::string& bytes) {
    // Opens with FILE_SHARE_READ, so a file that holdOpen keeps open with read sharing can still
    // be read here.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // If the open fails, bytes is left as it was. From here on it holds only this file, read in
    // 4096-byte pieces until a read returns zero bytes.
    bytes.clear();
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) != FALSE && count > 0) {
        bytes.append(buffer, count);
    }
    CloseHandle(file);
    return true;
}

void makeFolder(const std::wstring& path) {
    // An existing folder makes CreateDirectoryW fail, and that counts as a failed check.
    check(CreateDirectoryW(path.c_str(), nullptr) != FALSE, "could not create a scenario folder");
}

bool isCodePage1252() {
    // A different code page is counted as a failed check, so the run reports it rather than
    // skipping quietly.
    check(GetACP() == 1252, "the ANSI code page is 1252 (run with LC_ALL=C.UTF-8), found " +
                                std::to_string(GetACP()));
    return GetACP() == 1252;
}

// ==== steps: files ============================================================================
Step folder(std::wstring path) {
    return [=](Play&) { makeFolder(path); };
}

Step portals(std::vector<FileBytes> files) {
    return [=](Play&) {
        // Portals is relative to the current directory. File paths are written as given, so they
        // must include the folder themselves.
        makeFolder(L"Portals");
        for (const FileBytes& file : files) {
            writeFile(file.path, file.bytes);
        }
    };
}

Step file(std::wstring path, std::string bytes) {
    return [=](Play&) { writeFile(path, bytes); };
}

Step removed(std::wstring path) {
    return [=](Play&) { removeTree(path); };
}

Step readOnly(std::wstring path, bool on) {
    return [=](Play&) {
        // Turning read-only off sets the attributes to normal, which also clears any other
        // attribute the file had.
        SetFileAttributesW(path.c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    };
}

Step holdOpen(std::wstring path) {
    return [=](Play& play) {
        play.held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        check(play.held != INVALID_HANDLE_VALUE, "the file can be held open");
    };
}

Step letGo() {
    return [](Play& play) {
        CloseHandle(play.held);
        play.held = INVALID_HANDLE_VALUE;
    };
}

Step keepFile(std::wstring path) {
    // A file that cannot be read leaves play.kept as it was.
    return [=](Play& play) { readFile(path, play.kept); };
}

Step expectKeptFile(std::wstring path) {
    return [=](Play& play) { fileHolds(path, play.kept); };
}

Step expectFile(std::wstring path, std::string bytes) {
    return [=](Play&) { fileHolds(path, bytes); };
}

Step expectMissing(std::wstring path, std::string what) {
    return [=](Play&) { check(!exists(path), what); };
}

Step expectEntries(std::wstring folder, std::vector<std::string> names, std::string what) {
    return [=](Play&) {
        std::vector<std::string> found;
        // Names are sorted after the '?' replacement, so the expected names must be written in
        // that form and in that order.
        for (const WIN32_FIND_DATAW& entry : listWide(folder)) {
            found.push_back(asciiText(entry.cFileName));
        }
        std::sort(found.begin(), found.end());
        checkTexts(found, names, what);
    };
}

// ==== steps: the plug-in and the world ========================================================
Step startPlugin() {
    return [](Play& play) {
        // The host is reset before the load, so the plug-in's DllMain registers with a fresh host.
        // beforeFrame pumps the desktop's messages before every frame.
        emu::resetHost();
        emu::host().beforeFrame = pumpMessages;
        // Portals.asi is taken from the runner's own folder, not from the current directory.
        const std::wstring path = runnerFolder() + L"Portals.asi";
        play.plugin = LoadLibraryW(path.c_str());
        check(play.plugin != nullptr,
              "LoadLibrary of Portals.asi failed: error " + std::to_string(GetLastError()));
        // The player's handle is read after the load, from the host that was just reset.
        play.player = emu::host().playerPed;
    };
}

Step stopPlugin() {
    return unloadPlugin;
}

Step frames(int count) {
    return [=](Play&) { emu::runFrames(count); };
}

Step place(Spot spot) {
    return [=](Play& play) { emu::placeEntity(play.player, emu::Vec3{spot.x, spot.y, spot.z}); };
}

Step standOn(Spot end) {
    return [=](Play& play) {
        emu::placeEntity(play.player, emu::Vec3{end.x, end.y, end.z + 1.0f});
        emu::runFrame();
    };
}

Step addWagon(Spot spot) {
    return [=](Play& play) { play.wagon = emu::addVehicle(emu::Vec3{spot.x, spot.y, spot.z}); };
}

Step boardWagon() {
    return [](Play& play) { emu::boardVehicle(play.player, play.wagon); };
}

Step leaveWagon() {
    return [](Play& play) { emu::leaveVehicle(play.player); };
}

Step addHorse(Spot spot) {
    return [=](Play& play) {
        play.horse = emu::addMount(emu::Vec3{spot.x, spot.y, spot.z});
        emu::setLastMount(play.player, play.horse);
    };
}

Step usePrompt() {
    return [](Play&) {
        // A frame runs first so the plug-in can show the prompt for where the player stands. The
        // press is seen only by the frame after it.
        emu::runFrame();
        check(emu::host().prompt.visible, "the prompt shows at the first end");
        emu::pressPromptControl();
        emu::runFrame();
    };
}

Step chooseNextDestination() {
    return [](Play&) {
        emu::runFrame();
        // Looks up the prompt by the page-next control's game hash. A null result fails both
        // checks below without being dereferenced.
        const emu::PromptState* next = emu::promptOnControl(emu::gameHashOf(emu::pageNextControl));
        check(next != nullptr && next->enabled && next->visible,
              "the \"Next destination\" prompt shows where portals meet");
        check(next != nullptr && next->label == "Next destination",
              "the second prompt reads \"Next destination\"");
        emu::pressPromptPageNext();
        emu::runFrame();
    };
}

Step expectPromptNames(std::string place, std::vector<NamedSpot> ends) {
    return [=](Play& play) {
        const std::string& text = emu::host().prompt.label;
        for (const NamedSpot& end : ends) {
            // The first end whose title gives exactly the label wins: title A with place P must
            // read "Teleport to A P". Its spot goes to play.named. With no match, play.named keeps
            // its earlier value.
            if (text == "Teleport to " + end.title + " " + place) {
                play.named = end.spot;
                return;
            }
        }
        check(false, "the prompt names a destination " + place + ": it reads \"" + text + "\"");
    };
}

Step expectAtNamed(std::string what) {
    return [=](Play& play) { check(isAt(play.player, play.named), what); };
}

Step awaitArrival() {
    return [](Play&) {
        // Ends as soon as the host has counted any fade-in, within stepFrameLimit frames.
        check(emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, stepFrameLimit),
              "the arrival ends with the screen faded in");
    };
}

// ==== steps: keys and typed text ==============================================================
Step press(WORD key) {
    return [=](Play&) { sendKey(key, true); };
}

Step release(WORD key) {
    return [=](Play&) { sendKey(key, false); };
}

Step chord(WORD key, int heldFrames) {
    return [=](Play&) {
        // CTRL goes down before the key and up after it, so the plug-in never sees the key without
        // CTRL. The final frame lets it see both keys up.
        sendKey(keyLeftControl, true);
        sendKey(key, true);
        emu::runFrames(heldFrames);
        sendKey(key, false);
        sendKey(keyLeftControl, false);
        emu::runFrame();
    };
}

Step tap(WORD key) {
    return [=](Play&) {
        // Unlike chord, no frame runs after the release, so the key is first seen up by a later
        // step's frame.
        sendKey(key, true);
        emu::runFrame();
        sendKey(key, false);
    };
}

Step padChord(emu::PadButton button) {
    return [=](Play&) {
        // RB goes down first and up last, the same order chord uses for CTRL.
        emu::pressPadButton(emu::PadButton::rb);
        emu::pressPadButton(button);
        emu::runFrame();
        emu::releasePadButton(button);
        emu::releasePadButton(emu::PadButton::rb);
        emu::runFrame();
    };
}

Step type(std::string text) {
    return [=](Play&) { emu::queueTypedText(text, 3); };
}

Step clearMessages() {
    return [](Play&) { emu::host().objectives.clear(); };
}

Step renameTo(std::string typed) {
    return [=](Play& play) {
        // The answer is queued before F2 so the rename's keyboard finds it. The wait ends at the
        // first message of any kind, so clear messages first, or an earlier message ends the wait
        // at once.
        emu::queueTypedText(typed, 2);
        chord(keyF2)(play);
        check(emu::runUntil([] { return !emu::objectiveTexts().empty(); }, stepFrameLimit),
              "the rename to \"" + printable(typed) + "\" ends with a message");
    };
}

// ==== steps: the wizard =======================================================================
Step startWizard() {
    return [](Play&) {
        sendKey(keyLeftControl, true);
        sendKey(keyT, true);
        // CTRL and T are held through one frame so the plug-in sees the chord, and the instruction
        // is checked in that frame. Two more frames follow with both keys up.
        emu::runFrame();
        check(isDrawn(firstInstruction), "left CTRL+T shows the first spot's instruction");
        sendKey(keyT, false);
        sendKey(keyLeftControl, false);
        emu::runFrames(2);
    };
}

Step markBoth(Marking marking) {
    return [=](Play& play) {
        // The first spot takes a single answer, the title, and gets one wizard step to reach its
        // message.
        markSpot({marking.title}, false, firstSpotSaved, 1);
        if (marking.second) {
            // The player is moved before the wait for the second instruction, so the second T
            // press records the new place.
            place (*marking.second)(play);
        }
        awaitSecondSpot()(play);
        // Answers go in order: the second title, then each file name. E.g. a second title and two
        // file names with cancelFirst give 3 answers and 3 + 2 = 5 wizard steps, 3000 frames.
        std::vector<std::string> answers{marking.title2};
        answers.insert(answers.end(), marking.fileNames.begin(), marking.fileNames.end());
        // A wizard step per answer, and one to spare.
        markSpot(answers, marking.cancelFirst, marking.outcome,
                 static_cast<int>(answers.size()) + (marking.cancelFirst ? 2 : 1));
    };
}

Step awaitSecondSpot() {
    return [](Play&) {
        // Only the keyboard instruction ends this wait; the pad instruction texts do not.
        check(emu::runUntil([] { return isDrawn(secondInstruction); }, stepFrameLimit),
              "the second spot's instruction shows");
    };
}

Step awaitDrawn(std::string text, std::string what) {
    // The inner lambda captures text by reference to the step's own copy, which lives through the
    // whole runUntil.
    return
        [=](Play&) { check(emu::runUntil([&] { return isDrawn(text); }, stepFrameLimit), what); };
}

Step awaitMessage(std::string message, int steps) {
    return [=](Play&) {
        check(emu::runUntil([&] { return hasObjective(message); }, steps * stepFrameLimit),
              "the wizard reaches \"" + message + "\"");
    };
}

// ==== steps: checks ===========================================================================
Step expect(std::function<bool()> holds, std::string what) {
    return [=](Play&) { check(holds(), what); };
}

Step expectMessages(std::vector<std::string> texts, std::string what) {
    return [=](Play&) { checkTexts(emu::objectiveTexts(), texts, what); };
}

Step expectWizardMessages(std::vector<std::string> after) {
    // The first five wizard messages are fixed in this order, from the first title to the
    // file-name request. after is appended, and the whole list must match the host's objective
    // texts exactly.
    std::vector<std::string> texts = {"Set a title for the starting portal", firstSpotSaved,
                                      "Set a title for the destination portal",
                                      "Saved coords for the second portal",
                                      "Set a file name for your portals"};
    texts.insert(texts.end(), after.begin(), after.end());
    return expectMessages(texts, "the wizard's messages");
}

Step expectMarkers(std::vector<Spot> spots, std::string what) {
    return [=](Play&) { checkMarkers(spots, what); };
}

Step expectDrawn(std::string text, std::string what) {
    return [=](Play&) { check(isDrawn(text), what); };
}

Step expectNotDrawn(std::string text, std::string what) {
    return [=](Play&) { check(!isDrawn(text), what); };
}

Step expectAt(emu::Handle Play::*who, Spot spot, std::string what) {
    // who is a member pointer such as &Play::wagon, so one step can check whichever handle an
    // earlier step stored.
    return [=](Play& play) { check(isAt(play.*who, spot), what); };
}

// ==== steps: playing ==========================================================================
Step all(std::vector<Step> steps) {
    return [=](Play& play) {
        // Steps run in order with no check of skipped between them, so onCodePage1252 inside all
        // does not stop the rest of that group.
        for (const Step& step : steps) {
            step(play);
        }
    };
}

Step onCodePage1252() {
    // Only playScenario reads skipped, before each top-level step.
    return [](Play& play) { play.skipped = !isCodePage1252(); };
}

int playScenario(const Scenario& scenario) {
    // A fresh Play for each call, so handles and kept bytes never carry over between scenarios.
    Play play;
    releaseAllKeys();
    try {
        for (const Step& step : scenario.steps) {
            if (play.skipped) {
                break;
            }
            step(play);
        }
    } catch (const std::exception& error) {
        // An exception ends the remaining steps and counts as one failed check; the cleanup below
        // still runs.
        check(false, std::string("exception: ") + error.what());
    }
    unloadPlugin(play);
    // A handle left open by holdOpen without a matching letGo is closed here.
    if (play.held != INVALID_HANDLE_VALUE) {
        CloseHandle(play.held);
    }
    releaseAllKeys();
    // failedChecks is not reset here, so the value includes failures from earlier scenarios in
    // this process.
    return failedChecks;
}
