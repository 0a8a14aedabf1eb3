// The loaded portals on the game's map: after every load of the list, one blip at each
// finite end of the first maxBlipPortals portals, named by that end's title; before the
// next load, every blip made here is removed. Blips are made and removed only at loads,
// never by the tick. While settings.mapBlips is off no blip is made, and with none left
// over no blip native is called at all. Owns the process-wide PortalBlips.
#pragma once

#include "game/map_blips.h"
#include "portals/records.h"

#include <cstddef>
#include <vector>

// The game's blip pool is shared with its own scripts: two blips a portal, for at most this
// many portals (folder order), leaves it room.
constexpr std::size_t maxBlipPortals = 125;

struct PortalBlips {
    std::vector<BlipHandle> handles; // every blip made and not yet removed; never 0
};

// Process-wide; written only by the two calls below (and by tests, to forget a host).
extern PortalBlips portalBlips;

// Removes every blip made here; called before the list is rebuilt.
void removePortalBlips();
// Makes the blips of `list`, as just loaded, when settings.mapBlips is on; logs how many
// portals the cap or a full pool left without one.
void addPortalBlips(const PortalList& list);
