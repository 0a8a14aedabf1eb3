// The emulated game host: stands in for the script hook and the game off Windows.
//
// It runs one registered script on a context of its own, resumed once per emulated frame
// (1/60 s), answers the plug-in's native calls by hash from a small world model, reads the
// keyboard from a source that tests drive, and records everything the plug-in draws, posts
// and moves, plus a log of every native call with its argument slots.
//
// It is strict where the real game would be silent: an unknown hash, a wrong number of
// argument slots, a push or call with no call begun, a wait outside the script, or a blip
// named or removed that the game does not have is a host fault. A fault stops the script
// and makes the next runFrame throw, so a test fails.
//
// What it models: one player (id, character), peds, mounts and vehicles with positions,
// who rides which mount and who sits in which vehicle, the player's last vehicle and each
// ped's last mount; moving an entity moves whoever rides or sits in it; a top-down camera
// that follows the player; optionally, a ped's height above its feet when set-coords places
// it; a pad, the game's controls it drives and the whistle; prompts, each on a control that
// completes it when pressed; the on-screen keyboard; screen text and markers as records; map
// blips as records, from a pool that a test can make run out; the screen fade and the loading of
// the world (scene, collision at a point and around an entity) as counts of frames, with a scene
// of another script's, a refused start and fade ins that do not take when a test asks; a game
// timer that a test may set back, leap ahead or stop; the game executable's version; the hook's
// script life: start, a game reload (the script's run ended and its entry run again, every
// prompt, blip and the player's handle of the game before made invalid), and unload. What it
// does not: physics, collisions, ground height, rendering, more than one script, real time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HINSTANCE__;

namespace emu {

using Handle = std::uint32_t;

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum class EntityKind { ped, mount, vehicle };

// The window in front of the desktop, as the foreground-window calls answer: the game's own,
// another program's, none at all, or the desktop (what a Wine without a display reports).
enum class Foreground { game, otherProgram, none, desktop };

struct Entity {
    Handle handle = 0;
    EntityKind kind = EntityKind::ped;
    Vec3 position;
    Handle ridingMount = 0;         // the mount this ped rides, 0 when none
    Handle inVehicle = 0;           // the vehicle this ped or mount sits in, 0 when none
    Handle lastMount = 0;           // the last mount this ped rode
    std::uint64_t movedAtFrame = 0; // the frame of its last move, itself or with its carrier
    float heading = 0.0f;           // degrees, 0 up to 360, the way it faces
    int turns = 0;                  // SET_ENTITY_HEADING calls on it
};

struct NativeCallRecord {
    std::uint64_t frame = 0;
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> args;
    std::array<std::uint64_t, 3> result{};
    // The 32-bit value behind the call's pointer argument as the native read it: the handle
    // REMOVE_BLIP was given. 0 for natives without one.
    std::uint64_t pointee = 0;
};

struct DrawnText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    bool centred = false;
    bool styled = false; // colour, scale and centring were all set before this draw
    std::array<std::int32_t, 4> colour{};
    float scaleX = 0.0f;
    float scaleY = 0.0f;
};

struct DrawnMarker {
    std::array<std::uint64_t, 24> slots{};
    Vec3 position;
    std::int32_t alpha = 0;
};

struct ObjectiveMessage {
    std::uint64_t frame = 0;
    std::string text;
};

struct KeyQuery {
    std::uint64_t frame = 0;
    bool async = false; // GetAsyncKeyState rather than GetKeyState
    int virtualKey = 0;
};

// A game pad's buttons, as tests and the sandbox press them.
enum class PadButton { rb, up, down, left, right, x, b, y, a };
constexpr std::size_t padButtonCount = 9;

// The pad and the game's controls it drives (some also driven by keyboard keys: RB's
// frontend control by E, the D-pad's by the arrow keys; D-pad up is also the whistle, on foot
// and on horseback; the menus' accept, cancel and options by A, B, X, Y or Enter, Backspace,
// Space and F; the pause menu's key control by Escape alone). A control is down while a button or
// key behind it is, and just pressed in the frame it went down; the states are taken at each
// frame's start. A disable lasts the frame it was called in: the disabled control reads up through
// IS_CONTROL_PRESSED, and reads as ever through IS_DISABLED_CONTROL_JUST_PRESSED.
struct PadState {
    std::array<bool, padButtonCount> down{};
    // The device of the last input: a button pressed makes it the pad, a key the keyboard.
    // IS_USING_KEYBOARD_AND_MOUSE answers false while it is the pad.
    bool lastInputPad = false;
    std::vector<std::uint32_t> controlsDown;       // this frame's
    std::vector<std::uint32_t> controlsDownBefore; // the frame before's
    std::vector<std::uint32_t> disabled;           // controls disabled in this frame
    // The frames in which the game whistled for the horse: the whistle went down and was not
    // disabled in its frame.
    std::vector<std::uint64_t> whistleFrames;
    std::vector<std::pair<std::uint64_t, PadButton>> scheduledReleases; // frame, button
};

