// The portals' map blips, refreshed at every load of the list.

#include "portals/portal_blips.h"

#include "log/log.h"
#include "settings/settings.h"

#include <algorithm>
#include <string>

PortalBlips portalBlips;

namespace {
// "1 portal has", "3 portals have".
std::string countOf(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
} // namespace

void removePortalBlips() {
    for (BlipHandle& blip : portalBlips.handles) {
        removeMapBlip(blip);
    }
    portalBlips.handles.clear();
}

void addPortalBlips(const PortalList& list) {
    if (!settings.mapBlips) {
        return;
    }
    const std::size_t count = portalCount(list);
    const std::size_t shown = std::min(count, maxBlipPortals);
    // Room for every handle first: a blip made and then lost to a failed append would stay
    // on the map for good.
    portalBlips.handles.reserve(shown * 2);
    // Ends the game gave no blip for: once its pool is full, the rest are not asked for.
    std::size_t refused = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        const PortalRecord& record = portalAt(list, i);
        for (const PortalEndpoint* end : {&record.first, &record.second}) {
            if (!isFinitePosition(end->position)) {
                continue;
            }
            const BlipHandle blip = refused == 0 ? addMapBlip(end->position, end->title) : 0;
            if (blip == 0) {
                ++refused;
            } else {
                portalBlips.handles.push_back(blip);
            }
        }
    }
    if (count > shown) {
        logLine("Map blips: only the first " + std::to_string(maxBlipPortals) +
                " portals get them; " + countOf(count - shown, "portal has", "portals have") +
                " none");
    }
    if (refused > 0) {
        logLine("Map blips: the game has no blips to spare; " +
                countOf(refused, "portal end has", "portal ends have") + " none");
    }
}
