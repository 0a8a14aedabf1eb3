// The travel rules: the rest, the law, a fight, a mission, the fare.

#include "runtime/travel_rules.h"

#include "game/game_time.h"
#include "game/player_standing.h"
#include "game/screen.h"
#include "log/log.h"
#include "runtime/plugin_state.h"
#include "runtime/teleport_log.h"
#include "settings/settings.h"

namespace {
// These are the texts the player sees on screen. The resting one is built around the count, so 12
// seconds left reads "The portals rest: 12 s".
constexpr const char* messageResting = "The portals rest: ";
constexpr const char* messageRestingUnit = " s";
constexpr const char* messageWanted = "Portals refuse a wanted outlaw";
constexpr const char* messageInCombat = "Not in the middle of a fight";
constexpr const char* messageOnMission = "Not during a mission";
constexpr const char* messageNotEnoughBefore = "Not enough money: $";
constexpr const char* messageNotEnoughAfter = " to travel";
constexpr const char* messagePaid = "Paid $";

// For example, 30 seconds gives 30000 ms.
std::int32_t cooldownMillis(const Settings& settings) {
    return settings.travelCooldownSeconds * 1000;
}

// The reason a refusal gives in the log.
std::string refusalReason(const TravelCheck& check) {
    // The log gives fuller wording than travelRefusalMessage, such as the cash in hand. An allowed
    // trip (none) gives an empty reason.
    switch (check.refusal) {
    case TravelRefusal::resting:
        return "the portals rest for " + std::to_string(check.restLeftSeconds) + " s more";
    case TravelRefusal::wanted:
        return "the player is wanted by the law";
    case TravelRefusal::inCombat:
        return "the player is in a fight";
    case TravelRefusal::onMission:
        return "a mission is running";
    case TravelRefusal::notEnoughMoney:
        return "not enough money ($" + dollarsText(check.fareCents) + " to travel, $" +
               dollarsText(check.cashCents) + " in hand)";
    case TravelRefusal::none:
        break;
    }
    return std::string();
}
} // namespace

void countTravelRest(PluginState& state) {
    TravelRest& rest = state.travelRest;
    if (!rest.resting) {
        return;
    }
    // A reload may have ended the rest.
    if (state.settings.travelCooldownSeconds == 0) {
        rest = TravelRest{};
        return;
    }
    const std::int32_t now = getGameTimer();
    // The rest adds up each frame's step instead of subtracting a start time; countedStep decides
    // how much of each step counts.
    rest.restedMillis += countedStep(rest.lastReading, now);
    rest.lastReading = now;
    // Once the counted time reaches the cooldown the rest is cleared, and the clock is not read
    // again until settleTravel starts the next rest.
    if (rest.restedMillis >= cooldownMillis(state.settings)) {
        rest = TravelRest{};
    }
}

TravelCheck checkTravelRules(PluginState& state) {
    const Settings& settings = state.settings;
    TravelCheck check;
    const TravelRest& rest = state.travelRest;
    // The time counted is compared again here. If a reload has lowered the cooldown below the time
    // already rested, the trip is not refused, even before countTravelRest clears the rest.
    if (rest.resting && rest.restedMillis < cooldownMillis(settings)) {
        check.refusal = TravelRefusal::resting;
        // The seconds left are rounded up. For a 30 s cooldown, 29001 ms rested gives (30000 -
        // 29001 + 999) / 1000 = 1, and 0 ms gives 30.
        check.restLeftSeconds = (cooldownMillis(settings) - rest.restedMillis + 999) / 1000;
        return check;
    }
    // The law: a wanted level, or a crime seen and not yet answered by one.
    if (settings.refuseWanted && (isPlayerWanted() || isLawIncidentAboutPlayer())) {
        check.refusal = TravelRefusal::wanted;
        return check;
    }
    if (settings.refuseInCombat && isPlayerInCombat()) {
        check.refusal = TravelRefusal::inCombat;
        return check;
    }
    if (settings.refuseOnMission && isMissionRunning()) {
        check.refusal = TravelRefusal::onMission;
        return check;
    }
    // Cash is read only when a fare is set. fareCents is filled in even when the cash falls short,
    // so the refusal can name the fare.
    if (settings.travelCostCents > 0) {
        check.fareCents = settings.travelCostCents;
        check.cashCents = getCashCents();
        // Cash equal to the fare is enough to travel.
        if (check.cashCents < check.fareCents) {
            check.refusal = TravelRefusal::notEnoughMoney;
        }
    }
    return check;
}

std::string travelRefusalMessage(const TravelCheck& check) {
    switch (check.refusal) {
    case TravelRefusal::resting:
        return messageResting + std::to_string(check.restLeftSeconds) + messageRestingUnit;
    case TravelRefusal::wanted:
        return messageWanted;
    case TravelRefusal::inCombat:
        return messageInCombat;
    case TravelRefusal::onMission:
        return messageOnMission;
    case TravelRefusal::notEnoughMoney:
        return messageNotEnoughBefore + dollarsText(check.fareCents) + messageNotEnoughAfter;
    case TravelRefusal::none:
        break;
    }
    return std::string();
}

void refuseTravel(PluginState& state, const TravelCheck& check, const PortalEndpoint& from,
                  const PortalEndpoint& to, std::string_view fileName) {
    logLine(state.log, teleportRefusedLogText(from, to, fileName, refusalReason(check)));
    showObjective(travelRefusalMessage(check).c_str());
}

void settleTravel(PluginState& state, const TravelCheck& check) {
    // The fare comes from the check made when the trip started, not from the settings as they are
    // now.
    if (check.fareCents > 0) {
        takeCashCents(check.fareCents);
        showObjective((messagePaid + dollarsText(check.fareCents)).c_str());
    }
    if (state.settings.travelCooldownSeconds > 0) {
        // This starts a fresh rest from the current game time with nothing counted, replacing any
        // rest that was still running.
        state.travelRest = TravelRest{true, getGameTimer(), 0};
    }
}

std::string farePromptText(const Settings& settings) {
    // A fare of 250 cents gives " ($2.50)".
    if (settings.travelCostCents == 0) {
        return std::string();
    }
    return " ($" + dollarsText(settings.travelCostCents) + ")";
}
