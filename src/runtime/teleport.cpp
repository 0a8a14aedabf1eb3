// Teleport with companions.

#include "runtime/teleport.h"

#include "game/position.h"

void teleportWithCompanions(const PortalEndpoint& destination, std::int32_t position) {
    const WorldPosition& d = destination.position;
    const float companionX = d.x + companionOffset;
    if (isLastVehicleNear() && position < companionLimit) {
        teleportEntity(getPlayersLastVehicle(), companionX, d.y, d.z);
    }
    // The mount is admitted by its own distance from the player, measured as the vehicle's.
    if (position < companionLimit && isLastMountNear()) {
        teleportEntity(getLastMount(getPlayerPed()), companionX, d.y, d.z);
    }
    teleportEntity(getPlayerPed(), d.x, d.y, d.z);
}
