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

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {
// The most game time one frame counts for: a clock that jumps ahead ends no wait at once.
constexpr std::int32_t longestFrameMillis = 1000;
// Whatever the clock does, a wait also ends after this many frames per second of its limit:
// three times the limit at 60 frames a second.
constexpr std::int64_t backstopFramesPerSecond = 3 * 60;

// The game time one frame adds to a wait: the clock's step from `previous` to `now` across
// its wrap, where a step back (the clock set back, or jumped more than half its range ahead)
// counts nothing and a long step counts one second.
std::int32_t countedStep(std::int32_t previous, std::int32_t now) {
    const auto step = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                static_cast<std::uint32_t>(previous));
    return std::clamp(step, std::int32_t{0}, longestFrameMillis);
}

// One step's wait, from the frame after the step's first calls: the game's clock read once a
// frame, then `done` asked, until it holds or `limit` of game time has passed since `start`,
// counted frame by frame forward only, or the backstop's frames have run. `now` ends as the
// last frame's reading, the next step's start. Returns the game time counted, and whether a
// limit was reached.
template <typename Done>
TeleportWait waitFrames(Done done, std::int32_t start, std::int32_t limit, std::int32_t& now) {
    const std::int64_t frameLimit = std::int64_t{limit} * backstopFramesPerSecond / 1000;
    TeleportWait wait;
    std::int32_t previous = start;
    for (std::int64_t frames = 1;; ++frames) {
        scriptWait(0);
        now = getGameTimer();
        wait.millis += countedStep(previous, now);
        previous = now;
        if (done()) {
            return wait;
        }
        if (wait.millis >= limit || frames >= frameLimit) {
            wait.limitReached = true;
            return wait;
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

// Everything after the fade out: load, move, settle. Fills in the report's waits and
// companions.
void arriveInTheDark(PluginState& state, const PortalEndpoint& destination, std::int32_t position,
                     std::int32_t& now, TeleportReport& report) {
    const WorldPosition& d = destination.position;
    report.fadeOut = waitFrames(isScreenFadedOut, now, fadeOutLimit, now);
    if (report.fadeOut.limitReached) {
        logLimitReached(state.log, d, "the screen did not fade out within 1 s");
    }
    requestCollisionAt(d);
    // A scene already loading (the game's or another script's) is left alone, and one the
    // game refused to start is neither asked about nor stopped: collision alone is awaited.
    const bool ownScene = !isLoadSceneActive() && startLoadScene(d, arrivalSceneRadius);
    try {
        // The game drops a collision request not renewed each frame.
        report.worldLoad = waitFrames(
            [&d, ownScene] {
                requestCollisionAt(d);
                return (!ownScene || isLoadSceneLoaded()) && hasCollisionLoadedAt(d);
            },
            now, worldLoadLimit, now);
    } catch (const std::exception&) {
        if (ownScene) {
            stopLoadScene();
        }
        throw;
    }
    if (ownScene) {
        stopLoadScene();
    }
    if (report.worldLoad.limitReached) {
        logLimitReached(state.log, d, "the world did not load within 10 s");
    }
    report.companions =
        teleportWithCompanions(destination, position, state.settings.companionPortals);
    // Asked at once, in the frame of the moves, where this step's wait starts.
    const auto groundIsThere = [] { return hasCollisionLoadedAround(getPlayerPed()); };
    if (!groundIsThere()) {
        report.ground = waitFrames(groundIsThere, now, groundSettleLimit, now);
        if (report.ground.limitReached) {
            logLimitReached(state.log, d, "the ground around the player did not load within 2 s");
        }
    }
}

// The fade in, and again each second the screen stays fully dark (the game may drop a fade
// in, several in a row), for up to 10 s; the screen is asked once a frame until it is not. Each
// second is counted as the arrival's waits are, its frames backstop included, so the retries
// end whatever the clock does. Returns the fade ins made.
int fadeInForSure(Log& log, const PortalEndpoint& destination, std::int32_t& now) {
    fadeScreenIn(arrivalFadeMilliseconds);
    int fadeIns = 1;
    for (std::int32_t dark = fadeInCheckLimit;; dark += fadeInCheckLimit) {
        if (!waitFrames([] { return !isScreenFadedOut(); }, now, fadeInCheckLimit, now)
                 .limitReached) {
            return fadeIns;
        }
        if (dark >= darkScreenLimit) {
            logLimitReached(log, destination.position,
                            "the screen stayed dark 10 s after the fade in");
            return fadeIns;
        }
        fadeScreenIn(arrivalFadeMilliseconds);
        if (fadeIns == 1) {
            logLimitReached(log, destination.position,
                            "the screen was still dark 1 s after the fade in; faded in again");
        }
        ++fadeIns;
    }
}
} // namespace

TeleportReport arriveBehindFade(PluginState& state, const PortalEndpoint& destination,
                                std::int32_t position) {
    TeleportReport report;
    report.faded = true;
    std::int32_t now = getGameTimer();
    setPromptEnabled(state.prompt.handle, false);
    setPromptVisible(state.prompt.handle, false);
    fadeScreenOut(arrivalFadeMilliseconds);
    try {
        arriveInTheDark(state, destination, position, now, report);
    } catch (const std::exception&) {
        // The frame is lost to the failure, but the player gets the screen back.
        fadeScreenIn(arrivalFadeMilliseconds);
        throw;
    }
    report.fadeIns = fadeInForSure(state.log, destination, now);
    return report;
}