// A rectangle drawn for one frame: centre and size in screen fractions, and its colour.
struct DrawnRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::array<std::int32_t, 4> colour{};
};

// The GPS's multi-point route, as the route natives leave it: started with a colour, its
// points in order, shown once rendered. A clear leaves none.
struct GpsRoute {
    bool started = false;
    std::uint32_t colour = 0;
    std::vector<Vec3> points;
    bool rendered = false;
    int starts = 0;
    int clears = 0;
};

// A sound the plug-in played through the game's frontend sound native.
struct PlayedSound {
    std::uint64_t frame = 0;
    std::string name;
    std::string soundSet;
};

struct PromptState {
    Handle handle = 0; // 0 until registered
    bool registered = false;
    bool enabled = false;
    bool visible = false;
    bool standardMode = false;
    std::uint32_t controlHash = 0;
    std::string label;              // the text it shows now
    std::vector<std::string> texts; // every text it was given, the registration's first
    bool completionPending = false;
    int completionsReported = 0;
};

struct KeyboardAnswer {
    bool cancelled = false;
    std::string text;
    int framesOpen = 0;        // frames the keyboard stays open before this answer closes it
    bool keepsDefault = false; // confirms the default text as the keyboard opened on it
};

struct OnScreenKeyboard {
    bool open = false;
    bool answered = false; // an answer is bound to the open keyboard
    KeyboardAnswer answer;
    std::uint64_t closesAtFrame = 0;
    std::int32_t maxLength = 0;
    std::vector<std::uint64_t> openArgs;
    std::string defaultText; // the text the keyboard opened on (its fourth argument)
    bool hasResult = false;  // closed; resultText is valid unless cancelled
    bool resultCancelled = false;
    std::string resultText;
    int opened = 0;
    std::vector<KeyboardAnswer> queue;
};

// A blip on the game's map, as the plug-in made it. Removed blips stay, no longer alive.
struct MapBlip {
    Handle handle = 0;
    std::uint32_t style = 0;
    std::uint32_t sprite = 0; // 0 until set
    Vec3 position;
    bool named = false;
    std::string name;
    bool alive = true;
};

// The screen fade and the game's loading of the world, as the arrival's natives see them.
// Each count of frames runs from the call that starts it (the first collision request at a
// point; an entity's last move); a negative count means never. A test sets the counts, and
// `screenDark` for a screen the game has darkened itself (a cut, a loading screen).
struct WorldLoading {
    int fadeOutFrames = 30;      // the fade out's call until IS_SCREEN_FADED_OUT holds
    int sceneFrames = 30;        // LOAD_SCENE_START_SPHERE until IS_LOAD_SCENE_LOADED holds
    int collisionFrames = 30;    // until _HAS_COLLISION_LOADED_AT_COORD holds at the point
    int aroundEntityFrames = 10; // until HAS_COLLISION_LOADED_AROUND_ENTITY holds
    bool screenDark = false;
    bool fadingOut = false; // a fade out called and no fade in since
    std::uint64_t fadeOutFrame = 0;
    int fadeOuts = 0;
    int fadeIns = 0;
    // The next this many DO_SCREEN_FADE_IN calls do not take (the game darkens the screen
    // again at once, say): the screen stays as it was. A test sets it.
    int fadeInsIgnored = 0;
    bool sceneLoading = false; // from LOAD_SCENE_START_SPHERE to LOAD_SCENE_STOP
    // A load scene the game or another script runs: IS_LOAD_SCENE_ACTIVE holds, and a start
    // meanwhile is a fault. A test sets it.
    bool otherSceneActive = false;
    // LOAD_SCENE_START_SPHERE answers false and starts nothing, as when the game refuses.
    bool sceneStartRefused = false;
    int sceneStarts = 0; // LOAD_SCENE_START_SPHERE calls, refused ones included
    Vec3 sceneCentre;
    float sceneRadius = 0.0f;
    std::uint64_t sceneStartFrame = 0;
    std::uint64_t sceneStopFrame = 0;
    bool sceneLoadedAtStop = false;
    int scenesStopped = 0;
    std::vector<std::pair<Vec3, std::uint64_t>> collisionRequests; // point, first request
};

