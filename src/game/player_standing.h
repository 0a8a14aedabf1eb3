// What the travel rules ask of the game about the player: the cash in hand, the law, a fight,
// a mission; and taking a fare. Each asks the game afresh.
#pragma once

#include <cstdint>

// The player's cash in cents.
std::int32_t getCashCents();
// Takes `cents` from the player's cash.
void takeCashCents(std::int32_t cents);
// The law wants the player: a wanted level above 0.
bool isPlayerWanted();
// A law incident about the player is in progress (a crime seen, not yet a wanted level).
bool isLawIncidentAboutPlayer();
// The player's character is in a fight with anyone.
bool isPlayerInCombat();
// A mission is running.
bool isMissionRunning();
