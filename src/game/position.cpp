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
constexpr float cameraPitchScale = 1.0f;

float distanceFromPlayer(const WorldPosition& point) {
    const WorldPosition player = getEntityPosition(getPlayerPed());
    return distanceBetween(player, point);
}

// The companion `findCompanion` gives, looked up after the player's position is read.
// The rule is "not beyond the radius", where the player's own test is "within": a distance
// the game cannot measure (NaN, a companion at no real place) keeps a companion, which costs
// nothing, while the player's test refuses it, so a portal end at no real place is never
// reached.
bool isCompanionNear(EntityHandle (*findCompanion)()) {
    const WorldPosition player = getEntityPosition(getPlayerPed());
    const WorldPosition companion = getEntityPosition(findCompanion());
    return !(distanceBetween(player, companion) > companionRadius);
}
} // namespace

EntityHandle getPlayerPed() {
    return readInt(invokeNative(native::playerPed));
}

std::uint32_t getPlayerId() {
    return readInt(invokeNative(native::playerId));
}

EntityHandle getPlayerCharacter() {
    return readInt(invokeNative(native::playerPedOfId, getPlayerId()));
}

WorldPosition getEntityPosition(EntityHandle entity) {
    return readPosition(invokeNative(native::entityCoords, entity, coordsAlive, coordsRealCoords));
}

float distanceBetween(const WorldPosition& a, const WorldPosition& b) {
    return readFloat(
        invokeNative(native::distanceBetween, a.x, a.y, a.z, b.x, b.y, b.z, distanceUseZ));
}

bool isPlayerWithin(const WorldPosition& point, float radius) {
    return radius >= distanceFromPlayer(point);
}

bool isLastVehicleNear() {
    return isCompanionNear(getPlayersLastVehicle);
}

bool isLastMountNear() {
    return isCompanionNear([] { return getLastMount(getPlayerPed()); });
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

EntityHandle carrierOf(EntityHandle entity) {
    if (isRidingMount(entity)) {
        entity = getMountOf(entity);
    }
    if (isInAnyVehicle(entity)) {
        entity = getVehicleInUse(entity);
    }
    return entity;
}

void teleportEntity(EntityHandle entity, const WorldPosition& destination) {
    // Move what carries the entity, so that the rider travels with it.
    setEntityPosition(carrierOf(entity), destination);
}

float getEntityHeading(EntityHandle entity) {
    return readFloat(invokeNative(native::getEntityHeading, entity));
}

void setEntityHeading(EntityHandle entity, float heading) {
    invokeNative(native::setEntityHeading, entity, heading);
}

void turnPlayerTo(float heading) {
    const EntityHandle character = getPlayerPed();
    setEntityHeading(character, heading);
    const EntityHandle carrier = carrierOf(character);
    if (carrier != character) {
        setEntityHeading(carrier, heading);
    }
    // The camera straight behind the character: no turn of its own, the game's usual pitch.
    invokeNative(native::setGameplayCamRelativeHeading, 0.0f, cameraPitchScale);
}

void setEntityPosition(EntityHandle entity, const WorldPosition& position) {
    invokeNative(native::setEntityCoords, entity, position.x, position.y, position.z, 0, 0, 1, 0);
}

ScreenPoint projectToScreen(const WorldPosition& point) {
    // The game may leave both untouched for a point off the screen: start from (0, 0).
    float sx = 0.0f;
    float sy = 0.0f;
    invokeNative(native::worldToScreen, point.x, point.y, point.z, &sx, &sy);
    return ScreenPoint{sx, sy};
}
