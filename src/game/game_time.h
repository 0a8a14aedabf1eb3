// The game's own clock. A wait the player feels in the game is measured in game time, which
// stands still while the game is paused or loading; the machine's clock runs on meanwhile.
#pragma once

#include <cstdint>

// Milliseconds of game time from an arbitrary start. The count may wrap: compare readings
// by their difference, never by their order.
std::int32_t getGameTimer();

// The most game time one frame counts for in a wait: a clock that jumps ahead ends no wait at
// once.
constexpr std::int32_t longestFrameMillis = 1000;
// The game time one frame adds to a wait: the clock's step from `previous` to `now` across
// its wrap, where a step back (the clock set back, or jumped more than half its range ahead)
// counts nothing and a long step counts longestFrameMillis.
std::int32_t countedStep(std::int32_t previous, std::int32_t now);
