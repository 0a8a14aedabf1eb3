// The teleport: companions first (the last vehicle, then the last mount, beside the
// destination, for the first `companionPortals` portals of the list only),
// then the player.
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
};

// Moves the player (with whatever it rides or sits in) to the destination end, and the
// nearby last vehicle and last mount beside it, for the record at `position`. Returns which
// companions it moved.
CompanionsTaken teleportWithCompanions(const PortalEndpoint& destination, std::int32_t position,
                                       int companionPortals);
