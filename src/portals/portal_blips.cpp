// The portals' map blips, refreshed at every load of the list.

#include "portals/portal_blips.h"

#include "game/display_title.h"

#include <algorithm>

namespace {
// "1 portal has", "3 portals have".
std::string countOf(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
} // namespace

void removePortalBlips(PortalBlips& blips) {
    for (BlipHandle& blip : blips.handles) {
        removeMapBlip(blip);
    }
    blips.handles.clear();
}

std::vector<std::string> addPortalBlips(PortalBlips& blips, const PortalList& list) {
    std::vector<std::string> lines;
    const std::size_t count = portalCount(list);
    const std::size_t shown = std::min(count, maxBlipPortals);
    // Room for every handle first: a blip made and then lost to a failed append would stay
    // on the map for good.
    blips.handles.reserve(shown * 2);
    // Ends the game gave no blip for: once its pool is full, the rest are not asked for.
    std::size_t refused = 0;
    std::string name; // a title as the map shows it
    for (std::size_t i = 0; i < shown; ++i) {
        const PortalRecord& record = portalAt(list, i);
        for (const PortalEndpoint* end : {&record.first, &record.second}) {
            if (!isFinitePosition(end->position)) {
                continue;
            }
            const BlipHandle blip =
                refused == 0 ? addMapBlip(end->position, displayTitleText(end->title, name)) : 0;
            if (blip == 0) {
                ++refused;
            } else {
                blips.handles.push_back(blip);
            }
        }
    }
    if (count > shown) {
        lines.push_back("Map blips: only the first " + std::to_string(maxBlipPortals) +
                        " portals get them; " +
                        countOf(count - shown, "portal has", "portals have") + " none");
    }
    if (refused > 0) {
        lines.push_back("Map blips: the game has no blips to spare; " +
                        countOf(refused, "portal end has", "portal ends have") + " none");
    }
    return lines;
}
