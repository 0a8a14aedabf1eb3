// Player, positions, distances, entity teleport and screen projection, as the game sees
// them: the natives asked in order with every slot, and where entities stand afterwards.

#include "game/position.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using support::ExpectedCall;

// Read afresh on each call, so it always gives the current host's player ped after a freshHost.
emu::Handle player() {
    return emu::host().playerPed;
}

// Exact float equality is meant here: positions are set from the same float literals they are
// compared with. The handle in the message tells apart entities checked in one loop.
void expectAt(emu::Handle entity, emu::Vec3 where) {
    emu::Vec3 at = emu::positionOf(entity);
    EXPECT_EQ(at.x, where.x) << "entity " << entity;
    EXPECT_EQ(at.y, where.y) << "entity " << entity;
    EXPECT_EQ(at.z, where.z) << "entity " << entity;
}

// A player riding a mount, who last drove a wagon in which another ped now sits.
struct World {
    emu::Handle mount = 0;
    emu::Handle wagon = 0;
    emu::Handle passenger = 0;
    emu::Handle stranger = 0;
};

// The stranger stands apart on no mount. clearRecords comes last so the setup's own native calls
// never appear in the call logs the tests check.
World makeWorld() {
    support::freshHost();
    World world;
    world.mount = emu::addMount(emu::Vec3{2.0f, 0.0f, 0.0f});
    world.wagon = emu::addVehicle(emu::Vec3{8.0f, 0.0f, 0.0f});
    world.passenger = emu::addPed(emu::Vec3{});
    world.stranger = emu::addPed(emu::Vec3{-3.0f, 0.0f, 0.0f});
    emu::boardVehicle(world.passenger, world.wagon);
    emu::setLastVehicle(world.wagon);
    emu::mountOn(player(), world.mount);
    emu::clearRecords();
    return world;
}

// Each row runs one query and expects exactly one native call with exactly these slots.
// isPedInAnyVehicle takes a second slot that is always 0.
TEST(GameQueries, eachQueryIsOneNativeWithItsSlots) {
    const World world = makeWorld();
    struct Row {
        const char* name;
        std::function<std::uint32_t()> ask;
        std::uint64_t hash;
        std::vector<support::ExpectedSlot> slots;
        std::uint32_t expected;
    };
    const emu::Handle ped = player();
    // In the high-handle row, 0x80000001 must reach its 64-bit slot zero-extended; sign extension
    // would give 0xFFFFFFFF80000001 and fail the log check.
    const Row rows[] = {
        {"player's character", [] { return getPlayerPed(); }, hashes::playerPed, {}, ped},
        {"rider is on a mount",
         [&] { return std::uint32_t{isRidingMount(ped)}; },
         hashes::isPedOnMount,
         {ped},
         1},
        {"walker is on no mount",
         [&] { return std::uint32_t{isRidingMount(world.stranger)}; },
         hashes::isPedOnMount,
         {world.stranger},
         0},
        {"high handle stays zero-extended",
         [] { return std::uint32_t{isRidingMount(0x80000001u)}; },
         hashes::isPedOnMount,
         {0x0000000080000001},
         0},
        {"mount of the rider",
         [&] { return getMountOf(ped); },
         hashes::mountOfPed,
         {ped},
         world.mount},
        {"passenger is in a vehicle",
         [&] { return std::uint32_t{isInAnyVehicle(world.passenger)}; },
         hashes::isPedInAnyVehicle,
         {world.passenger, 0},
         1},
        {"rider is in no vehicle",
         [&] { return std::uint32_t{isInAnyVehicle(ped)}; },
         hashes::isPedInAnyVehicle,
         {ped, 0},
         0},
        {"vehicle the passenger uses",
         [&] { return getVehicleInUse(world.passenger); },
         hashes::vehiclePedIsUsing,
         {world.passenger},
         world.wagon},
        {"player's last vehicle",
         [] { return getPlayersLastVehicle(); },
         hashes::playersLastVehicle,
         {},
         world.wagon},
        {"rider's last mount",
         [&] { return getLastMount(ped); },
         hashes::lastMountOfPed,
         {ped},
         world.mount},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing before each ask leaves only that query's native in the log.
        emu::clearRecords();
        EXPECT_EQ(row.ask(), row.expected);
        support::expectCallLog({{row.hash, row.slots}});
    }
}

TEST(GameQueries, positionIsReadWithTwoOneFlags) {
    support::freshHost();
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{1.5f, -2.5f, 10.0f});
    const WorldPosition at = getEntityPosition(wagon);
    EXPECT_EQ(at.x, 1.5f);
    EXPECT_EQ(at.y, -2.5f);
    EXPECT_EQ(at.z, 10.0f);
    // Both trailing flag slots are 1; the log check pins them along with the handle.
    support::expectCallLog({{hashes::entityCoords, {wagon, 1, 1}}});
}

