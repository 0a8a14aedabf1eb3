// The sandbox's shared part: the world it sets up around the player in the emulated host,
// the commands a person (keys) or a script (lines) gives, one frame step, and the
// transcript of what changed. Both front ends, the terminal view and the headless script
// runner, are thin layers over this. It drives the real plug-in code; it never touches the
// plug-in's own state, only the emulated game around it.
//
// The world is flat and has no ground: entities keep their height until moved, as in the
// emulated host. Keys from a terminal have no key-up, so a key is down for the one frame
// after it arrives (emu::tapKey).
#pragma once

#include "emulator.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// ---- World --------------------------------------------------------------------------------
struct World {
    emu::Handle player = 0;
    emu::Handle horse = 0;
    emu::Handle wagon = 0;
    std::size_t nextMarker = 0; // the marker "go" takes the player to next
};

// Where the horse and the wagon wait at the start; the player starts at the origin.
constexpr emu::Vec3 horseStart{3.0f, -2.0f, 0.0f};
constexpr emu::Vec3 wagonStart{-3.0f, -2.0f, 0.0f};
// Walking steps, and how close the player must be to get on the horse or into the wagon.
constexpr float stepLength = 1.0f;
constexpr float longStepLength = 5.0f;
constexpr float reachDistance = 3.0f;
// The wizard stores a spot 1.0 below where the player stood; "go" stands the player there.
constexpr float standingHeight = 1.0f;

// A fresh emulated host with the horse and the wagon beside the player, and the plug-in
// attached as the loader would attach it; its script starts with the first frame. The
// call log is off, since the sandbox may run for hours. Uses the working directory's
// Portals folder.
World startWorld();
// Detaches the plug-in, which stops its script.
void stopWorld();

// A new folder under the system's temporary folder whose Portals folder is a copy of
// `examples` (an empty one when `examples` does not exist); returns its path.
std::filesystem::path makeFreshWorkFolder(const std::filesystem::path& examples);

// What carries the player: the wagon it (or its horse) sits in, the horse it rides, or the
// player itself.
emu::Handle carrierOf(const World& world);
// "on foot", "riding the horse" or "in the wagon".
std::string playerStateText(const World& world);

// ---- Commands -----------------------------------------------------------------------------
enum class CommandKind {
    none,
    walkTo,        // the carrier to `vector`; the height kept unless `withHeight`
    walkBy,        // the carrier by `vector`
    tapKeys,       // `keys` down together for one frame
    promptControl, // the game's Enter control
    type,          // answers the on-screen keyboard with `text`
    keepInput,     // confirms the on-screen keyboard's text as it opened (its default)
    cancelInput,   // backs out of the on-screen keyboard
    mount,
    dismount,
    board,
    leave,
    toggleMount, // mount, or dismount when riding
    toggleWagon, // board, or leave when inside
    goToMarker,  // stands the player at the next marker drawn this frame
    wait,        // `frames` frames
    quit,
};

struct Command {
    CommandKind kind = CommandKind::none;
    emu::Vec3 vector;
    bool withHeight = false;
    std::vector<int> keys;
    std::string text;
    int frames = 0;
    int holdFrames = 1; // frames `keys` stay down (a chord's modifier: two)
};

// A chord (CTRL+T, say) as a person's hands play it: the modifiers go down one frame before
// the key and stay down through the key's frame. Any other command is its one step.
std::vector<Command> chordSteps(const Command& command);

// Every script command, for the usage text and the error for an unknown one.
constexpr const char* scriptCommands =
    "walk X Y [Z], move DX DY [DZ], key K (t, y, enter, delete, f2, f5, ctrl+t, ctrl+y, "
    "ctrl+delete, ctrl+f2, ctrl+f5, rctrl+t, any letter), type TEXT, keep, cancel, delete, "
    "rename, reload, mount, dismount, board, leave, go, wait N, quit; # starts a comment";

// Applies a command's input to the world without running a frame; "type", "cancel",
// "wait" and "quit" do nothing here. Returns the sandbox's own remark, empty when none
// (e.g. "the horse is 7.2 away: walk within 3 to mount").
std::string applyInput(World& world, const Command& command);

// ---- Keys ---------------------------------------------------------------------------------
// Keys that are not one byte; the terminal front end maps its own codes onto these.
constexpr int keyArrowUp = 0x10001;
constexpr int keyArrowDown = 0x10002;
constexpr int keyArrowLeft = 0x10003;
constexpr int keyArrowRight = 0x10004;
constexpr int keyBackspace = 0x10005;
constexpr int keyDeleteKey = 0x10006;
constexpr int keyF2Key = 0x10007;
constexpr int keyF5Key = 0x10008;
constexpr int keyEscape = 27;
// The bytes a terminal sends for CTRL+T and CTRL+Y.
constexpr int byteControlT = 0x14;
constexpr int byteControlY = 0x19;

