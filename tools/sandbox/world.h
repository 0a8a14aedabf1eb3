// The sandbox's world: the emulated host with the plug-in attached, the player, a horse and a
// wagon beside it, and the commands a person (keys) or a script (lines) gives it. It drives
// the real plug-in code; it never touches the plug-in's own state, only the emulated game
// around it. Frames are run by the session and the transcript, not here.
//
// The world is flat and has no ground: entities keep their height until moved, as in the
// emulated host. As in the game, the player's position is standingHeight above its feet:
// the plug-in stores a spot that far below the player, and a character it moves stands on
// its feet at the point it is given.
#pragma once

#include "emulator.h"

#include <cstddef>
#include <filesystem>
#include <string>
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
// How close the player must be to get on the horse or into the wagon.
constexpr float reachDistance = 3.0f;
// How far above its feet a character's position is: the wizard stores a spot this far below
// where the player stood, and "go" and the plug-in's teleports stand the player there.
constexpr float standingHeight = 1.0f;
// The game version the sandbox's game claims, for the log's start line: the release the Wine
// runner's executable stands in for as well.
constexpr const char* sandboxGameVersion = "1.0.1491.50";

// The player's cash at the start, in cents: $50.00.
constexpr std::int64_t sandboxStartingCashCents = 5000;

// How many frames the world takes to load around a teleport's far end (the scene, the
// collision there, and the ground around the player once moved); neverLoads for never.
constexpr int defaultLoadFrames = 30;
constexpr int neverLoads = -1;

// A fresh emulated host with the horse and the wagon beside the player, and the plug-in
// attached as the loader would attach it; its script starts with the first frame. The
// call log is off, since the sandbox may run for hours. Uses the working directory's
// Portals folder.
World startWorld(int loadFrames = defaultLoadFrames);
// Detaches the plug-in, which stops its script.
void stopWorld();

// What a sandbox's folder starts with: a copy of the bundled portals as its Portals folder
// (an empty one when `examples` does not exist) and of the shipped settings file, byte for
// byte, as its Portals.ini (none when `settings` does not exist).
struct StartingFiles {
    std::filesystem::path examples;
    std::filesystem::path settings;
};

// A new folder under the system's temporary folder holding the starting files; returns its
// path.
std::filesystem::path makeFreshWorkFolder(const StartingFiles& starting);
// Readies `folder` (made when missing), kept between runs: the starting files go where none
// stands yet, and an edited Portals.ini or the portals made are left alone. `fresh` first
// removes what the plug-in keeps there (the Portals folder, Portals.ini and both logs), so
// that all starts again from the starting files. Returns one line for each thing it did.
std::vector<std::string> readyKeptFolder(const std::filesystem::path& folder,
                                         const StartingFiles& starting, bool fresh);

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
    tapPad,        // the pad's `padButtons` down together for one frame
    promptControl, // the prompt's control: the game's INPUT_ENTER, on the E key
    nextControl,   // the "Next destination" prompt's: the game's INPUT_PROMPT_PAGE_NEXT, on Q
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
    listBlips,   // lists the blips on the game's map; no input, no frame
    face,        // turns the carrier to `amount` degrees
    setStanding, // sets the player's `text` (cash, wanted, law, combat, mission) to `amount`
    quit,
    // The game reloads (a save loaded): the plug-in's script runs again in the same module,
    // and the game's prompts, blips and the player's handle are new.
    reloadGame,
};

struct Command {
    CommandKind kind = CommandKind::none;
    emu::Vec3 vector;
    bool withHeight = false;
    std::vector<int> keys;
    std::string text;
    int frames = 0;
    int holdFrames = 1; // frames `keys` stay down (a chord's modifier: two)
    std::vector<emu::PadButton> padButtons = {}; // down together (tapPad)
    double amount = 0.0; // face's degrees; setStanding's value (cash in cents, 1 or 0 for on/off)
};

// The way a walk of (dx, dy) faces, in the game's degrees: 0 north (+y), 90 west, counter-
// clockwise.
float headingOfStep(float dx, float dy);

// Applies a command's input to the world without running a frame; "type", "cancel",
// "wait" and "quit" do nothing here. Returns the sandbox's own remark, empty when none
// (e.g. "the horse is 7.2 away: walk within 3 to mount").
std::string applyInput(World& world, const Command& command);

} // namespace sandbox
