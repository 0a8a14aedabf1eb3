// Runtime loop and per-frame portal tick.

#include "runtime/runtime.h"

#include "creation/wizard.h"
#include "game/position.h"
#include "game/prompt.h"
#include "game/screen.h"
#include "game/world_loading.h"
#include "input/keys.h"
#include "log/log.h"
#include "portals/end_at_player.h"
#include "portals/markers.h"
#include "portals/records.h"
#include "runtime/arrival.h"
#include "runtime/help_card.h"
#include "runtime/plugin_state.h"
#include "runtime/portal_actions.h"
#include "runtime/refresh.h"
#include "runtime/teleport.h"
#include "runtime/teleport_log.h"

#include <exception>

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

// Behind the screen fade, or in one frame when the player has turned the fade off; then the
// teleport's line in the log.
void travelTo(PluginState& state, const PortalEndpoint& from, const PortalEndpoint& destination,
              std::int32_t position) {
    // A modifier held through the journey shows no keys card at the far end.
    spendModifierHold(state);
    TeleportReport report;
    if (state.settings.arrivalFade) {
        report = arriveBehindFade(state, destination, position);
    } else {
        report.companions =
            teleportWithCompanions(destination, position, state.settings.companionPortals);
    }
    logTeleport(state.log, from, destination, portalFileNameAt(state.portals, position), report);
}

// Runs the tick; an exception (memory running out in the wizard, say) costs that one
// frame, not the script.
void runTickGuarded(PluginState& state) {
    try {
        portalTick(state);
    } catch (const std::exception&) {
    }
}
} // namespace

void portalRuntimeMain() {
    PluginState& state = pluginState();
    startLog(state.log);
    try {
        refreshPortals(state, RefreshCause::start);
    } catch (const std::exception&) {
        clearPortals(state.portals);
    }
    state.prompt = registerTeleportPrompt();
    for (;;) {
        runTickGuarded(state);
        scriptWait(0);
    }
}

void portalTick(PluginState& state) {
    const bool modifierHeld = isKeyHeld(state.settings.keys.modifier);
    // Create, delete, rename, move, reload and undo; the wizard and the move run their own
    // frames, and any of them may reload the list.
    const bool chordPressed = runPortalActions(state, modifierHeld);
    switchPromptOff(state.prompt.handle);
    showHelpCardWhenDue(state, modifierHeld, chordPressed);

    // The wizard or an action may have reloaded the list: it is read only from here on.
    const PortalList& portals = state.portals;
    const std::size_t count = portalCount(portals);
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(portals, i);
        drawTitleIfClose(record.first);
        drawTitleIfClose(record.second);

        // A record with a non-finite end never offers the prompt and never teleports.
        const bool near = endAtPlayer(record) != EndAt::none;
        notePortalNear(state, i, near);
        const std::int32_t alpha = near ? markerAlphaNear : markerAlphaAway;
        drawRecordMarkers(record, alpha);
        if (!near) {
            continue;
        }
        setPromptEnabled(state.prompt.handle, true);
        setPromptVisible(state.prompt.handle, true);
        if (!isPromptCompleted(state.prompt.handle)) {
            continue;
        }
        // A screen already dark is the game's own (a cut, a loading screen): the press is
        // dropped, nobody moves and the screen is left to the game.
        if (state.settings.arrivalFade && isScreenFadedOut()) {
            return;
        }
        // Asked again: the player may have moved since the near test, in the wizard's frames.
        const EndAt end = endAtPlayer(record);
        if (end != EndAt::none) {
            travelTo(state, end == EndAt::first ? record.first : record.second,
                     end == EndAt::first ? record.second : record.first,
                     static_cast<std::int32_t>(i));
            return;
        }
    }
}
