// Runtime loop and per-frame portal tick.

#include "runtime/runtime.h"

#include "creation/wizard.h"
#include "game/position.h"
#include "game/prompt.h"
#include "game/screen.h"
#include "game/world_loading.h"
#include "input/keys.h"
#include "log/log.h"
#include "portals/loader.h"
#include "portals/markers.h"
#include "portals/records.h"
#include "runtime/arrival.h"
#include "runtime/portal_actions.h"
#include "runtime/teleport.h"
#include "settings/settings.h"

#include <exception>
#include <string>

namespace {
void drawTitleIfClose(const PortalEndpoint& end) {
    const WorldPosition& p = end.position;
    if (!isFinitePosition(p) || !isPlayerWithin(p, labelRadius)) {
        return;
    }
    ScreenPoint point = projectToScreen(WorldPosition{p.x, p.y, p.z + labelLift});
    if (end.title != nullptr) {
        drawScreenText(end.title, point.x, point.y, false);
    }
}

void switchPromptOff() {
    setPromptEnabled(teleportPrompt.handle, false);
    setPromptVisible(teleportPrompt.handle, false);
}

bool isPlayerAt(const PortalEndpoint& end) {
    return isPlayerWithin(end.position, portalNearRadius);
}

// Behind the screen fade, or in one frame when the player has turned the fade off.
void travelTo(const PortalEndpoint& destination, std::int32_t position) {
    if (settings.arrivalFade) {
        arriveBehindFade(destination, position);
    } else {
        teleportWithCompanions(destination, position);
    }
}

// Runs the tick; an exception (memory running out in the wizard, say) costs that one
// frame, not the script.
void runTickGuarded() {
    try {
        portalTick();
    } catch (const std::exception&) {
    }
}
} // namespace

void portalRuntimeMain() {
    startLog();
    std::string settingsMessage;
    try {
        settingsMessage = loadSettings();
        loadPortals(LoadMode::everyFile);
    } catch (const std::exception&) {
        clearPortals(portalList);
    }
    // After the load's own message, so that a problem with the settings is the one shown.
    if (!settingsMessage.empty()) {
        showObjective(settingsMessage.c_str());
    }
    registerTeleportPrompt();
    for (;;) {
        runTickGuarded();
        scriptWait(0);
    }
}

void portalTick() {
    const bool controlHeld = isKeyHeld(settings.keys.modifier);
    if (controlHeld && isKeyJustPressed(settings.keys.create)) {
        dropPendingDelete();
        // The prompt the last frame left on would show, and could be completed, all through
        // the wizard, and teleport the player once it ends: it goes off first.
        switchPromptOff();
        createPortals();
    } else {
        // Delete, rename and reload; like the wizard, they may reload the list.
        runPortalActions(controlHeld);
    }
    switchPromptOff();

    // The wizard or an action may have reloaded the list: it is read only from here on.
    const std::size_t count = portalCount(portalList);
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(portalList, i);
        drawTitleIfClose(record.first);
        drawTitleIfClose(record.second);

        // A record with a non-finite end never offers the prompt and never teleports.
        const bool usable =
            isFinitePosition(record.first.position) && isFinitePosition(record.second.position);
        const bool near = usable && (isPlayerAt(record.first) || isPlayerAt(record.second));
        notePortalNear(i, near);
        const std::int32_t alpha = near ? markerAlphaNear : markerAlphaAway;
        drawRecordMarkers(record, alpha);
        if (!near) {
            continue;
        }
        setPromptEnabled(teleportPrompt.handle, true);
        setPromptVisible(teleportPrompt.handle, true);
        if (!isPromptCompleted(teleportPrompt.handle)) {
            continue;
        }
        // A screen already dark is the game's own (a cut, a loading screen): the press is
        // dropped, nobody moves and the screen is left to the game.
        if (settings.arrivalFade && isScreenFadedOut()) {
            return;
        }
        const auto position = static_cast<std::int32_t>(i);
        if (isPlayerAt(record.first)) {
            travelTo(record.second, position);
            return;
        }
        if (isPlayerAt(record.second)) {
            travelTo(record.first, position);
            return;
        }
    }
}
