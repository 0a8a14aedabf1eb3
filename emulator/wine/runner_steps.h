// The steps the Wine runner's scenarios are made of. A scenario (runner_windows.cpp) is a row
// of steps played in order over the emulated host and the real Portals.asi: a step acts (files,
// keys, frames, the player, the wizard) or checks (messages, markers, file bytes, positions).
// A failed check is printed and counted, and the scenario goes on; the steps do not stop it.
// The steps share one Play: the plug-in's module and what one step makes for a later one.
#pragma once

#include "platform/windows_api.h"

#include "emulator.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ==== what the steps share ====================================================================
struct Spot {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One scenario's state while it plays; a fresh one per scenario.
struct Play {
    HMODULE plugin = nullptr;           // startPlugin until stopPlugin (or the scenario's end)
    emu::Handle player = 0;             // the player's ped, set by startPlugin
    emu::Handle wagon = 0;              // addWagon
    emu::Handle horse = 0;              // addHorse
    HANDLE held = INVALID_HANDLE_VALUE; // holdOpen until letGo (or the scenario's end)
    FILETIME made{};                    // the write time a step gave the portal files
    std::string kept;                   // keepFile: bytes for a later expectKeptFile
    std::size_t count = 0;              // a number a step counted, for a later check
    Spot named{};                       // expectPromptNames: the end the prompt named
    bool skipped = false;               // the machine cannot play the rest: it is not played
};

using Step = std::function<void(Play&)>;

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

struct FileBytes {
    std::wstring path;
    std::string bytes;
};

// The wizard from its first spot to its outcome: the answers are queued before each T press.
struct Marking {
    std::string title;                  // typed for the first spot
    std::string title2;                 // typed for the second spot
    std::vector<std::string> fileNames; // typed in turn for the file name (a taken one asks again)
    std::string outcome;                // the message the wizard ends with
    bool cancelFirst = false;           // the first file-name keyboard is cancelled instead
    std::optional<Spot> second;         // where the player is put for the second spot
};

// ==== facts the steps and scenarios share =====================================================
// Windows virtual-key codes the plug-in reads.
constexpr WORD keyLeftControl = VK_LCONTROL; // 0xA2
constexpr WORD keyRightControl = VK_RCONTROL;
constexpr WORD keyT = 'T';
constexpr WORD keyY = 'Y';
constexpr WORD keyDelete = VK_DELETE; // 0x2E
constexpr WORD keyF2 = VK_F2;         // 0x71
constexpr WORD keyF3 = VK_F3;         // 0x72, the move
constexpr WORD keyF5 = VK_F5;         // 0x74
constexpr WORD keyF6 = VK_F6;         // 0x75, the wizard's key in the settings scenario
constexpr WORD keyZ = 'Z';            // the undo
constexpr WORD keyK = 'K';            // the portal list

// Texts the player reads, written here by hand so that a wrong text in the plug-in fails.
constexpr const char* firstInstruction = "Creating portal: press T to add your current location "
                                         "as the first portal. Press CTRL + Y to cancel";
constexpr const char* secondInstruction = "Creating portal: press T to add your current "
                                          "location as the second portal. Press CTRL + Y to "
                                          "cancel";
constexpr const char* firstSpotSaved = "Saved coords for the first portal";
// The same instructions while the player uses a pad, with the default controls.
constexpr const char* firstInstructionPad = "Creating portal: press RB + D-pad up to add your "
                                            "current location as the first portal. Press RB + "
                                            "D-pad down to cancel";
constexpr const char* secondInstructionPad = "Creating portal: press RB + D-pad up to add your "
                                             "current location as the second portal. Press RB + "
                                             "D-pad down to cancel";

// The wizard's pauses are 2500 ms, 150 frames; a whole step fits well within this.
constexpr int stepFrameLimit = 600;

// ==== checks and files, for a scenario's own steps ============================================
// Counts and prints a check that does not hold.
void check(bool holds, const std::string& what);
void checkTexts(const std::vector<std::string>& found, const std::vector<std::string>& expected,
                const std::string& what);
void checkMarkers(const std::vector<Spot>& expected, const std::string& what);
std::vector<Spot> markerSpots();
std::string spotText(Spot spot);
// Bytes outside ASCII as \xHH, for messages.
std::string printable(const std::string& text);
std::wstring wideText(std::string_view text);
// Characters outside ASCII as '?'.
std::string asciiText(std::wstring_view wide);
bool writeFile(const std::wstring& path, std::string_view bytes);
// The whole file, or false when it cannot be read.
bool readFile(const std::wstring& path, std::string& bytes);
void makeFolder(const std::wstring& path);
// Checks the code page; false (and the rest of the scenario skipped) when it is not 1252.
bool isCodePage1252();

// ==== steps: files ============================================================================
Step folder(std::wstring path);
// The Portals folder holding these files.
Step portals(std::vector<FileBytes> files);
Step file(std::wstring path, std::string bytes);
// A file or a folder with all in it, gone.
Step removed(std::wstring path);
Step readOnly(std::wstring path, bool on);
// The file held open by another program that shares reading but not deleting or renaming.
Step holdOpen(std::wstring path);
Step letGo();
Step keepFile(std::wstring path);
Step expectKeptFile(std::wstring path);
Step expectFile(std::wstring path, std::string bytes);
Step expectMissing(std::wstring path, std::string what);
// The names in a folder, sorted, outside ASCII as '?'.
Step expectEntries(std::wstring folder, std::vector<std::string> names, std::string what);

// ==== steps: the plug-in and the world ========================================================
// A fresh host, then Portals.asi loaded as the hook's loader would: DllMain registers.
Step startPlugin();
Step stopPlugin();
Step frames(int count);
// The player put exactly there, no frame run.
Step place(Spot spot);
// The player standing on a portal end (a character's position is 1.0 above its feet), one
// frame run there.
Step standOn(Spot end);
Step addWagon(Spot spot);
Step boardWagon();
Step leaveWagon();
// A horse there, the player's last mount.
Step addHorse(Spot spot);
// A frame where the player stands, the prompt shown and pressed, and the frame that sees it.
Step usePrompt();
// Frames until the arrival behind the screen fade has faded the screen in again.
Step awaitArrival();
// A frame, the "Next destination" prompt shown and its control (the game's page control, Q)
// pressed, and the frame that sees it.
Step chooseNextDestination();

// A far end as the prompt names it.
struct NamedSpot {
    std::string title;
    Spot spot;
};
// The teleport prompt reads "Teleport to TITLE (place)" for one of `ends`, whose spot a later
// expectAtNamed looks for: the folder's order, which decides the place, is Windows' own.
Step expectPromptNames(std::string place, std::vector<NamedSpot> ends);
Step expectAtNamed(std::string what);

// ==== steps: keys and typed text ==============================================================
// A key goes down and up on the Wine desktop, where the plug-in reads it, and in the emulated
// game, whose controls behind the key (Enter, Backspace, the arrows) follow it.
Step press(WORD key);
Step release(WORD key);
// Left CTRL with `key`, both down for `heldFrames` and let go together, then one frame.
Step chord(WORD key, int heldFrames = 1);
// A key down for one frame and let go.
Step tap(WORD key);
// The pad's RB with `button`, both down for one frame and let go together, then one frame; the
// pad is the last input from then on, until a key goes down.
Step padChord(emu::PadButton button);
Step type(std::string text);
Step clearMessages();
// The F2 rename answered with `typed`, until it ends with a message.
Step renameTo(std::string typed);

// ==== steps: the wizard =======================================================================
// Left CTRL+T, as a player starts the wizard; the instruction for the first spot shows.
Step startWizard();
Step markBoth(Marking marking);
// Frames until the wizard asks for the second spot.
Step awaitSecondSpot();
// Frames, a wizard step of them at most, until a frame draws `text`.
Step awaitDrawn(std::string text, std::string what);
// Frames, at most `steps` wizard steps of them, until `message` has been shown.
Step awaitMessage(std::string message, int steps);

// ==== steps: checks ===========================================================================
Step expect(std::function<bool()> holds, std::string what);
Step expectMessages(std::vector<std::string> texts, std::string what);
// The wizard's five messages up to the file name, then `after`.
Step expectWizardMessages(std::vector<std::string> after);
// The markers of this frame, in drawing order, compared exactly.
Step expectMarkers(std::vector<Spot> spots, std::string what);
Step expectDrawn(std::string text, std::string what);
Step expectNotDrawn(std::string text, std::string what);
Step expectAt(emu::Handle Play::*who, Spot spot, std::string what);

// ==== steps: playing
// ============================================================================== These steps, in
// order, as one.
Step all(std::vector<Step> steps);
// The rest is played only in code page 1252 (the names outside ASCII need it).
Step onCodePage1252();
// Plays the steps from a clear keyboard, then unloads the plug-in and lets go of a held file;
// returns how many checks failed.
int playScenario(const Scenario& scenario);
