// The rules a teleport is held to, from [travel] in Portals.ini: a rest of game time after each
// arrival, no travel while the law wants the player, in the middle of a fight or during a
// mission, and a fare. checkTravelRules asks them for any teleport about to start, wherever it
// leads, in one order (the rest, the law, a fight, a mission, the fare last, so that nothing is
// charged for a refused trip); a rule that is off asks the game nothing. A refusal is posted
// and logged by refuseTravel; an allowed trip ends with settleTravel once the player has
// arrived: the fare taken, the rest begun.
#pragma once

#include "portals/records.h"

#include <cstdint>
#include <string>
#include <string_view>

struct PluginState;
struct Settings;

// The game time counted since the last arrival while the portals rest.
struct TravelRest {
    bool resting = false;
    std::int32_t lastReading = 0; // the game timer when last counted
    std::int32_t restedMillis = 0;
};

enum class TravelRefusal { none, resting, wanted, inCombat, onMission, notEnoughMoney };

// What the rules said of one teleport about to start.
struct TravelCheck {
    TravelRefusal refusal = TravelRefusal::none;
    std::int32_t restLeftSeconds = 0; // while resting: the whole seconds left, rounded up
    std::int32_t fareCents = 0;       // the fare to take on arrival; 0 for a free trip
    std::int32_t cashCents = 0;       // the cash in hand, asked only for a fare
};

// Counts the game time of a rest, once a frame (the tick's start); reads the game's clock only
// while the portals rest.
void countTravelRest(PluginState& state);
// Asks the rules of a teleport about to start now, in their order; the first that refuses
// answers. Posts and logs nothing.
TravelCheck checkTravelRules(PluginState& state);
// The message of a refusal, as the player reads it ("Not during a mission").
std::string travelRefusalMessage(const TravelCheck& check);
// Posts the refusal's message and writes its one line to the log, naming the trip refused.
void refuseTravel(PluginState& state, const TravelCheck& check, const PortalEndpoint& from,
                  const PortalEndpoint& to, std::string_view fileName);
// After an arrival the rules allowed: takes the fare and posts "Paid $2.50", and begins the
// rest.
void settleTravel(PluginState& state, const TravelCheck& check);
// " ($2.50)" after the prompt's text while a teleport costs a fare; empty while it is free.
std::string farePromptText(const Settings& settings);
