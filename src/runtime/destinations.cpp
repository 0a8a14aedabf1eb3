// The teleport prompt's destination and the choice where portals meet.

#include "runtime/destinations.h"

#include "game/prompt.h"
#include "runtime/plugin_state.h"
#include "runtime/travel_rules.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {
// Sets the teleport prompt's text, `text` and then the fare's `fare`, unless it already shows
// it: compared in its two parts, so that a frame standing at an end builds no text.
void showText(PluginState& state, std::string_view text, std::string_view fare) {
    DestinationPrompt& prompt = state.destinations;
    const std::string_view shown = prompt.text;
    if (shown.size() == text.size() + fare.size() && shown.starts_with(text) &&
        shown.ends_with(fare)) {
        return;
    }
    prompt.text.assign(text).append(fare);
    setPromptText(state.prompt.handle, prompt.text.c_str());
}

// Names the destination (with its place in a hub's list when `count` is 2 or more) unless
// the prompt names it already; a frame standing still builds no text.
void nameDestination(PluginState& state, const Destination& destination, std::size_t place,
                     std::size_t count) {
    DestinationPrompt& prompt = state.destinations;
    const char* title = destinationEnd(state.portals, destination).title;
    const std::string_view titleText = title != nullptr ? title : "";
    const int fare = state.settings.travelCostCents;
    if (prompt.namedCount != 0 && prompt.namedPlace == place && prompt.namedCount == count &&
        prompt.named == destination && prompt.namedTitle == titleText && prompt.namedFare == fare) {
        return;
    }
    prompt.named = destination;
    prompt.namedTitle = titleText;
    prompt.namedPlace = place;
    prompt.namedCount = count;
    prompt.namedFare = fare;
    showText(state, count >= 2 ? hubTeleportText(title, place, count) : teleportText(title),
             farePromptText(state.settings));
}

void showNextPrompt(PluginState& state) {
    if (state.nextPrompt.handle == 0) {
        state.nextPrompt = registerNextDestinationPrompt();
    }
    setPromptEnabled(state.nextPrompt.handle, true);
    setPromptVisible(state.nextPrompt.handle, true);
    state.destinations.nextShown = true;
}
} // namespace

void forgetNamedDestination(PluginState& state) {
    state.destinations.namedCount = 0;
}

void switchPromptsOff(PluginState& state) {
    switchPromptOff(state.prompt.handle);
    switchNextPromptOff(state);
}

void switchNextPromptOff(PluginState& state) {
    if (state.destinations.nextShown) {
        setPromptEnabled(state.nextPrompt.handle, false);
        setPromptVisible(state.nextPrompt.handle, false);
        state.destinations.nextShown = false;
    }
}

bool chosenHubDestination(const PluginState& state, Destination& chosen) {
    const HubChoice& choice = state.destinations.choice;
    if (!isHub(choice)) {
        return false;
    }
    chosen = choice.destinations[choice.selected];
    return true;
}

EndAtPlayer endThePromptTakes(const PluginState& state) {
    Destination chosen;
    if (chosenHubDestination(state, chosen) && chosen.position < portalCount(state.portals)) {
        const EndAt end = endAtPlayer(portalAt(state.portals, chosen.position));
        if (end != EndAt::none) {
            return EndAtPlayer{true, chosen.position, end == EndAt::second};
        }
    }
    return findEndAtPlayer(state.portals);
}

void offerDestinations(PluginState& state) {
    DestinationPrompt& prompt = state.destinations;
    noteDestinations(prompt.choice, prompt.now);
    HubChoice& choice = prompt.choice;
    if (isHub(choice)) {
        showNextPrompt(state);
        if (isPromptCompleted(state.nextPrompt.handle)) {
            selectNextDestination(choice);
        }
        nameDestination(state, choice.destinations[choice.selected], choice.selected + 1,
                        choice.destinations.size());
        return;
    }
    if (choice.destinations.empty()) {
        return; // the prompt is off: its text can wait for the next end
    }
    if (state.settings.promptDestination) {
        nameDestination(state, choice.destinations[0], 0, 1);
    } else {
        prompt.namedCount = 0; // named nothing: the next end is named afresh
        showText(state, teleportPromptLabel, farePromptText(state.settings));
    }
}
