// The teleport: companions first (the last vehicle, then the last mount, beside the
// destination, for the portals that take them: by the portal's file, else the first
// `companionPortals` portals of the list), then the player, turned to the end's heading.
#pragma once

#include "portals/records.h"

#include <cstdint>

// Companions stand this far along x from the destination.
constexpr float companionOffset = 3.0f;

// Who came along with the player.
struct CompanionsTaken {
    bool vehicle = false; // the last vehicle (a wagon, say)
    bool mount = false;   // the last mount (a horse, say)
};

// One wait of an arrival behind the fade: the game time it took, or ran for until its limit.
struct TeleportWait {
    std::int32_t millis = 0;
    bool limitReached = false;
};

// What one teleport did, for its line in the log.
struct TeleportReport {
    bool faded = false;     // behind the screen fade: the waits are its own; else all 0
    TeleportWait fadeOut;   // until the screen was dark
    TeleportWait worldLoad; // then until the world at the far end was loaded
    TeleportWait ground;    // from the moves until the ground around the player was there
    int fadeIns = 0;        // fade ins at the end: more than one when the screen stayed dark
    CompanionsTaken companions;
    std::int32_t paidCents = 0; // the fare taken on arrival; 0 for a free trip
};

// Whether the portal at list position `position` takes the nearby wagon and horse: its file's
// rule, or without one whether it is among the first `companionPortals` in folder order.
bool takesCompanions(CompanionsRule rule, std::int32_t position, int companionPortals);

// Moves the player (with whatever it rides or sits in) to the destination end, and the
// nearby last vehicle and last mount beside it when `companionsCome`; then, at an end with a
// heading, turns the player and what carries the player that way, and the camera behind.
// Returns which companions it moved.
CompanionsTaken teleportWithCompanions(const PortalEndpoint& destination, bool companionsCome);
