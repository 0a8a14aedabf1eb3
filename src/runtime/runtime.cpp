// Runtime loop and per-frame portal tick.

#include "runtime/runtime.h"

#include "actions/action_input.h"
#include "creation/wizard.h"
#include "game/controls.h"
#include "game/display_title.h"
#include "game/position.h"
#include "game/prompt.h"
#include "game/screen.h"
#include "game/sound.h"
#include "game/world_loading.h"
#include "input/keys.h"
#include "list/list_view.h"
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
#include "runtime/travel_rules.h"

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

// Whether a trip may start now, from a portal's prompt or from the list: the one place that
// asks. A screen already dark is the game's own (a cut, a loading screen): the press is
// dropped, nobody moves and the screen is left to the game. The travel rules come after, in
// travelTo, so that both roads keep them.
bool mayTravelNow(const PluginState& state) {
    return !(state.settings.arrivalFade && isScreenFadedOut());
}

// Behind the screen fade, or in one frame when the player has turned the fade off; then the
// fare and the teleport's line in the log. The travel rules are asked first: a trip they
// refuse moves nobody, and its message is the frame's last. False when nobody moved.
bool travelTo(PluginState& state, const PortalEndpoint& from, const PortalEndpoint& destination,
              std::int32_t position) {
    const std::string& fileName = portalFileNameAt(state.portals, position);
    const TravelCheck check = checkTravelRules(state);
    if (check.refusal != TravelRefusal::none) {
        refuseTravel(state, check, from, destination, fileName);
        return false;
    }
    // A modifier held through the journey shows no keys card at the far end.
    spendModifierHold(state);
    const bool companionsCome =
        takesCompanions(portalAt(state.portals, static_cast<std::size_t>(position)).companions,
                        position, state.settings.companionPortals);
    // An arrival closes the list: its frames are the arrival's.
    closeListView(state.list);
    TeleportReport report;
    if (state.settings.arrivalFade) {
        report = arriveBehindFade(state, destination, companionsCome);
    } else {
        report.companions = teleportWithCompanions(destination, companionsCome);
    }
    settleTravel(state, check);
    report.paidCents = check.fareCents;
    logTeleport(state.log, from, destination, fileName, report);
    return true;
}

// The prompt completed: from the end it takes the player from to that portal's other end (at
// a hub, the destination chosen). False when nobody moved.
bool travelFromPrompt(PluginState& state) {
    const EndAtPlayer end = endThePromptTakes(state);
    if (!end.found) {
        return false;
    }
    const PortalRecord& record = portalAt(state.portals, end.position);
    return travelTo(state, end.secondEnd ? record.second : record.first,
                    end.secondEnd ? record.first : record.second,
                    static_cast<std::int32_t>(end.position));
}

// The list's travel: to the selected portal's nearer end, with a portal's arrival and rules. A
// refused trip leaves the list open. True when the player moved. Call only with a portal in the
// list.
bool travelFromList(PluginState& state) {
    const ListView& view = state.list;
    const PortalEndpoint* destination = selectedEnd(view, state.portals);
    if (destination == nullptr || !mayTravelNow(state)) {
        return false;
    }
    // From where the player stands, as the log tells it.
    const PortalEndpoint from{getEntityPosition(getPlayerCharacter()), "the portal list"};
    return travelTo(state, from, *destination,
                    static_cast<std::int32_t>(view.entries[view.selected].position));
}

// One frame of the list while it is open, or in the frame its chord opened or closed it:
// the game kept from its controls, then (when it was open since the last frame) the pause menu
// asked and the player's press taken. True when the player travelled: the tick ends.
bool runListFrame(PluginState& state, bool wasOpen) {
    ListView& view = state.list;
    disableListControls();
    if (!view.open) {
        return false;
    }
    if (!wasOpen) {
        drawListView(view, state.portals, state.settings, state.pad.active);
        return false;
    }
    if (isPauseMenuActive()) {
        closeListView(view);
        return false;
    }
    ListCommand command = readListControls();
    // Every command but closing acts on the selected row: with no row it does nothing.
    if (view.entries.empty() && command != ListCommand::close) {
        command = ListCommand::none;
    }
    switch (command) {
    case ListCommand::close:
        playListSound(state.settings, soundBack);
        closeListView(view);
        return false;
    case ListCommand::route:
        playListSound(state.settings, soundSelect);
        if (routeToSelected(state.route, view, state.portals)) {
            closeListView(view);
            return false;
        }
        break;
    case ListCommand::favourite:
        endEdit(state, toggleSelectedFavourite(view, state.portals, state.log));
        reorderListView(view, state.portals);
        break;
    case ListCommand::travel:
        if (state.settings.listTravel && travelFromList(state)) {
            return true;
        }
        break;
    case ListCommand::up:
    case ListCommand::pageBack:
    case ListCommand::down:
    case ListCommand::pageOn: {
        moveListSelection(view, command);
        const bool back = command == ListCommand::up || command == ListCommand::pageBack;
        playListSound(state.settings, back ? soundNavigateUp : soundNavigateDown);
        break;
    }
    case ListCommand::none:
        break;
    }
    drawListView(view, state.portals, state.settings, state.pad.active);
    return false;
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
    // A full read under way takes its share before anything reads the list; the list it
    // replaces stays in use until it is complete.
    continueFullRead(state);
    const bool modifierHeld =
        state.pad.active ? state.pad.modifierHeld : isKeyHeld(state.settings.keys.modifier);
    // Create, delete, rename, move, reload, undo and the portal list's chord; the wizard and the
    // move run their own frames, and any of them may reload the portals. While the list is open
    // its frame comes next: it may travel, which ends the tick.
    const bool listWasOpen = state.list.open;
    const bool chordPressed = runPortalActions(state, modifierHeld);
    countTravelRest(state);
    if ((listWasOpen || state.list.open) && runListFrame(state, listWasOpen)) {
        return;
    }
    clearRouteWhenReached(state.route);
    switchPromptsOff(state);
    // The card would stand over the list: a hold while it is open is spent.
    showHelpCardWhenDue(state, modifierHeld, chordPressed || state.list.open);
    // While the list is open no prompt shows: markers and titles only.
    const bool listOpen = state.list.open;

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
        if (!near || listOpen) {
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
        if (!mayTravelNow(state)) {
            return;
        }
        if (travelFromPrompt(state)) {
            return;
        }
    }
    drawHiddenTitleCounts(state.titlePlaces);
    offerDestinations(state);
}
