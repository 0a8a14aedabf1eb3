// Where the teleport prompt leads: the text that names the destination, and where several
// portals meet (a hub) the "Next destination" prompt that chooses among their far ends. The
// tick notes the destinations of the ends the player stands at after drawing the portals;
// this module sets the prompt's text only when its destination changes, registers the
// second prompt the first time it is needed, and switches it on only in a hub's frames.
#pragma once

#include "game/prompt.h"
#include "portals/hub.h"

#include <cstddef>
#include <string>
#include <vector>

struct PluginState;

// What the prompts were last told, kept between frames.
struct DestinationPrompt {
    // Last frame's destinations and the player's choice among them.
    HubChoice choice;
    // This frame's destinations, gathered by the tick: storage reused from frame to frame.
    std::vector<Destination> now;
    // The teleport prompt's text as last set, and what it named then: the title by its text,
    // since a refresh frees the list's titles and may reuse their storage for others.
    std::string text = teleportPromptLabel;
    Destination named;
    std::string namedTitle;
    std::size_t namedPlace = 0; // 0: no place in a list was shown
    std::size_t namedCount = 0; // 0: nothing named, the next end is named afresh
    // The "Next destination" prompt is enabled and shown.
    bool nextShown = false;
};

// Forgets what the prompt named: the list was loaded again, and the next frame at an end
// names its destination afresh.
void forgetNamedDestination(PluginState& state);
// Switches the "Next destination" prompt off if it is on; no native call otherwise.
void switchNextPromptOff(PluginState& state);
// Both prompts off, before anything that must not be interrupted by a teleport (the wizard, a
// move) and at the start of each tick: the teleport prompt always, the other if it is on.
void switchPromptsOff(PluginState& state);
// The destination the player chose at the hub of the last frame; false when that frame had
// no hub.
bool chosenHubDestination(const PluginState& state, Destination& chosen);
// After the tick's pass over the portals: notes state.destinations.now as this frame's
// destinations, runs the hub's prompt, and names the destination in the teleport prompt.
void offerDestinations(PluginState& state);
