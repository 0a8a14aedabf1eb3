// Teleport with companions.

#include "runtime/teleport.h"

#include "game/position.h"

CompanionsTaken teleportWithCompanions(const PortalEndpoint& destination, std::int32_t position,
                                       int companionPortals) {
    const WorldPosition& d = destination.position;
    const WorldPosition beside{d.x + companionOffset, d.y, d.z};
    // Both companions are chosen from where the player stands at this end, before anything
    // moves: a player seated in the wagon travels with it, and the horse measured after that
    // move would be measured from the other end. The mount is admitted by its own distance.
    // The order of each pair is part of what the game sees: the vehicle's distance is asked
    // of the game for every portal, and only then is the list position tested; the mount's
    // position test comes first, so past the seventh portal the mount costs no native call.
    const std::int32_t companionLimit = companionPortals;
    const bool vehicleComes = isLastVehicleNear() && position < companionLimit;
    const bool mountComes = position < companionLimit && isLastMountNear();
    if (vehicleComes) {
        teleportEntity(getPlayersLastVehicle(), beside);
    }
    if (mountComes) {
        teleportEntity(getLastMount(getPlayerPed()), beside);
    }
    teleportEntity(getPlayerPed(), d);
    return CompanionsTaken{vehicleComes, mountComes};
}
