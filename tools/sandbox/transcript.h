// The sandbox's transcript: what a person could see after a frame (a snapshot of the emulated
// game), the lines telling what changed from one snapshot to the next, and one frame step
// that adds them. The script runner prints these lines; the screen draws from a snapshot.
#pragma once

#include "sandbox/world.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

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
    float heading = 0.0f; // the way the player faces, in the game's degrees
    // The cash and any flag of the player's standing that a script set: "$12.50, wanted 2".
    std::string standing;
    emu::Vec3 horse;
    emu::Vec3 wagon;
    std::vector<MarkerView> markers;
    std::vector<TextView> texts;
    bool promptShows = false;
    std::string promptLabel;
    // The "Next destination" prompt, on the game's page control (Q), where portals meet.
    bool nextShows = false;
    std::string nextLabel;
    bool keyboardOpen = false;
    std::size_t messageCount = 0;
    std::size_t whistles = 0; // the game's whistles for the horse so far (D-pad up)
    // The screen fade and the world's loading around a teleport's far end.
    std::string screen = "clear"; // "clear", "fading" (out) or "dark"
    bool loading = false;
    emu::Vec3 loadingAt;
    std::uint64_t loadingFrames = 0; // so far, or in all when it stopped
    int loadsStopped = 0;
    bool loadedAtStop = false;
    // The portal list's panel and highlight, as the game drew them this frame, and the GPS
    // route the plug-in set: shown while `routeShown`, to `routeEnd`.
    std::vector<emu::DrawnRect> rects;
    bool routeShown = false;
    emu::Vec3 routeEnd;
};
Snapshot takeSnapshot(const World& world);

// "$12.50", then "wanted 2", "law incident", "in combat", "on a mission" for each that holds.
std::string standingText(const emu::PlayerStanding& standing);

// What the player sees of an arrival: "screen fading", "screen dark", or "screen dark,
// loading the world at (x, y, z): N frames"; empty while the screen is clear.
std::string arrivalText(const Snapshot& snapshot);

// Lines telling what differs in `after` from `before`, starting with "frame N"; empty when
// nothing does. Messages posted since `before` are listed in order.
std::vector<std::string> describeChanges(const Snapshot& before, const Snapshot& after);

// The blips on the game's map, one line each ("  blip "Camp" at (x, y, z)"), in the order
// they were made; "  blips: none" when there are none.
std::vector<std::string> blipLines();

// The frames run so far and what was said about them.
struct Transcript {
    Snapshot last;
    std::vector<std::string> lines;
};
// Runs one frame and adds what changed.
void stepFrame(const World& world, Transcript& transcript);

} // namespace sandbox