TEST(GameQueries, distanceIncludesHeight) {
    struct Row {
        const char* name;
        float x1, y1, z1, x2, y2, z2;
        std::vector<support::ExpectedSlot> slots;
        float expected;
    };
    // Slots hold each float's IEEE-754 bit pattern (for example, 1.0f is 0x3F800000 and -4.0f is
    // 0xC0800000). The final 1 is the flag that brings height into the distance. "across and up"
    // gives 5 only because dz = -4 counts: sqrt(3² + 4²).
    const Row rows[] = {
        {"same point", 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 1}, 0.0f},
        {"flat 3-4-5",
         1.0f,
         2.0f,
         3.0f,
         4.0f,
         6.0f,
         3.0f,
         {0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40C00000, 0x40400000, 1},
         5.0f},
        {"height alone", 0, 0, 0, 0, 0, 4.5f, {0, 0, 0, 0, 0, 0x40900000, 1}, 4.5f},
        {"across and up", 0, 0, 0, 3.0f, 0, -4.0f, {0, 0, 0, 0x40400000, 0, 0xC0800000, 1}, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        EXPECT_EQ(distanceBetween({row.x1, row.y1, row.z1}, {row.x2, row.y2, row.z2}),
                  row.expected);
        support::expectCallLog({{hashes::distanceBetween, row.slots}});
    }
}

// The order is the player's ped, then its coordinates, then the distance from them to the point,
// with the player's position in the first three slots. Here dx = 8.5, dy = 5.5 and dz = 3, so the
// distance is sqrt(111.5), about 10.56, which is beyond 4.5.
TEST(PlayerProximity, withinAsksPlayerPositionThenDistanceFromIt) {
    support::freshHost();
    emu::placeEntity(player(), emu::Vec3{10.0f, -2.5f, 1.0f});
    EXPECT_FALSE(isPlayerWithin({1.5f, 3.0f, 4.0f}, 4.5f));
    support::expectCallLog({
        {hashes::playerPed, {}},
        {hashes::entityCoords, {player(), 1, 1}},
        {hashes::distanceBetween,
         {0x41200000, 0xC0200000, 0x3F800000, 0x3FC00000, 0x40400000, 0x40800000, 1}},
    });
}

