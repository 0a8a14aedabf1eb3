// Runtime loop and per-frame portal tick.

#include "runtime/runtime.h"

#include "actions/action_input.h"
#include "creation/wizard.h"
#include "game/display_title.h"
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
#include "runtime/destinations.h"
#include "runtime/help_card.h"
#include "runtime/plugin_state.h"
#include "runtime/portal_actions.h"
#include "runtime/refresh.h"
#include "runtime/teleport.h"
#include "runtime/teleport_log.h"

#include <exception>
#include <vector>

namespace {
constexpr const char* messageLogKept =
    "Portals.log could not be started: it is kept from the last run";

// Ends that nearly coincide share one place: a title already there is not drawn again, and
// another goes one line below the last.
void drawTitleIfClose(const PortalEndpoint& end, TitlePlaces& places) {
    const WorldPosition& p = end.position;
    if (!isFinitePosition(p) || !isPlayerWithin(p, labelRadius)) {
        return;
    }
    const TitleSlot slot = placeTitle(places, p, end.title);
    TitlePlaces::Place& place = places.places[slot.place];
    if (slot.newPlace) {
        const ScreenPoint point = projectToScreen(WorldPosition{p.x, p.y, p.z + labelLift});
        place.screenX = point.x;
        place.screenY = point.y;
    }
    if (slot.draw) {
        drawScreenText(displayTitleText(end.title, places.shown), place.screenX,
                       place.screenY + static_cast<float>(slot.line) * textLineHeight, false);
    }
}

// Below the stacked titles of a place that could not show them all, one line counts the rest.
void drawHiddenTitleCounts(const TitlePlaces& places) {
    for (const TitlePlaces::Place& place : places.places) {
        if (place.hidden > 0) {
            drawScreenText(moreTitlesText(place.hidden).c_str(), place.screenX,
                           place.screenY + static_cast<float>(place.lines) * textLineHeight, false);
        }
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

// The prompt completed at `record`, the first portal at the player: at a hub (as the last
// frame found it, which is what the player saw) the chosen destination, else the other end.
// False when nobody moved.
bool travelFromPrompt(PluginState& state, const PortalRecord& record, std::size_t position) {
    Destination chosen;
    if (chosenHubDestination(state, chosen) && chosen.position < portalCount(state.portals)) {
        const PortalRecord& hubRecord = portalAt(state.portals, chosen.position);
        // Asked again, as below: the hub may have been left in the wizard's frames.
        const EndAt end = endAtPlayer(hubRecord);
        if (end != EndAt::none) {
            travelTo(state, end == EndAt::first ? hubRecord.first : hubRecord.second,
                     end == EndAt::first ? hubRecord.second : hubRecord.first,
                     static_cast<std::int32_t>(chosen.position));
            return true;
        }
    }
    // Asked again: the player may have moved since the near test, in the wizard's frames.
    const EndAt end = endAtPlayer(record);
    if (end == EndAt::none) {
        return false;
    }
    travelTo(state, end == EndAt::first ? record.first : record.second,
             end == EndAt::first ? record.second : record.first,
             static_cast<std::int32_t>(position));
    return true;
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
    // A run after the first is the game reloaded with the module loaded: whatever the last run
    // left (a wizard's keys, a pending delete, the old game's prompts and blips) goes, and the
    // log goes on.
    if (state.scriptRuns > 0) {
        resetPluginState(StateReset::scriptRun);
        logLine(state.log, "Game reloaded: script started again");
    }
    const bool logKept = state.scriptRuns == 0 && startLog(state.log) == LogStart::keptFromLastRun;
    ++state.scriptRuns;
    try {
        refreshPortals(state, RefreshCause::start);
        // Last, so that the load's own messages do not hide it.
        if (logKept) {
            showObjective(messageLogKept);
        }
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
    // This frame's pad first: in its frames the chords are the pad's, the keys go untested.
    state.pad = readPadFrame(state.settings);
    const bool modifierHeld =
        state.pad.active ? state.pad.modifierHeld : isKeyHeld(state.settings.keys.modifier);
    // Create, delete, rename, move, reload and undo; the wizard and the move run their own
    // frames, and any of them may reload the list.
    const bool chordPressed = runPortalActions(state, modifierHeld);
    switchPromptsOff(state);
    showHelpCardWhenDue(state, modifierHeld, chordPressed);

    // The wizard or an action may have reloaded the list: it is read only from here on.
    const PortalList& portals = state.portals;
    const std::size_t count = portalCount(portals);
    clearTitlePlaces(state.titlePlaces);
    std::vector<Destination>& destinations = state.destinations.now;
    destinations.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(portals, i);
        drawTitleIfClose(record.first, state.titlePlaces);
        drawTitleIfClose(record.second, state.titlePlaces);

        // A record with a non-finite end never offers the prompt and never teleports.
        const EndAt at = endAtPlayer(record);
        const bool near = at != EndAt::none;
        notePortalNear(state, i, near);
        const std::int32_t alpha = near ? markerAlphaNear : markerAlphaAway;
        drawRecordMarkers(record, alpha);
        if (!near) {
            continue;
        }
        destinations.push_back(Destination{i, at == EndAt::first});
        // One prompt for every portal here: switched on and asked at the first.
        if (destinations.size() > 1) {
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
        if (travelFromPrompt(state, record, i)) {
            return;
        }
    }
    drawHiddenTitleCounts(state.titlePlaces);
    offerDestinations(state);
}