// A simple camera over the world: the screen shows `width` by `height` world units
// around the centre, north up. Points outside give no screen point.
struct Camera {
    bool followPlayer = true;
    Vec3 centre;
    float width = 40.0f;
    float height = 22.5f;
    // The game's camera behind the player: its heading relative to the character's and its
    // pitch scale, as SET_GAMEPLAY_CAM_RELATIVE_HEADING last set them; the world view above
    // stays north up.
    float relativeHeading = 0.0f;
    float relativePitchScale = 1.0f;
    int relativeHeadingSets = 0;
};

// What the travel rules ask of the game about the player: cash (in cents, as the game's money
// natives count it), the law's wanted level and a law incident in progress, a fight, a
// mission. A test or a sandbox script sets them.
struct PlayerStanding {
    std::int64_t cashCents = 0;
    int wantedLevel = 0;
    bool lawIncident = false;
    bool inCombat = false;
    bool onMission = false;
    std::int64_t cashTaken = 0; // cents taken by _MONEY_DECREMENT_CASH_BALANCE, in all
};

// Where the script's time goes in each frame, measured when `enabled` in ticks of the timing
// clock (timingTicks): from the host's resuming the script to the script's next wait, and the
// part of that spent inside the hook's native operations (nativeInit, nativePush64,
// nativeCall). Each frame starts the figures afresh. The plug-in's own time is the
// difference, plus the timing's own cost outside the timed operations: an upper bound.
struct ScriptTiming {
    bool enabled = false;
    bool timeNatives = true; // off: only the whole span, with nothing added inside it
    std::uint64_t scriptTicks = 0;
    std::uint64_t hookTicks = 0;
    std::uint64_t hookOperations = 0; // each one timed by two clock reads
};

// The plug-in's own clock off Windows (platform/plugin_clock.h), by which it measures how
// long its own work in a frame takes. It stands still unless a test moves it, so that every
// run does the same work in the same frames: each reading moves it on by `stepMicros`, as
// work of that length between two readings would. `machine` makes it the machine's steady
// clock instead (the sandbox, the benchmarks).
struct PluginClock {
    bool machine = false;
    std::int64_t micros = 0;
    std::int64_t stepMicros = 0;
    std::uint64_t readings = 0;
};

struct Host {
    // Clock: frames of 1/60 s.
    std::uint64_t frame = 0;
    std::uint64_t clockMicros = 0;
    // The game timer reads this plus the clock's whole milliseconds; a test sets it to start
    // the game's count elsewhere (near its wrap, say).
    std::uint32_t gameTimerBase = 0;
    // A stopped game timer reads this, whatever the clock; negative while it runs. A test
    // sets it, to model a game clock that stands still.
    std::int64_t gameTimerStoppedAt = -1;

    // World. The player id and the first handle are arbitrary, but not 0 (the game's "none")
    // and far apart, so that an id passed where a handle belongs finds nothing.
    std::uint32_t playerId = 7;
    Handle playerPed = 0;
    Handle lastVehicle = 0; // written by boardVehicle and setLastVehicle
    std::vector<Entity> entities;
    Handle nextHandle = 100;
    Camera camera;
    PlayerStanding standing;
    // How far above its feet the game keeps a ped's position (about 1.0 in the game, which is
    // why a portal end is stored 1.0 below the player). A ped placed by the set-coords native
    // stands on its feet at the point given: its position is that point raised by this
    // much. 0 places it at the point itself; the sandbox sets 1.0.
    float pedHeightAboveFeet = 0.0f;
    // The file version of the game's executable, as its version resource gives it
    // ("1.0.1491.50"); empty for an executable without one. Off Windows the plug-in reads it
    // here for its log's start line; the sandbox sets one.
    std::string gameExecutableVersion;

    // Keyboard source
    std::array<bool, 256> keyDown{};
    std::array<bool, 256> pressedSinceAsync{};
    std::vector<std::pair<std::uint64_t, int>> scheduledReleases; // frame, key
    // GetKeyState answers given front first, for any key, in place of the keyboard's state;
    // lets a test change a key between the two queries of one key test.
    std::vector<std::int16_t> scriptedKeyStates;
    // Keys typed while another program is in front reach the key states all the same.
    Foreground foreground = Foreground::game;

    // Pad source
    PadState pad;

    // Game UI. The first prompt begun (the plug-in's teleport prompt), and those begun after
    // it, in order.
    PromptState prompt;
    std::vector<PromptState> laterPrompts;
    OnScreenKeyboard keyboard;
    WorldLoading loading;
    // The game's pause menu is up: IS_PAUSE_MENU_ACTIVE answers so. Escape opens it in a
    // frame in which its control was not disabled; a test sets or clears it.
    bool pauseMenuActive = false;
    GpsRoute gps;

