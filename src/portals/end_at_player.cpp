// The portal end at the player.

#include "portals/end_at_player.h"

#include "game/position.h"

bool isUsablePortal(const PortalRecord& record) {
    return isFinitePosition(record.first.position) && isFinitePosition(record.second.position);
}

EndAt endAtPlayer(const PortalRecord& record) {
    // A record with a non-finite end answers none before any distance is asked.
    if (!isUsablePortal(record)) {
        return EndAt::none;
    }
    // The first end is tried first, so when both ends lie within the radius the answer is first.
    if (isPlayerWithin(record.first.position, portalNearRadius)) {
        return EndAt::first;
    }
    if (isPlayerWithin(record.second.position, portalNearRadius)) {
        return EndAt::second;
    }
    return EndAt::none;
}

EndAtPlayer findEndAtPlayer(const PortalList& list) {
    const std::size_t count = portalCount(list);
    for (std::size_t i = 0; i < count; ++i) {
        const EndAt end = endAtPlayer(portalAt(list, i));
        if (end != EndAt::none) {
            // The loop stops at the earliest record in list order; a later record the player also
            // stands at is never reported.
            return EndAtPlayer{true, i, end == EndAt::second};
        }
    }
    return EndAtPlayer{};
}

const char* titleOfEndNear(const PortalList& list, const WorldPosition& standing) {
    const std::size_t count = portalCount(list);
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(list, i);
        if (!isUsablePortal(record)) {
            continue;
        }
        // Each usable record's ends are tried first then second; the first within reach returns
        // its title as it is, null included, so no later end is looked at.
        for (const PortalEndpoint* end : {&record.first, &record.second}) {
            if (straightDistance(standing, end->position) <= portalNearRadius) {
                return end->title;
            }
        }
    }
    return nullptr;
}
