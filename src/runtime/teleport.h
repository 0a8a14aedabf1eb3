// The teleport: companions first (the last vehicle, then the last mount, beside the
// destination, for the first `companionPortals` portals of the list only),
// then the player.
#pragma once

#include "portals/records.h"

#include <cstdint>

// Companions stand this far along x from the destination.
constexpr float companionOffset = 3.0f;

// Moves the player (with whatever it rides or sits in) to the destination end, and the
// nearby last vehicle and last mount beside it, for the record at `position`.
void teleportWithCompanions(const PortalEndpoint& destination, std::int32_t position,
                            int companionPortals);
