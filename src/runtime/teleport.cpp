// Teleport with companions.

#include "runtime/teleport.h"

#include "game/position.h"

bool takesCompanions(CompanionsRule rule, std::int32_t position, int companionPortals) {
    switch (rule) {
    case CompanionsRule::on:
        return true;
    case CompanionsRule::off:
        return false;
    case CompanionsRule::byFolderOrder:
        break;
    }
    return position < companionPortals;
}

CompanionsTaken teleportWithCompanions(const PortalEndpoint& destination, bool companionsCome) {
    const WorldPosition& d = destination.position;
    const WorldPosition beside{d.x + companionOffset, d.y, d.z};
    // Both companions are chosen from where the player stands at this end, before anything
    // moves: a player seated in the wagon travels with it, and the horse measured after that
    // move would be measured from the other end. The mount is admitted by its own distance.
    // The order of each pair is part of what the game sees: the vehicle's distance is asked
    // of the game for every portal, and only then is the portal's rule looked at; the mount's
    // rule comes first, so for a portal without companions the mount costs no native call.
    const bool vehicleComes = isLastVehicleNear() && companionsCome;
    const bool mountComes = companionsCome && isLastMountNear();
    if (vehicleComes) {
        teleportEntity(getPlayersLastVehicle(), beside);
    }
    if (mountComes) {
        teleportEntity(getLastMount(getPlayerPed()), beside);
    }
    teleportEntity(getPlayerPed(), d);
    // After every move: the player faces the way the end was made.
    if (destination.hasHeading) {
        turnPlayerTo(destination.heading);
    }
    return CompanionsTaken{vehicleComes, mountComes};
}
