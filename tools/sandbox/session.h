// The sandbox's input and interactive session: a terminal's keys into commands, chords played
// as hands play them, the line typed into the on-screen keyboard, and one session of a person
// at the keys (the world, the typed line, the last remark, presses held back a frame).
//
// Keys from a terminal have no key-up, so a key is down for the one frame after it arrives
// (emu::tapKey).
#pragma once

#include "settings/settings.h"

#include "sandbox/world.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sandbox {

// ---- Keys ---------------------------------------------------------------------------------
// Keys that are not one byte; the terminal front end maps its own codes onto these.
constexpr int keyArrowUp = 0x10001;
constexpr int keyArrowDown = 0x10002;
constexpr int keyArrowLeft = 0x10003;
constexpr int keyArrowRight = 0x10004;
constexpr int keyBackspace = 0x10005;
constexpr int keyEscape = 27;
constexpr int keyTab = 9;
// A key with a Windows virtual-key code and no byte of its own (F1-F12, Delete, Insert, Home,
// End, Page Up, Page Down), as the front end hands it on. A terminal shows no CTRL on these:
// one stands for the modifier with it, whole.
constexpr int terminalKeyBase = 0x20000;
constexpr int terminalKeyOf(int virtualKey) {
    return terminalKeyBase + virtualKey;
}
// F9, the quick load of many games: the game reloads, as when a save is loaded, and the
// plug-in's script starts again (unless Portals.ini puts an action on F9).
constexpr int keyGameReload = terminalKeyOf(0x78);
// The bytes a terminal sends for CTRL+T and CTRL+Y (CTRL with a letter: the letter's place in
// the alphabet, from 1).
constexpr int byteControlT = 0x14;
constexpr int byteControlY = 0x19;

// Windows virtual-key codes the sandbox presses.
constexpr int virtualLeftControl = keyLeftControl;
constexpr int virtualRightControl = keyRightControl;
constexpr int virtualT = keyT;
constexpr int virtualY = keyY;

// The keys the plug-in's settings (Portals.ini in the sandbox's folder) give an action,
// with the modifier, as the emulated keyboard presses them: an either-side modifier goes
// down as its left key.
std::vector<int> settingsChord(int KeySettings::*action);
// The modifier the settings give, held down alone for `frames` frames: a terminal has no
// key-up, so this stands for a player holding it (the keys card shows after a second).
Command modifierHold(int frames);
// The frames the terminal's hold key keeps the modifier down: the card shows for two seconds.
constexpr int cardHoldFrames = 180;

// Walking steps: a key's, and a capital letter's stride.
constexpr float stepLength = 1.0f;
constexpr float longStepLength = 5.0f;

// The pad's buttons by the names the legend and the script give them: "rb", "up", ..., "y".
const char* padButtonName(emu::PadButton button);
constexpr const char* padButtonNamesText = "rb, up, down, left, right, x, b, y, a";

// The pad's buttons behind the settings' controls for an action, with the modifier's before
// it (RB and D-pad up by default); kind none when a control sits on no button of the pad.
Command padChord(std::uint32_t PadSettings::*action);
// The pad's modifier held alone for `frames` frames (for the keys card); kind none when it
// sits on no button.
Command padModifierHold(int frames);

// The command a key gives while no on-screen keyboard waits for text; kind none when the
// key means nothing. The plug-in's actions are on the keys Portals.ini gives them: a letter
// or digit is that key alone, CTRL with a letter the modifier with it, a key with no byte
// of its own (F2, Delete) the modifier with it, whole. The sandbox's own keys (walking, the
// prompt, the horse) count only where no action's key is. With `pad` (the sandbox's pad mode)
// an action's key, with the modifier or alone, presses the action's pad chord instead, Tab
// holds the pad's modifier, and i presses D-pad up alone, the game's whistle.
Command commandForKey(int key, bool pad = false);
// The same as the pad mode's legend: "pad RB+ ^T up ^Y down Del right x2 ...".
std::string padKeysText(const KeySettings& keys);
// The actions' keys as the terminal types them, for the legend and the help: "^T create
// (t: spot) ^Y cancel Del delete x2 F2 rename F3 move ^Z undo F5 reload".
std::string actionKeysText(const KeySettings& keys);

// A chord (CTRL+T, say) as a person's hands play it: the modifiers go down one frame before
// the key and stay down through the key's frame. Any other command is its one step.
std::vector<Command> chordSteps(const Command& command);

// True while one of the command's keys is still down from an earlier tap: pressing it again
// now would not be a new press, since the key never came up.
bool isAnyKeyStillDown(const Command& command);

// ---- The typed line -----------------------------------------------------------------------
// The line typed into the on-screen keyboard.
struct InputLine {
    std::string text;
};
enum class LineEdit { editing, confirmed, cancelled };
// Printable bytes append (up to `maxLength`), backspace erases, Enter confirms, Esc cancels.
LineEdit editInputLine(InputLine& line, int key, std::size_t maxLength);

// True when the plug-in has the on-screen keyboard open and no answer is on its way.
bool isKeyboardAwaitingText();

// True when a message is one of the wizard's requests for text (a title, a file name, a
// taken name typed again): the plug-in pauses 2.5 s after it, then opens the keyboard.
bool asksForText(const std::string& message);

// ---- Session ------------------------------------------------------------------------------
// One interactive session: the world, the line being typed, the last remark, and key
// presses held back until their key has been up for a frame.
struct Session {
    World world;
    InputLine input;
    std::string note;
    std::vector<Command> heldBack;
    // The modifier (or the pad's) Tab holds for the keys card; kind none when no hold is on.
    // The next key ends it first, so that the key acts alone and never makes a chord with it.
    Command cardHold;
    bool quit = false;
    bool pad = false;      // the actions' keys press the pad's chords (portals-sandbox --pad)
    int keyboardsSeen = 0; // keyboards opened so far; a new one fills `input` with its default
    // Objective messages posted up to the last frame a keyboard was open: a request for text
    // after these has no keyboard yet.
    std::size_t messagesAtKeyboard = 0;
};
// Handles one key as a person's press: into the typed line while the keyboard waits for
// text, else as a command.
void handleKey(Session& session, int key);
// Runs one frame, then presses the keys held back for it.
void runSessionFrame(Session& session);
// True from a request for text until the keyboard opens: keys typed meanwhile reach the
// game as its keys, not the keyboard.
bool isKeyboardOpening(const Session& session);

} // namespace sandbox
