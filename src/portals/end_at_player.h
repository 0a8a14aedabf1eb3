// Which portal end the player stands at: the one question the tick, the prompt and every
// action at an end ask, answered in one way. Asks the game where the player is each time.
#pragma once

#include "portals/records.h"

#include <cstddef>

// The player is at a portal end while within this distance of it.
constexpr float portalNearRadius = 1.5f;

// Both ends of the record are finite: only such a record offers the prompt, teleports, or
// takes an action.
bool isUsablePortal(const PortalRecord& record);

enum class EndAt { none, first, second };
// The end of the record the player stands at, the first before the second; none for a
// record that is not usable.
EndAt endAtPlayer(const PortalRecord& record);

struct EndAtPlayer {
    bool found = false;
    std::size_t position = 0; // list position of the record
    bool secondEnd = false;
};
// The first record in list order with an end at the player, as the prompt takes them.
EndAtPlayer findEndAtPlayer(const PortalList& list);

// The title of the first usable end in list order within portalNearRadius of `standing` (where
// the character stands, measured here without asking the game); null when none is, or that
// end has no title. A new end marked there is named the same by default, so that a hub keeps
// one name.
const char* titleOfEndNear(const PortalList& list, const WorldPosition& standing);
