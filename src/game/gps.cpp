// The GPS route natives.

#include "game/gps.h"

#include "game/natives.h"
#include "host/native_call.h"

namespace {
// COLOR_YELLOW, the colour of the game's own routes to a place.
constexpr std::uint32_t routeColour = 0x96085F9C;
// START_GPS_MULTI_ROUTE's two flags after the colour, and the points' last slot.
constexpr bool routeFlag = true;
constexpr bool pointFlag = false;
constexpr bool renderRoute = true;

void addRoutePoint(const WorldPosition& point) {
    invokeNative(native::addPointToGpsMultiRoute, point.x, point.y, point.z, pointFlag);
}
} // namespace

void setGpsRoute(const WorldPosition& from, const WorldPosition& to) {
    clearGpsRoute();
    invokeNative(native::startGpsMultiRoute, routeColour, routeFlag, routeFlag);
    addRoutePoint(from);
    addRoutePoint(to);
    invokeNative(native::setGpsMultiRouteRender, renderRoute);
}

void clearGpsRoute() {
    invokeNative(native::clearGpsMultiRoute);
}
