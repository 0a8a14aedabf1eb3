// The teleport with companions as the game sees it: which entities the set-coords native
// moves, in which order, to which point, and where everyone stands afterwards. Each case
// runs in one frame ("fade = off") and, from the same world, behind the screen fade, whose
// moves must be the same calls.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace scenario;

namespace {

// Eight portals, list positions 0 to 7, far from the world origin (where the game's
// "no entity" stands in the emulator). Position i: first end (1000 + 100 i, 0, 0), second
// end (1000 + 100 i, 500, 10).
std::vector<support::PortalFields> eightPortals() {
    std::vector<support::PortalFields> portals;
    for (int i = 0; i < 8; ++i) {
        const float x = 1000.0f + 100.0f * static_cast<float>(i);
        portals.push_back(support::PortalFields{{x, 0.0f, 0.0f}, {x, 500.0f, 10.0f}, "F", "S"});
    }
    return portals;
}

emu::Vec3 firstEnd(int position) {
    return emu::Vec3{1000.0f + 100.0f * static_cast<float>(position), 0.0f, 0.0f};
}

emu::Vec3 secondEnd(int position) {
    return emu::Vec3{1000.0f + 100.0f * static_cast<float>(position), 500.0f, 10.0f};
}

using CallList = std::vector<std::pair<std::uint64_t, std::vector<std::uint64_t>>>;

CallList callList(std::vector<emu::NativeCallRecord>::const_iterator from,
                  std::vector<emu::NativeCallRecord>::const_iterator to) {
    CallList calls;
    for (auto call = from; call != to; ++call) {
        calls.emplace_back(call->hash, call->args);
    }
    return calls;
}

// Where everyone stands and who carries whom.
std::vector<std::string> worldState() {
    std::vector<std::string> state;
    for (const emu::Entity& entity : emu::host().entities) {
        state.push_back(std::to_string(entity.handle) + " at " + pointText(entity.position) +
                        " riding " + std::to_string(entity.ridingMount) + " in " +
                        std::to_string(entity.inVehicle));
    }
    return state;
}

// The prompt completed where the player stands and the arrival behind the screen fade run to
// its fade in. Gives the calls of its moves (those after the load scene's stop, before the
// question about the ground around the player), how many calls the completion frame spent finding
// the end the player is at, and where everyone ended.
void arriveFromHere(CallList& moves, std::size_t& endChecks, std::vector<std::string>& arrived) {
    emu::WorldLoading& loading = emu::host().loading;
    loading.fadeOutFrames = 2;
    loading.sceneFrames = 3;
    loading.collisionFrames = 3;
    loading.aroundEntityFrames = 2;
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    emu::clearRecords();
    completePrompt();
    ASSERT_TRUE(emu::runUntil([] { return emu::host().loading.fadeIns == 1; }, 100));
    // The arrival ends in the next frame, once it sees the screen back.
    emu::runFrame();

    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    const auto isHash = [](std::uint64_t hash) {
        return [hash](const emu::NativeCallRecord& call) { return call.hash == hash; };
    };
    const auto fadedOutAsked =
        std::find_if(calls.begin(), calls.end(), isHash(hashes::isScreenFadedOut));
    const auto timerRead = std::find_if(fadedOutAsked, calls.end(), isHash(hashes::getGameTimer));
    ASSERT_NE(timerRead, calls.end());
    endChecks = static_cast<std::size_t>(timerRead - fadedOutAsked) - 1;
    const auto stop = std::find_if(calls.begin(), calls.end(), isHash(hashes::loadSceneStop));
    ASSERT_NE(stop, calls.end());
    const auto groundAsked =
        std::find_if(stop, calls.end(), isHash(hashes::hasCollisionLoadedAroundEntity));
    ASSERT_NE(groundAsked, calls.end());
    ASSERT_EQ(groundAsked->frame, stop->frame);
    // The player's character is asked for just before.
    moves = callList(stop + 1, groundAsked - 1);
    arrived = worldState();
}

// The player where it stands completes the prompt twice, from the same world: first behind the
// screen fade, whose moves must be the one-frame teleport's own calls and slots and leave
// everyone where it does; then in one frame, as "fade = off" has it, which the test checks.
void teleportFromHere() {
    const std::vector<emu::Entity> world = emu::host().entities;
    const emu::Handle lastVehicle = emu::host().lastVehicle;
    CallList arrivalMoves;
    std::size_t endChecks = 0;
    std::vector<std::string> arrived;
    ASSERT_NO_FATAL_FAILURE(arriveFromHere(arrivalMoves, endChecks, arrived));

    emu::host().entities = world;
    emu::host().lastVehicle = lastVehicle;
    teleportInOneFrame();
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    emu::clearRecords();
    completePrompt();

    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    const auto completed = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.hash == hashes::isPromptCompleted && call.result[0] != 0;
    });
    ASSERT_NE(completed, calls.end());
    ASSERT_GE(static_cast<std::size_t>(calls.end() - completed), endChecks + 1);
    EXPECT_EQ(callList(completed + 1 + static_cast<long>(endChecks), calls.end()), arrivalMoves)
        << "the moves behind the fade differ from the one-frame teleport's";
    EXPECT_EQ(worldState(), arrived);
}

