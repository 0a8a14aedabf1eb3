// The player's standing as the travel rules ask the game about it.

#include "game/player_standing.h"

#include "game/natives.h"
#include "game/position.h"
#include "host/native_call.h"

namespace {
// Fixed slots: no wanted level at all, and a fight with any target.
constexpr std::int32_t noWantedLevel = 0;
constexpr std::int32_t anyTarget = 0;
} // namespace

std::int32_t getCashCents() {
    return static_cast<std::int32_t>(readInt(invokeNative(native::moneyGetCashBalance)));
}

void takeCashCents(std::int32_t cents) {
    invokeNative(native::moneyDecrementCashBalance, cents);
}

bool isPlayerWanted() {
    return readBool(invokeNative(native::isPlayerWantedLevelGreater, getPlayerId(), noWantedLevel));
}

bool isLawIncidentAboutPlayer() {
    return readBool(invokeNative(native::isLawIncidentActive, getPlayerId()));
}

bool isPlayerInCombat() {
    return readBool(invokeNative(native::isPedInCombat, getPlayerPed(), anyTarget));
}

bool isMissionRunning() {
    return readBool(invokeNative(native::getMissionFlag));
}
