// Positions, distances and entity teleport as native sequences.

#include "game/position.h"

#include "game/natives.h"
#include "host/native_call.h"

namespace {
// Fixed flag slots the game expects with these natives.
constexpr std::int32_t coordsAlive = 1;
constexpr std::int32_t coordsRealCoords = 1;
constexpr bool distanceUseZ = true;
constexpr bool anyVehicleAtGetIn = false;

float distanceFromPlayer(const WorldPosition& point) {
    WorldPosition player = getEntityPosition(getPlayerPed());
    return distanceBetween(player.x, player.y, player.z, point.x, point.y, point.z);
}
} // namespace

EntityHandle getPlayerPed() {
    return readInt(invokeNative(native::playerPed));
}

WorldPosition getEntityPosition(EntityHandle entity) {
    return readPosition(invokeNative(native::entityCoords, entity, coordsAlive, coordsRealCoords));
}

float distanceBetween(float x1, float y1, float z1, float x2, float y2, float z2) {
    return readFloat(invokeNative(native::distanceBetween, x1, y1, z1, x2, y2, z2, distanceUseZ));
}

bool isPlayerWithin(float x, float y, float z, float radius) {
    return radius >= distanceFromPlayer(WorldPosition{x, y, z});
}

bool isLastVehicleNear() {
    WorldPosition player = getEntityPosition(getPlayerPed());
    WorldPosition vehicle = getEntityPosition(getPlayersLastVehicle());
    float d = distanceBetween(player.x, player.y, player.z, vehicle.x, vehicle.y, vehicle.z);
    return !(d > companionRadius);
}

bool isLastMountNear() {
    WorldPosition player = getEntityPosition(getPlayerPed());
    WorldPosition mount = getEntityPosition(getLastMount(getPlayerPed()));
    float d = distanceBetween(player.x, player.y, player.z, mount.x, mount.y, mount.z);
    return !(d > companionRadius);
}

bool isRidingMount(EntityHandle ped) {
    return readBool(invokeNative(native::isPedOnMount, ped));
}

EntityHandle getMountOf(EntityHandle ped) {
    return readInt(invokeNative(native::mountOfPed, ped));
}

bool isInAnyVehicle(EntityHandle ped) {
    return readBool(invokeNative(native::isPedInAnyVehicle, ped, anyVehicleAtGetIn));
}

EntityHandle getVehicleInUse(EntityHandle ped) {
    return readInt(invokeNative(native::vehiclePedIsUsing, ped));
}

EntityHandle getPlayersLastVehicle() {
    return readInt(invokeNative(native::playersLastVehicle));
}

EntityHandle getLastMount(EntityHandle ped) {
    return readInt(invokeNative(native::lastMountOfPed, ped));
}

void teleportEntity(EntityHandle entity, float x, float y, float z) {
    // Move what carries the entity, so that the rider travels with it.
    if (isRidingMount(entity)) {
        entity = getMountOf(entity);
    }
    if (isInAnyVehicle(entity)) {
        entity = getVehicleInUse(entity);
    }
    setEntityPosition(entity, x, y, z);
}

void setEntityPosition(EntityHandle entity, float x, float y, float z) {
    invokeNative(native::setEntityCoords, entity, x, y, z, 0, 0, 1, 0);
}

ScreenPoint projectToScreen(float x, float y, float z) {
    // The game may leave both untouched for a point off the screen: start from (0, 0).
    float sx = 0.0f;
    float sy = 0.0f;
    invokeNative(native::worldToScreen, x, y, z, &sx, &sy);
    return ScreenPoint{sx, sy};
}
