// The plug-in's own clock: how long its own work has taken within a frame, so that a long
// task is spread over frames. Windows' performance counter; off Windows the emulated game
// host's model of it, which a test moves at will. Never for a wait the player feels: that
// counts game time (game/game_time.h), which stands still while the game is paused.
#pragma once

#include <cstdint>

// Microseconds from an arbitrary start; only differences of two readings mean anything.
std::int64_t readPluginClockMicros();
