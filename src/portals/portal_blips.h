// The loaded portals on the game's map: after every load of the list, one blip at each
// finite end of the first maxBlipPortals portals, named by that end's title; before the
// next load, every blip made here is removed. Blips are made and removed only at loads,
// never by the tick; whether they are made at all is the caller's to decide. With none
// left over, no blip native is called at all. The handles are a PortalBlips the caller
// keeps (the plug-in's state).
#pragma once

#include "game/map_blips.h"
#include "portals/records.h"

#include <cstddef>
#include <string>
#include <vector>

// The game's blip pool is shared with its own scripts: two blips a portal, for at most this
// many portals (folder order), leaves it room.
constexpr std::size_t maxBlipPortals = 125;

struct PortalBlips {
    std::vector<BlipHandle> handles; // every blip made and not yet removed; never 0
};

// Removes every blip made here; called before the list is rebuilt.
void removePortalBlips(PortalBlips& blips);
// Makes the blips of `list`, as just loaded. Returns the log's lines on the portals the cap
// or a full pool left without one; empty when every end got its blip.
std::vector<std::string> addPortalBlips(PortalBlips& blips, const PortalList& list);