// The comparison is less-than-or-equal: a point at exactly the radius counts, and one float step
// past it does not. "3 across, 4 up" is 5 away, so 4.5 fails. "player above" is also 5 away (dx 3,
// dz -4), so a radius of 5 passes.
TEST(PlayerProximity, radiusIsInclusiveAndCountsHeight) {
    struct Row {
        const char* name;
        emu::Vec3 standsAt;
        emu::Vec3 point;
        float radius;
        bool expected;
    };
    const Row rows[] = {
        {"at the player", {}, {}, 1.5f, true},
        {"at the player with radius 0", {}, {}, 0.0f, true},
        {"exactly at the radius", {}, {4.5f, 0, 0}, 4.5f, true},
        // One float step either side of 4.5.
        {"just inside", {}, {0x1.1ffffep+2f, 0, 0}, 4.5f, true},
        {"just beyond", {}, {0x1.200002p+2f, 0, 0}, 4.5f, false},
        {"beyond along y", {}, {0, -4.75f, 0}, 4.5f, false},
        {"height alone at the radius", {}, {0, 0, 4.5f}, 4.5f, true},
        {"height decides: 3 across, 4 up", {}, {3.0f, 0, 4.0f}, 4.5f, false},
        {"height decides: player above", {0, 0, 10.0f}, {3.0f, 0, 6.0f}, 5.0f, true},
        {"away from the origin", {10.0f, -2.5f, 1.0f}, {10.0f, 2.0f, 1.0f}, 4.5f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        emu::placeEntity(player(), row.standsAt);
        EXPECT_EQ(isPlayerWithin({row.point.x, row.point.y, row.point.z}, row.radius),
                  row.expected);
    }
}

// The wagon stands 17.5 - 2 = 15.5 along y, exactly at the limit, so it counts as near. 0x418C0000
// is 17.5f. The player's position is read before the last vehicle is asked for.
TEST(LastVehicle, nearAsksPlayerThenVehicleThenDistance) {
    support::freshHost();
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{1.0f, 17.5f, 3.0f});
    emu::setLastVehicle(wagon);
    emu::placeEntity(player(), emu::Vec3{1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(isLastVehicleNear());
    support::expectCallLog({
        {hashes::playerPed, {}},
        {hashes::entityCoords, {player(), 1, 1}},
        {hashes::playersLastVehicle, {}},
        {hashes::entityCoords, {wagon, 1, 1}},
        {hashes::distanceBetween,
         {0x3F800000, 0x40000000, 0x40400000, 0x3F800000, 0x418C0000, 0x40400000, 1}},
    });
}

// "12 across but 10 up" gives sqrt(144 + 100), about 15.62, which fails although the horizontal 12
// alone would pass. "15.5 straight up" (18.5 - 3) passes, which shows height counts fully.
TEST(LastVehicle, nearMeansAtMostFifteenAndAHalf) {
    struct Row {
        const char* name;
        emu::Vec3 wagon;
        bool expected;
    };
    // The player stands at (1, 2, 3).
    const Row rows[] = {
        {"beside the player", {1.0f, 2.0f, 3.0f}, true},
        {"exactly 15.5 away", {1.0f, 17.5f, 3.0f}, true},
        {"15.6 away", {1.0f, 17.6f, 3.0f}, false},
        {"15.5 straight up", {1.0f, 2.0f, 18.5f}, true},
        {"12 across but 10 up", {13.0f, 2.0f, 13.0f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        emu::setLastVehicle(emu::addVehicle(row.wagon));
        emu::placeEntity(player(), emu::Vec3{1.0f, 2.0f, 3.0f});
        EXPECT_EQ(isLastVehicleNear(), row.expected);
    }
}

// The destination is followed by the fixed flags 0, 0, 1, 0. The entity must then actually stand
// at the destination, not just appear in the log.
TEST(EntityMove, setPositionPassesFixedFlags) {
    support::freshHost();
    setEntityPosition(player(), {55.0f, -40.0f, 3.5f});
    support::expectCallLog(
        {{hashes::setEntityCoords, {player(), 0x425C0000, 0xC2200000, 0x40600000, 0, 0, 1, 0}}});
    expectAt(player(), emu::Vec3{55.0f, -40.0f, 3.5f});
}

// What a teleport case set up: the entity passed in, the natives expected, and which
// entities end at the destination and which stay where they were.
struct TeleportCase {
    // The handle given to teleportEntity.
    emu::Handle passed = 0;
    // The exact natives, in order, that the teleport must make.
    std::vector<ExpectedCall> calls;
    // Entities expected at (55, -40, 3.5) afterwards; riders and passengers arrive because their
    // carrier moved.
    std::vector<emu::Handle> moved;
    // Entities with the positions they must keep.
    std::vector<std::pair<emu::Handle, emu::Vec3>> stayed;
};

// setEntityCoords with the destination (55, -40, 3.5).
ExpectedCall moveCall(emu::Handle entity) {
    // 0x425C0000, 0xC2200000 and 0x40600000 are 55.0f, -40.0f and 3.5f.
    return {hashes::setEntityCoords, {entity, 0x425C0000, 0xC2200000, 0x40600000, 0, 0, 1, 0}};
}

// The rows trace how the teleport picks what to move. It asks if the entity is on a mount and, if
// so, takes the mount. It then asks if that entity is in a vehicle and, if so, takes the vehicle
// it is using. The outermost carrier found gets the one setEntityCoords call.
TEST(EntityMove, teleportMovesWhatCarriesTheEntity) {
    const emu::Vec3 stable{-8.0f, 4.0f, 0.0f};
    struct Row {
        const char* name;
        std::function<TeleportCase()> build;
    };
    const Row rows[] = {
        {"rider: the mount goes, rider on it",
         [&] {
             const emu::Handle horse = emu::addMount(stable);
             emu::mountOn(player(), horse);
             return TeleportCase{player(),
                                 {{hashes::isPedOnMount, {player()}},
                                  {hashes::mountOfPed, {player()}},
                                  {hashes::isPedInAnyVehicle, {horse, 0}},
                                  moveCall(horse)},
                                 {horse, player()},
                                 {}};
         }},
        {"ped in a vehicle: the vehicle goes, ped in it",
         [&] {
             const emu::Handle wagon = emu::addVehicle(stable);
             emu::boardVehicle(player(), wagon);
             return TeleportCase{player(),
                                 {{hashes::isPedOnMount, {player()}},
                                  {hashes::isPedInAnyVehicle, {player(), 0}},
                                  {hashes::vehiclePedIsUsing, {player()}},
                                  moveCall(wagon)},
                                 {wagon, player()},
                                 {}};
         }},
        {"rider of a mount in a vehicle: the vehicle goes",
         [&] {
             const emu::Handle wagon = emu::addVehicle(stable);
             const emu::Handle horse = emu::addMount(emu::Vec3{});
             emu::boardVehicle(horse, wagon);
             emu::mountOn(player(), horse);
             return TeleportCase{player(),
                                 {{hashes::isPedOnMount, {player()}},
                                  {hashes::mountOfPed, {player()}},
                                  {hashes::isPedInAnyVehicle, {horse, 0}},
                                  {hashes::vehiclePedIsUsing, {horse}},
                                  moveCall(wagon)},
                                 {wagon, horse, player()},
                                 {}};
         }},
        {"a vehicle itself",
         [&] {
             const emu::Handle wagon = emu::addVehicle(stable);
             return TeleportCase{wagon,
                                 {{hashes::isPedOnMount, {wagon}},
                                  {hashes::isPedInAnyVehicle, {wagon, 0}},
                                  moveCall(wagon)},
                                 {wagon},
                                 {{player(), emu::Vec3{}}}};
         }},
        {"an unridden mount itself",
         [&] {
             const emu::Handle horse = emu::addMount(stable);
             return TeleportCase{horse,
                                 {{hashes::isPedOnMount, {horse}},
                                  {hashes::isPedInAnyVehicle, {horse, 0}},
                                  moveCall(horse)},
                                 {horse},
                                 {{player(), emu::Vec3{}}}};
         }},
        {"a walker alone, the mount left behind",
         [&] {
             const emu::Handle horse = emu::addMount(stable);
             emu::mountOn(player(), horse);
             // After dismounting, only the walker moves and the horse stays in the stable.
             emu::dismount(player());
             return TeleportCase{player(),
                                 {{hashes::isPedOnMount, {player()}},
                                  {hashes::isPedInAnyVehicle, {player(), 0}},
                                  moveCall(player())},
                                 {player()},
                                 {{horse, stable}}};
         }},
        {"no entity: the move is still asked for",
         [] {
             // Handle 0 goes through the same two checks and still gets a move call, while the
             // player stays at the origin.
             return TeleportCase{
                 0,
                 {{hashes::isPedOnMount, {0}}, {hashes::isPedInAnyVehicle, {0, 0}}, moveCall(0)},
                 {},
                 {{player(), emu::Vec3{}}}};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // Cases are built after freshHost so their entities belong to this host. Records are
        // cleared afterwards so setup calls stay out of the checked log.
        const TeleportCase teleport = row.build();
        emu::clearRecords();

        teleportEntity(teleport.passed, {55.0f, -40.0f, 3.5f});

        support::expectCallLog(teleport.calls);
        for (emu::Handle entity : teleport.moved) {
            expectAt(entity, emu::Vec3{55.0f, -40.0f, 3.5f});
        }
        for (const auto& [entity, where] : teleport.stayed) {
            expectAt(entity, where);
        }
    }
}

// The camera's view is 40 wide and 22.5 high, so sx = 0.5 + x/40 and sy = 0.5 - y/22.5. For
// example, x = 10 gives 0.75, and y = 5.625 gives 0.25. A point outside the view, such as x = 100,
// comes back as 0, 0.
TEST(ScreenProjection, pointComesBackFromTheTwoAddresses) {
    struct Row {
        const char* name;
        emu::Vec3 point;
        std::vector<std::uint64_t> pointSlots;
        float sx;
        float sy;
    };
    // The camera shows 40 by 22.5 around the origin, north up.
    const Row rows[] = {
        {"centre of the screen", {0, 0, 0}, {0, 0, 0}, 0.5f, 0.5f},
        {"right of centre", {10.0f, 0, 5.0f}, {0x41200000, 0, 0x40A00000}, 0.75f, 0.5f},
        {"left and up", {-5.0f, 5.625f, 1.0f}, {0xC0A00000, 0x40B40000, 0x3F800000}, 0.375f, 0.25f},
        {"off the screen stays at 0, 0", {100.0f, 0, 0}, {0x42C80000, 0, 0}, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // This keeps the camera on the fixed view the rows' expected values assume.
        emu::host().camera.followPlayer = false;
        // An earlier on-screen projection must leave nothing behind for an off-screen one.
        projectToScreen({0.0f, 0.0f, 0.0f});
        // The warm-up projection's call is cleared so the log holds only the projection under
        // test.
        emu::clearRecords();

        const ScreenPoint at = projectToScreen({row.point.x, row.point.y, row.point.z});
        EXPECT_EQ(at.x, row.sx);
        EXPECT_EQ(at.y, row.sy);

        const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
        // Exactly one worldToScreen call with five slots: x, y, z, then the two out-addresses.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].hash, hashes::worldToScreen);
        ASSERT_EQ(calls[0].args.size(), 5u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Comparing as hex text makes a mismatch show the float's bit pattern.
            EXPECT_EQ(support::hexText(calls[0].args[i]), support::hexText(row.pointSlots[i]));
        }
        // Two distinct addresses of 32-bit floats, passed as full 64-bit slots.
        EXPECT_NE(calls[0].args[3], 0u);
        EXPECT_NE(calls[0].args[4], 0u);
        EXPECT_NE(calls[0].args[3], calls[0].args[4]);
    }
}

} // namespace
