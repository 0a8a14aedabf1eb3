// Blips on the game's map: the game's own warp icon at a world position, named by a text.
// Only makes and removes single blips; which portal ends get one, and when, belongs to the
// portals' refresh. Handles are the game's; 0 is its "no blip" (its pool is full). The
// game's blip pool is shared with its own scripts, so callers keep their count small.
#pragma once

#include "host/world_position.h"

#include <cstdint>

using BlipHandle = std::int32_t;

// Adds a warp blip at `position`, named `name` unless it is null or empty. Returns its
// handle, or 0 when the game gave none (nothing else is then called for it).
BlipHandle addMapBlip(const WorldPosition& position, const char* name);

// Removes a blip this plug-in made while the game still has it; one the game already
// dropped is only forgotten. `blip` is 0 afterwards; a 0 handle calls nothing.
void removeMapBlip(BlipHandle& blip);
