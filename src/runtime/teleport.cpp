// Teleport with companions.

#include "runtime/teleport.h"

#include "game/position.h"

void teleportWithCompanions(const PortalEndpoint& destination, std::int32_t position) {
    const WorldPosition& d = destination.position;
    const float companionX = d.x + companionOffset;
    // Both companions are chosen from where the player stands at this end, before anything
    // moves: a player seated in the wagon travels with it, and the horse measured after that
    // move would be measured from the other end. The mount is admitted by its own distance.
    const bool vehicleComes = isLastVehicleNear() && position < companionLimit;
    const bool mountComes = position < companionLimit && isLastMountNear();
    if (vehicleComes) {
        teleportEntity(getPlayersLastVehicle(), companionX, d.y, d.z);
    }
    if (mountComes) {
        teleportEntity(getLastMount(getPlayerPed()), companionX, d.y, d.z);
    }
    teleportEntity(getPlayerPed(), d.x, d.y, d.z);
}
