// Portal ends' ground markers over the screen service's marker native.

#include "portals/markers.h"

#include "game/screen.h"

void drawMarkerIfFinite(const WorldPosition& point, std::int32_t alpha) {
    // A non-finite coordinate has no place in the world to draw at.
    if (isFinitePosition(point)) {
        drawPortalMarker(point, alpha);
    }
}

void drawRecordMarkers(const PortalRecord& record, std::int32_t alpha) {
    // First end then second, each skipped on its own if its position is not finite.
    drawMarkerIfFinite(record.first.position, alpha);
    drawMarkerIfFinite(record.second.position, alpha);
}

void drawMarkersAway(const PortalList& list) {
    const std::size_t count = portalCount(list);
    for (std::size_t i = 0; i < count; ++i) {
        drawRecordMarkers(portalAt(list, i), markerAlphaAway);
    }
}

void drawMarkersAwayWithEndFaint(const PortalList& list, std::size_t position, bool secondEnd) {
    const std::size_t count = portalCount(list);
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(list, i);
        // Only the one end matching both `position` and `secondEnd` is drawn near. A `position`
        // past the list's end leaves every marker at the away alpha.
        const bool marked = i == position;
        drawMarkerIfFinite(record.first.position,
                           marked && !secondEnd ? markerAlphaNear : markerAlphaAway);
        drawMarkerIfFinite(record.second.position,
                           marked && secondEnd ? markerAlphaNear : markerAlphaAway);
    }
}