    // The map's blips, in the order they were made. The game's pool holds at most
    // `blipLimit` live ones (negative: no limit); when it is full, a new blip is 0.
    std::vector<MapBlip> blips;
    int blipLimit = -1;

    // What the plug-in produced
    bool recordCalls = true;  // call log and key queries; benchmarks switch it off
    bool recordOutput = true; // texts, markers and messages
    std::vector<NativeCallRecord> calls;
    std::vector<KeyQuery> keyQueries;
    std::vector<DrawnText> texts;     // this frame's
    std::vector<DrawnMarker> markers; // this frame's
    std::vector<DrawnRect> rects;     // this frame's
    std::vector<ObjectiveMessage> objectives;
    std::vector<PlayedSound> sounds;
    std::uint64_t teleports = 0; // set-coords calls on a known entity
    ScriptTiming timing;
    PluginClock pluginClock;

    // Called at the start of every frame, before anything else; the Windows runner takes
    // in its queued keyboard input here. Null for none.
    void (*beforeFrame)() = nullptr;

    // Fault injection: a native with this hash throws std::runtime_error instead of
    // answering, as an unexpected failure inside the plug-in would. 0 for none.
    std::uint64_t throwingNative = 0;

    // Script
    HINSTANCE__* registeredModule = nullptr;
    void (*registeredEntry)() = nullptr;
    int registrations = 0;
    int unregistrations = 0;
    // Game reloads (a save loaded, a new game): each ended the script's run and runs its entry
    // again from the next frame, the module staying loaded.
    int gameReloads = 0;
    // Prompts begun in this host's life, over every reload: a new game never hands out a
    // handle an earlier one gave.
    std::uint32_t promptsBegun = 0;
    // Handles the game gave before its last reload (prompts, blips, the player's character):
    // a native naming one is a fault, since the game that made it is gone.
    std::vector<Handle> staleHandles;
    std::string fault; // first host fault, empty while none
};

// The process-wide emulated host.
Host& host();

// --- Set-up -----------------------------------------------------------------------------
// Stops any script and starts over: frame 0, a player character at the origin, nothing
// else in the world, no keys down, nothing recorded.
void resetHost();
// The module handle the emulated loader gives the plug-in.
HINSTANCE__* pluginModule();
// Runs `body` as the registered script, in place of a plug-in's entry (for tests of code
// that waits).
void startScript(std::function<void()> body);
bool isScriptRunning();
bool isScriptFinished();
// The game reloads, as the hook sees a save loaded or a new game started: the script's run
// ends (its waits unwind), the game's prompts, blips and the player's character handle are
// made stale (a native on one is a fault), the on-screen keyboard closes, the screen shows the
// world, and the registered entry (or the test's script) runs again from the next frame. The
// module stays loaded: nothing is unregistered.
void reloadGame();
// True when the game handed out `handle` before its last reload.
bool isStaleHandle(Handle handle);

// --- World ------------------------------------------------------------------------------
Handle addPed(Vec3 position);
Handle addMount(Vec3 position);
Handle addVehicle(Vec3 position);
Entity* findEntity(Handle handle);
Vec3 positionOf(Handle handle);
// The straight-line distance, height included, as the distance native measures it.
float straightDistance(Vec3 a, Vec3 b);
// Moves the entity and whoever rides or sits in it; a rider moved alone gets off.
void placeEntity(Handle handle, Vec3 position);
void mountOn(Handle ped, Handle mount);
void dismount(Handle ped);
void boardVehicle(Handle pedOrMount, Handle vehicle);
void leaveVehicle(Handle pedOrMount);
// The player's last vehicle and a ped's last mount, as if they had just been left; boarding
// and mounting set them too.
void setLastVehicle(Handle vehicle);
void setLastMount(Handle ped, Handle mount);
// Turns the entity, and whoever rides or sits in it, to face `heading` (taken into 0..360).
void turnEntity(Handle handle, float heading);
float headingOf(Handle handle);

// --- Map blips --------------------------------------------------------------------------
// The blip with this handle, alive or removed; null when none was made.
const MapBlip* findBlip(Handle handle);
// Blips on the map now.
std::size_t liveBlipCount();
// The game drops a blip of its own accord (as it may on a mission or a save's load).
void dropBlip(Handle handle);
// --- Screen fade and world loading ----------------------------------------------------
// What IS_SCREEN_FADED_OUT answers now.
bool isScreenFadedOut();
// No fade out is on the screen and the game has not darkened it: the player sees the world.
bool isScreenClear();
// What IS_LOAD_SCENE_LOADED answers now (a scene must be loading).
bool isSceneLoaded();
// The same count of frames (negative: never) for the scene, the collision at a point and
// around an entity.
void setLoadFrames(int frames);