void teleportFrom(emu::Vec3 end) {
    standAt(end);
    teleportFromHere();
}

std::vector<std::vector<std::uint64_t>> movesMade() {
    std::vector<std::vector<std::uint64_t>> moves;
    for (const emu::NativeCallRecord& call : emu::callsOf(hashes::setEntityCoords)) {
        moves.push_back(call.args);
    }
    return moves;
}

} // namespace

TEST(TeleportCompanions, lastVehicleComesAlongByDistanceAndListPosition) {
    struct Row {
        const char* label;
        int position;
        float vehicleDistance; // along x from the player
        bool fromSecond;       // the player stands on the second end and goes to the first
        bool vehicleMoves;
    };
    const Row rows[] = {
        {"position 6, 10 away", 6, 10.0f, false, true},
        {"position 7, 10 away", 7, 10.0f, false, false},
        {"position 0, exactly 15.5 away", 0, 15.5f, false, true},
        {"position 0, 15.6 away", 0, 15.6f, false, false},
        {"position 2, from the second end", 2, 10.0f, true, true},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(eightPortals());
        const emu::Vec3 start = row.fromSecond ? secondEnd(row.position) : firstEnd(row.position);
        const emu::Vec3 destination =
            row.fromSecond ? firstEnd(row.position) : secondEnd(row.position);
        const emu::Vec3 parked = offset(start, row.vehicleDistance, 0.0f, 0.0f);
        const emu::Handle wagon = emu::addVehicle(parked);
        emu::setLastVehicle(wagon);

        ASSERT_NO_FATAL_FAILURE(teleportFrom(start));

        std::vector<std::vector<std::uint64_t>> expected;
        if (row.vehicleMoves) {
            expected.push_back(moveSlots(wagon, offset(destination, 3.0f, 0.0f, 0.0f)));
        }
        expected.push_back(moveSlots(player(), destination));
        EXPECT_EQ(movesMade(), expected);
        EXPECT_EQ(where(player()), pointText(destination));
        EXPECT_EQ(where(wagon), row.vehicleMoves ? pointText(offset(destination, 3.0f, 0.0f, 0.0f))
                                                 : pointText(parked));
    }
}