// Windows virtual-key codes the sandbox presses.
constexpr int virtualLeftControl = 0xA2;
constexpr int virtualRightControl = 0xA3;
constexpr int virtualT = 0x54;
constexpr int virtualY = 0x59;
constexpr int virtualDelete = 0x2E;
constexpr int virtualF2 = 0x71;
constexpr int virtualF5 = 0x74;

// The command a key gives while no on-screen keyboard waits for text; kind none when the
// key means nothing.
Command commandForKey(int key);

// The line typed into the on-screen keyboard.
struct InputLine {
    std::string text;
};
enum class LineEdit { editing, confirmed, cancelled };
// Printable bytes append (up to `maxLength`), backspace erases, Enter confirms, Esc cancels.
LineEdit editInputLine(InputLine& line, int key, std::size_t maxLength);

// True when the plug-in has the on-screen keyboard open and no answer is on its way.
bool isKeyboardAwaitingText();

// True while one of the command's keys is still down from an earlier tap: pressing it again
// now would not be a new press, since the key never came up.
bool isAnyKeyStillDown(const Command& command);

// One interactive session: the world, the line being typed, the last remark, and key
// presses held back until their key has been up for a frame.
struct Session {
    World world;
    InputLine input;
    std::string note;
    std::vector<Command> heldBack;
    bool quit = false;
    int keyboardsSeen = 0; // keyboards opened so far; a new one fills `input` with its default
};
// Handles one key as a person's press: into the typed line while the keyboard waits for
// text, else as a command.
void handleKey(Session& session, int key);
// Runs one frame, then presses the keys held back for it.
void runSessionFrame(Session& session);

// ---- Frames and transcript ----------------------------------------------------------------
// What a person could see after a frame.
struct MarkerView {
    emu::Vec3 position;
    std::int32_t alpha = 0;
};
struct TextView {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    bool centred = false;
};
struct Snapshot {
    bool taken = false; // false for the state before the first frame
    std::uint64_t frame = 0;
    emu::Vec3 player;
    std::string playerState;
    emu::Vec3 horse;
    emu::Vec3 wagon;
    std::vector<MarkerView> markers;
    std::vector<TextView> texts;
    bool promptShows = false;
    std::string promptLabel;
    bool keyboardOpen = false;
    std::size_t messageCount = 0;
};
Snapshot takeSnapshot(const World& world);

// Lines telling what differs in `after` from `before`, starting with "frame N"; empty when
// nothing does. Messages posted since `before` are listed in order.
std::vector<std::string> describeChanges(const Snapshot& before, const Snapshot& after);

// The frames run so far and what was said about them.
struct Transcript {
    Snapshot last;
    std::vector<std::string> lines;
};
// Runs one frame and adds what changed.
void stepFrame(const World& world, Transcript& transcript);

// ---- Script -------------------------------------------------------------------------------
// Reads one script line: "walk X Y [Z]", "move DX DY [DZ]", "key K" (t, y, enter, ctrl+t,
// ctrl+y, rctrl+t, ctrl+delete, ctrl+f2, ctrl+f5), "type TEXT", "keep" (the keyboard's
// default text), "cancel", "delete", "rename", "reload" (left CTRL + Delete / F2 / F5),
// "mount", "dismount", "board", "leave", "go", "wait N". Blank lines and lines starting with '#'
// give kind none. `error` says why a line is not a command.
Command parseScriptLine(std::string_view line, std::string& error);

// Starts the world, runs one frame, then each command of the script with its frames,
// writing the transcript to `out` as it goes. A command runs one frame after its input;
// "type" and "cancel" first run frames until the keyboard opens (at most
// keyboardWaitLimit). 0 when the script ran to its end, 1 on a bad line or a keyboard that
// never opened, 2 on a fault of the emulated host or a transcript that cannot be written.
int runScript(std::istream& script, std::ostream& out, std::ostream& errors);
// Control bytes (0x00-0x1F, 0x7F) as \xNN, so that text from portal files or a script
// cannot move a terminal's cursor, clear it or retitle it.
std::string escapeControlBytes(std::string_view text);
constexpr int keyboardWaitLimit = 600;

} // namespace sandbox
