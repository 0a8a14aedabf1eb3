// The red ground markers of portal ends, drawn as the tick draws them: both ends of a
// record at one alpha, or every record of a list for a player at none of them. Shared by
// the tick and by the wizard, which keeps the portals in sight while it waits for a spot.
// Draws only; keeps nothing. A point with a non-finite coordinate gets no marker.
#pragma once

#include "portals/records.h"

#include <cstddef>
#include <cstdint>

// One marker at the point, unless a coordinate is "nan" or "inf" (a hand-edited file).
void drawMarkerIfFinite(const WorldPosition& point, std::int32_t alpha);
// Both ends of the record, first then second, at the alpha.
void drawRecordMarkers(const PortalRecord& record, std::int32_t alpha);
// Both ends of every record, in list order, at the alpha of a portal the player is not at.
void drawMarkersAway(const PortalList& list);
// The same, but the one end of the record at `position` faint, as at a portal: the end a
// move takes away from where it stands.
void drawMarkersAwayWithEndFaint(const PortalList& list, std::size_t position, bool secondEnd);