// --- Camera -----------------------------------------------------------------------------
// A normalised screen point: 0..1 across from the left and down from the top.
struct ScreenPosition {
    float x = 0.0f;
    float y = 0.0f;
};
// Where the camera puts a world point (height plays no part); off the screen outside 0..1.
ScreenPosition screenPositionOf(Vec3 world);
bool isOnScreen(ScreenPosition point);

// --- Input ------------------------------------------------------------------------------
void pressKey(int virtualKey);
void releaseKey(int virtualKey);
// Presses now and releases once the next frame has run.
void tapKey(int virtualKey);
// Presses now and keeps the key down for the next `frames` frames.
void holdKey(int virtualKey, int frames);
// Lets a held key go now, its later release dropped: a hold cut short.
void endKeyHold(int virtualKey);
// A pad's button down and up: pressing makes the pad the device of the last input.
void pressPadButton(PadButton button);
void releasePadButton(PadButton button);
// Presses now and releases once the next frame has run.
void tapPadButton(PadButton button);
// Presses now and keeps the button down for the next `frames` frames.
void holdPadButton(PadButton button, int frames);
// Lets a held button go now, its later release dropped: a hold cut short.
void endPadButtonHold(PadButton button);
// The pad's button behind a game control; false for a control on no button.
bool padButtonOf(std::uint32_t control, PadButton& button);
// The control is down in this frame, disabled or not / went down in this frame.
bool isControlDown(std::uint32_t control);
bool isControlJustPressed(std::uint32_t control);
bool isControlDisabled(std::uint32_t control);
// Presses the prompt's control: completes the prompt if it is enabled and visible.
void pressPromptControl();
// Presses a control by its hash: completes every prompt on it that is enabled and visible.
void pressControl(std::uint32_t controlHash);
// The game's page control of prompts, INPUT_PROMPT_PAGE_NEXT (Q on the keyboard).
void pressPromptPageNext();
// The prompt with this handle, the first or a later one; null when none was begun.
const PromptState* findPrompt(Handle handle);
// The game's hash of a name, such as a control's, as its hash native answers.
std::uint32_t gameHashOf(const char* name);
// The game's page control of prompt groups: Q on the keyboard, the pad's page button.
constexpr const char* pageNextControl = "INPUT_PROMPT_PAGE_NEXT";
// The first prompt begun on this control; null when none.
const PromptState* promptOnControl(std::uint32_t controlHash);
// Answers the next on-screen keyboard with a text, after it has stayed open some frames.
void queueTypedText(const std::string& text, int framesOpen = 0);
// Confirms the next on-screen keyboard's default text unchanged.
void queueKeptDefault(int framesOpen = 0);
// Backs out of the next on-screen keyboard.
void queueCancelledInput(int framesOpen = 0);

// --- Frames -----------------------------------------------------------------------------
// Runs one frame: the clock advances, this frame's records start empty, scheduled key
// releases happen, and the script runs until it waits. Throws on a host fault.
void runFrame();
void runFrames(int count);
// Runs frames until `done` holds (checked after each frame) or `limit` frames have run;
// true when it held.
bool runUntil(const std::function<bool()>& done, int limit);
// What the game timer reads now: game time advances with the frames, 1/60 s each.
std::uint32_t gameTimerMillis();

// What the plug-in's own clock reads now, in microseconds (see PluginClock); moves it on.
std::int64_t readPluginClock();

// --- Timing -----------------------------------------------------------------------------
// The clock the script timing reads: the processor's time-stamp counter where there is one
// (a few nanoseconds a read, where the system clock may take a hundred under Wine), else
// the steady clock's nanoseconds. Ticks from an arbitrary start.
std::uint64_t timingTicks();
// Ticks per second, measured against the steady clock over about `millis` milliseconds.
double measureTimingTicksPerSecond(int millis);

// --- Records ----------------------------------------------------------------------------
// Calls of one native, in order.
std::vector<NativeCallRecord> callsOf(std::uint64_t hash);
// Objective texts in order.
std::vector<std::string> objectiveTexts();
void clearRecords();

// --- Host faults ------------------------------------------------------------------------
// Records the fault and stops the script; on the test's side throws std::logic_error.
[[noreturn]] void hostFault(const std::string& message);

// Slot helpers for tests that build expected slots by hand.
std::uint64_t floatSlot(float value);
float slotFloat(std::uint64_t slot);

} // namespace emu
