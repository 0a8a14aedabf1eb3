// The game's own clock. A wait the player feels in the game is measured in game time, which
// stands still while the game is paused or loading; the machine's clock runs on meanwhile.
#pragma once

#include <cstdint>

// Milliseconds of game time from an arbitrary start. The count may wrap: compare readings
// by their difference, never by their order.
std::int32_t getGameTimer();
