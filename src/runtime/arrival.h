// The arrival behind a screen fade: the screen goes dark, the world at the far end loads,
// everyone moves as the one-frame teleport moves them, the ground settles around the player,
// and the screen comes back. It waits frames inside the tick's call, as the wizard does; no
// key is looked at and nothing is drawn meanwhile. Each wait has a limit in game time, counted
// forward only, and one in frames should the game's clock stand still; every way through, a
// limit reached or a failure inside, ends with the fade in, tried again each second the screen
// stays fully dark, for up to 10 s: a screen left dark would end the game for the player. Owns
// nothing between arrivals.
#pragma once

#include "portals/records.h"
#include "runtime/teleport.h"

#include <cstdint>

struct PluginState;

// Fade durations, and each step's limit in milliseconds of game time from its first call.
constexpr std::int32_t arrivalFadeMilliseconds = 500;
constexpr std::int32_t fadeOutLimit = 1000;
constexpr std::int32_t worldLoadLimit = 10000;
constexpr std::int32_t groundSettleLimit = 2000;
// After the fade in: how long a screen may stay fully dark before it is faded in again, and
// how long it is faded in again before it is left to the game (and the log told).
constexpr std::int32_t fadeInCheckLimit = 1000;
constexpr std::int32_t darkScreenLimit = 10000;
// The world within this radius of the destination is loaded before anyone moves.
constexpr float arrivalSceneRadius = 50.0f;

// Takes the player and companions to `destination` (the record at `position`) behind the
// fade. Called by the tick in the frame the prompt completed; returns in the frame of the
// fade in, with each wait's game time and who came along.
// A limit reached is written to the log.
TeleportReport arriveBehindFade(PluginState& state, const PortalEndpoint& destination,
                                std::int32_t position);