TEST(TeleportCompanions, lastMountComesAlongByItsOwnDistance) {
    struct Row {
        const char* label;
        int position;
        float mountDistance;   // along y from the player
        float vehicleDistance; // along x from the player; 0 for no vehicle
        bool mountMoves;
        bool vehicleMoves;
    };
    const Row rows[] = {
        {"mount 10 away, no vehicle", 0, 10.0f, 0.0f, true, false},
        {"mount exactly 15.5 away", 0, 15.5f, 0.0f, true, false},
        {"mount 15.6 away", 0, 15.6f, 0.0f, false, false},
        {"position 6, mount 10 away", 6, 10.0f, 0.0f, true, false},
        {"position 7, mount 10 away", 7, 10.0f, 0.0f, false, false},
        {"mount 10 away, vehicle 40 away", 1, 10.0f, 40.0f, true, false},
        {"vehicle 5 away, mount 20 away", 1, 20.0f, 5.0f, false, true},
        {"vehicle 8 away, mount 12 away", 6, 12.0f, 8.0f, true, true},
        {"position 7, both near", 7, 12.0f, 8.0f, false, false},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(eightPortals());
        const emu::Vec3 start = firstEnd(row.position);
        const emu::Vec3 destination = secondEnd(row.position);
        const emu::Vec3 beside = offset(destination, 3.0f, 0.0f, 0.0f);
        const emu::Vec3 grazing = offset(start, 0.0f, row.mountDistance, 0.0f);
        const emu::Handle horse = emu::addMount(grazing);
        setLastMount(horse);
        emu::Handle wagon = 0;
        const emu::Vec3 parked = offset(start, row.vehicleDistance, 0.0f, 0.0f);
        if (row.vehicleDistance > 0.0f) {
            wagon = emu::addVehicle(parked);
            emu::setLastVehicle(wagon);
        }

        ASSERT_NO_FATAL_FAILURE(teleportFrom(start));

        // Vehicle first, then the mount, then the player.
        std::vector<std::vector<std::uint64_t>> expected;
        if (row.vehicleMoves) {
            expected.push_back(moveSlots(wagon, beside));
        }
        if (row.mountMoves) {
            expected.push_back(moveSlots(horse, beside));
        }
        expected.push_back(moveSlots(player(), destination));
        EXPECT_EQ(movesMade(), expected);
        EXPECT_EQ(where(horse), pointText(row.mountMoves ? beside : grazing));
        if (wagon != 0) {
            EXPECT_EQ(where(wagon), pointText(row.vehicleMoves ? beside : parked));
        }
        EXPECT_EQ(where(player()), pointText(destination));
    }
}

TEST(TeleportCompanions, riddenMountCarriesThePlayer) {
    struct Row {
        const char* label;
        int position;
        bool movedBesideFirst; // as the last mount, within 15.5 of its own rider
    };
    const Row rows[] = {{"position 0", 0, true}, {"position 7", 7, false}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(eightPortals());
        const emu::Handle horse = emu::addMount(firstEnd(row.position));
        emu::mountOn(player(), horse);

        ASSERT_NO_FATAL_FAILURE(teleportFromHere());

        const emu::Vec3 destination = secondEnd(row.position);
        std::vector<std::vector<std::uint64_t>> expected;
        if (row.movedBesideFirst) {
            expected.push_back(moveSlots(horse, offset(destination, 3.0f, 0.0f, 0.0f)));
        }
        // The player's own move goes to what the player rides.
        expected.push_back(moveSlots(horse, destination));
        EXPECT_EQ(movesMade(), expected);
        EXPECT_EQ(where(horse), pointText(destination));
        EXPECT_EQ(where(player()), pointText(destination));
        EXPECT_EQ(emu::findEntity(player())->ridingMount, horse);
    }
}

TEST(TeleportCompanions, seatedVehicleCarriesThePlayer) {
    struct Row {
        const char* label;
        int position;
        bool movedBesideFirst; // as the last vehicle, at distance 0 from the player
    };
    const Row rows[] = {{"position 3", 3, true}, {"position 7", 7, false}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(eightPortals());
        const emu::Handle wagon = emu::addVehicle(firstEnd(row.position));
        emu::boardVehicle(player(), wagon);

        ASSERT_NO_FATAL_FAILURE(teleportFromHere());

        const emu::Vec3 destination = secondEnd(row.position);
        std::vector<std::vector<std::uint64_t>> expected;
        if (row.movedBesideFirst) {
            expected.push_back(moveSlots(wagon, offset(destination, 3.0f, 0.0f, 0.0f)));
        }
        expected.push_back(moveSlots(wagon, destination));
        EXPECT_EQ(movesMade(), expected);
        EXPECT_EQ(where(wagon), pointText(destination));
        EXPECT_EQ(where(player()), pointText(destination));
        EXPECT_EQ(emu::findEntity(player())->inVehicle, wagon);
    }
}

