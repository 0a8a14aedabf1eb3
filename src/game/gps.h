// The game's GPS route through points of the plug-in's choosing (the multi-point route its own
// scripts use): set from one point to another in yellow and shown on the map and the minimap,
// or cleared. The player's own waypoint is never touched. Keeps nothing.
#pragma once

#include "host/world_position.h"

// Clears any route, then routes the GPS from `from` to `to` and shows it.
void setGpsRoute(const WorldPosition& from, const WorldPosition& to);
// Clears the route the plug-in set, if any.
void clearGpsRoute();
