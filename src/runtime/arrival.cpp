// The arrival behind a screen fade.

#include "runtime/arrival.h"

#include "game/game_time.h"
#include "game/position.h"
#include "game/prompt.h"
#include "game/world_loading.h"
#include "host/hook.h"
#include "log/log.h"
#include "runtime/plugin_state.h"
#include "runtime/teleport.h"

#include <cstdio>
#include <exception>

namespace {
// Milliseconds from `start` to `now` on the game's clock, across its wrap.
std::int32_t elapsedSince(std::int32_t start, std::int32_t now) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(start));
}

// One step's wait, from the frame after the step's first calls: the game's clock read once a
// frame, then `done` asked, until it holds or `limit` has passed since `start`. `now` ends
// as the last frame's reading, the next step's start. False when the limit was reached.
template <typename Done>
bool waitFrames(Done done, std::int32_t start, std::int32_t limit, std::int32_t& now) {
    for (;;) {
        scriptWait(0);
        now = getGameTimer();
        if (done()) {
            return true;
        }
        if (elapsedSince(start, now) >= limit) {
            return false;
        }
    }
}

void logLimitReached(Log& log, const WorldPosition& destination, const char* what) {
    char line[192] = {};
    std::snprintf(line, sizeof line, "Teleport to (%.2f, %.2f, %.2f): %s",
                  static_cast<double>(destination.x), static_cast<double>(destination.y),
                  static_cast<double>(destination.z), what);
    logLine(log, line);
}

// Everything after the fade out: load, move, settle.
void arriveInTheDark(PluginState& state, const PortalEndpoint& destination, std::int32_t position,
                     std::int32_t& now) {
    const WorldPosition& d = destination.position;
    if (!waitFrames(isScreenFadedOut, now, fadeOutLimit, now)) {
        logLimitReached(state.log, d, "the screen did not fade out within 1 s");
    }
    requestCollisionAt(d);
    startLoadScene(d, arrivalSceneRadius);
    bool loaded = false;
    try {
        // The game drops a collision request not renewed each frame.
        loaded = waitFrames(
            [&d] {
                requestCollisionAt(d);
                return isLoadSceneLoaded() && hasCollisionLoadedAt(d);
            },
            now, worldLoadLimit, now);
    } catch (const std::exception&) {
        stopLoadScene();
        throw;
    }
    stopLoadScene();
    if (!loaded) {
        logLimitReached(state.log, d, "the world did not load within 10 s");
    }
    teleportWithCompanions(destination, position, state.settings.companionPortals);
    // Asked at once, in the frame of the moves, where this step's wait starts.
    const auto groundIsThere = [] { return hasCollisionLoadedAround(getPlayerPed()); };
    if (!groundIsThere() && !waitFrames(groundIsThere, now, groundSettleLimit, now)) {
        logLimitReached(state.log, d, "the ground around the player did not load within 2 s");
    }
}
} // namespace

void arriveBehindFade(PluginState& state, const PortalEndpoint& destination,
                      std::int32_t position) {
    std::int32_t now = getGameTimer();
    setPromptEnabled(state.prompt.handle, false);
    setPromptVisible(state.prompt.handle, false);
    fadeScreenOut(arrivalFadeMilliseconds);
    try {
        arriveInTheDark(state, destination, position, now);
    } catch (const std::exception&) {
        // The frame is lost to the failure, but the player gets the screen back.
        fadeScreenIn(arrivalFadeMilliseconds);
        throw;
    }
    fadeScreenIn(arrivalFadeMilliseconds);
}