TEST(TeleportCompanions, seatedInTheLastWagonTheNearHorseStillComes) {
    struct Row {
        const char* label;
        int position;
        float mountDistance; // along y from the player's end
        bool mountMoves;
    };
    const Row rows[] = {
        {"horse 10 away", 2, 10.0f, true},
        {"horse exactly 15.5 away", 0, 15.5f, true},
        {"horse 20 away", 2, 20.0f, false},
        {"position 7, horse 10 away", 7, 10.0f, false},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(eightPortals());
        const emu::Vec3 start = firstEnd(row.position);
        const emu::Vec3 destination = secondEnd(row.position);
        const emu::Vec3 beside = offset(destination, 3.0f, 0.0f, 0.0f);
        const emu::Vec3 grazing = offset(start, 0.0f, row.mountDistance, 0.0f);
        const emu::Handle wagon = emu::addVehicle(start);
        emu::boardVehicle(player(), wagon);
        const emu::Handle horse = emu::addMount(grazing);
        setLastMount(horse);

        ASSERT_NO_FATAL_FAILURE(teleportFromHere());

        // The wagon (with the player) beside the far end, the horse beside it, then the
        // player's own move, which takes the wagon it sits in.
        std::vector<std::vector<std::uint64_t>> expected;
        if (row.position < 7) {
            expected.push_back(moveSlots(wagon, beside));
        }
        if (row.mountMoves) {
            expected.push_back(moveSlots(horse, beside));
        }
        expected.push_back(moveSlots(wagon, destination));
        EXPECT_EQ(movesMade(), expected);
        EXPECT_EQ(where(horse), pointText(row.mountMoves ? beside : grazing));
        EXPECT_EQ(where(player()), pointText(destination));
    }
}

TEST(TeleportCompanions, bothCompanionsAreChosenBeforeAnythingMoves) {
    // Position 0, the wagon 10 away, the horse 12 away.
    support::WorkingFolder folder;
    startWithRecords(eightPortals());
    const emu::Handle wagon = emu::addVehicle({1010.0f, 0.0f, 0.0f});
    emu::setLastVehicle(wagon);
    setLastMount(emu::addMount({1000.0f, 12.0f, 0.0f}));
    ASSERT_NO_FATAL_FAILURE(teleportFrom(firstEnd(0)));

    const std::vector<std::uint64_t> hashes = hashesInFrame(frameNow());
    std::size_t completion = 0;
    while (completion < hashes.size() && hashes[completion] != hashes::isPromptCompleted) {
        ++completion;
    }
    ASSERT_LT(completion, hashes.size());
    const std::vector<std::uint64_t> teleport(hashes.begin() + static_cast<long>(completion) + 1,
                                              hashes.end());
    const std::vector<std::uint64_t> expected = {
        // the player at the first end: the tick's own question
        hashes::playerPed, hashes::entityCoords, hashes::distanceBetween,
        // is the last vehicle near
        hashes::playerPed, hashes::entityCoords, hashes::playersLastVehicle, hashes::entityCoords,
        hashes::distanceBetween,
        // is the last mount near, still from where the player stands
        hashes::playerPed, hashes::entityCoords, hashes::playerPed, hashes::lastMountOfPed,
        hashes::entityCoords, hashes::distanceBetween,
        // the vehicle's move, asking what it rides first
        hashes::playersLastVehicle, hashes::isPedOnMount, hashes::isPedInAnyVehicle,
        hashes::setEntityCoords,
        // the mount's move
        hashes::playerPed, hashes::lastMountOfPed, hashes::isPedOnMount, hashes::isPedInAnyVehicle,
        hashes::setEntityCoords,
        // the player's own move comes last
        hashes::playerPed, hashes::isPedOnMount, hashes::isPedInAnyVehicle,
        hashes::setEntityCoords};
    EXPECT_EQ(teleport, expected);
}
