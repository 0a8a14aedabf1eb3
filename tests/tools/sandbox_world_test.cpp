// The sandbox's world: the horse and the wagon beside the player at the start, moving the
// player and whatever carries it, getting on and off, and going from marker to marker.

#include "sandbox/session.h"
#include "sandbox/world.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using sandbox::Command;
using sandbox::CommandKind;
using support::expectAt;
} // namespace

TEST(SandboxWorld, startsWithHorseAndWagonBesideThePlayer) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();

    const sandbox::World world = sandbox::startWorld();
    emu::runFrame();

    // Horse and wagon start 3 to either side of the player and 2 behind it. Each is sqrt(9 + 4),
    // about 3.6 away, which is just beyond the reach of 3 tested below.
    expectAt(emu::positionOf(world.player), {0.0f, 0.0f, 0.0f});
    expectAt(emu::positionOf(world.horse), {3.0f, -2.0f, 0.0f});
    expectAt(emu::positionOf(world.wagon), {-3.0f, -2.0f, 0.0f});
    EXPECT_EQ(emu::findEntity(world.horse)->kind, emu::EntityKind::mount);
    EXPECT_EQ(emu::findEntity(world.wagon)->kind, emu::EntityKind::vehicle);
    EXPECT_EQ(sandbox::playerStateText(world), "on foot");
    // The plug-in runs: its portal's two markers are drawn.
    EXPECT_EQ(emu::host().markers.size(), 2u);
    EXPECT_FALSE(emu::host().recordCalls);
    sandbox::stopWorld();
}

TEST(SandboxWorld, walkingMovesWhateverCarriesThePlayer) {
    struct Row {
        const char* name;
        std::vector<Command> setUp;
        Command walk;
        emu::Vec3 player;
        emu::Vec3 horse;
        emu::Vec3 wagon;
        const char* state;
    };
    // Key 'd' walks one unit east, as the "on foot" row shows: (0, 0, 0) becomes (1, 0, 0).
    Command east = sandbox::commandForKey('d');
    // (2, -1) is sqrt(1 + 1), about 1.41, from the horse at (3, -2), which is within reach, so the
    // mount that follows succeeds. nearWagon mirrors this for the wagon at (-3, -2).
    Command nearHorse{CommandKind::walkTo, {2.0f, -1.0f, 0.0f}, false, {}, "", 0};
    Command nearWagon{CommandKind::walkTo, {-2.0f, -1.0f, 0.0f}, false, {}, "", 0};
    Command mount{CommandKind::mount, {}, false, {}, "", 0};
    Command board{CommandKind::board, {}, false, {}, "", 0};
    Command farAway{CommandKind::walkTo, {10.0f, 20.0f, 0.0f}, false, {}, "", 0};
    // With the height flag set, the walk keeps z = 3, and the state still reads "on foot".
    Command upHigh{CommandKind::walkTo, {1.0f, 2.0f, 3.0f}, true, {}, "", 0};
    // A rider is placed on its mount, then moved with it. Riding, one step east takes player and
    // horse from (3, -2) to (4, -2). Boarded, a walk takes the wagon to (10, 20) while the horse
    // stays put.
    const Row rows[] = {
        {"on foot",
         {},
         east,
         {1.0f, 0.0f, 0.0f},
         {3.0f, -2.0f, 0.0f},
         {-3.0f, -2.0f, 0.0f},
         "on foot"},
        {"on foot to a height",
         {},
         upHigh,
         {1.0f, 2.0f, 3.0f},
         {3.0f, -2.0f, 0.0f},
         {-3.0f, -2.0f, 0.0f},
         "on foot"},
        {"riding the horse",
         {nearHorse, mount},
         east,
         {4.0f, -2.0f, 0.0f},
         {4.0f, -2.0f, 0.0f},
         {-3.0f, -2.0f, 0.0f},
         "riding the horse"},
        {"in the wagon",
         {nearWagon, board},
         farAway,
         {10.0f, 20.0f, 0.0f},
         {3.0f, -2.0f, 0.0f},
         {10.0f, 20.0f, 0.0f},
         "in the wagon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        sandbox::World world = sandbox::startWorld();
        for (const Command& command : row.setUp) {
            // Commands that succeed return an empty note; a non-empty note would mean a setup step
            // was refused.
            EXPECT_EQ(sandbox::applyInput(world, command), "");
        }

        EXPECT_EQ(sandbox::applyInput(world, row.walk), "");

        expectAt(emu::positionOf(world.player), row.player);
        expectAt(emu::positionOf(world.horse), row.horse);
        expectAt(emu::positionOf(world.wagon), row.wagon);
        EXPECT_EQ(sandbox::playerStateText(world), row.state);
        sandbox::stopWorld();
    }
}

TEST(SandboxWorld, gettingOnAndOffNeedsReachAndSaysWhy) {
    struct Row {
        const char* name;
        emu::Vec3 playerAt;
        std::vector<CommandKind> commands;
        const char* note; // of the last command
        const char* state;
        emu::Vec3 player;
    };
    // Reach is inclusive. From (0, -2) the horse at (3, -2) is exactly 3 away and the mount
    // succeeds. Getting off the horse steps one unit past it to x = 4, and leaving the wagon steps
    // 1.5 to its west, to x = -4.5. A refused command leaves state and position unchanged.
    const Row rows[] = {
        {"horse out of reach",
         {0.0f, 0.0f, 0.0f},
         {CommandKind::mount},
         "the horse is 3.6 away: walk within 3 to mount",
         "on foot",
         {0.0f, 0.0f, 0.0f}},
        {"wagon out of reach",
         {0.0f, 0.0f, 0.0f},
         {CommandKind::board},
         "the wagon is 3.6 away: walk within 3 to board",
         "on foot",
         {0.0f, 0.0f, 0.0f}},
        {"horse at exactly 3",
         {0.0f, -2.0f, 0.0f},
         {CommandKind::mount},
         "",
         "riding the horse",
         {3.0f, -2.0f, 0.0f}},
        {"already riding",
         {2.0f, -2.0f, 0.0f},
         {CommandKind::mount, CommandKind::mount},
         "already riding",
         "riding the horse",
         {3.0f, -2.0f, 0.0f}},
        {"dismount steps aside",
         {2.0f, -2.0f, 0.0f},
         {CommandKind::mount, CommandKind::dismount},
         "",
         "on foot",
         {4.0f, -2.0f, 0.0f}},
        {"dismount on foot",
         {0.0f, 0.0f, 0.0f},
         {CommandKind::dismount},
         "not riding",
         "on foot",
         {0.0f, 0.0f, 0.0f}},
        {"toggle gets off",
         {2.0f, -2.0f, 0.0f},
         {CommandKind::toggleMount, CommandKind::toggleMount},
         "",
         "on foot",
         {4.0f, -2.0f, 0.0f}},
        {"board then leave",
         {-2.0f, -2.0f, 0.0f},
         {CommandKind::board, CommandKind::leave},
         "",
         "on foot",
         {-4.5f, -2.0f, 0.0f}},
        {"leave on foot",
         {0.0f, 0.0f, 0.0f},
         {CommandKind::leave},
         "not in the wagon",
         "on foot",
         {0.0f, 0.0f, 0.0f}},
        {"toggle boards",
         {-2.0f, -2.0f, 0.0f},
         {CommandKind::toggleWagon},
         "",
         "in the wagon",
         {-3.0f, -2.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        sandbox::World world = sandbox::startWorld();
        // The player is placed directly, skipping walk commands, so only the tested commands act
        // on it.
        emu::placeEntity(world.player, row.playerAt);
        std::string note;
        for (CommandKind kind : row.commands) {
            // Only the kind is set, since mounting, boarding and getting off take no vector.
            Command command;
            command.kind = kind;
            // Each command overwrites the note, so only the last one's result is compared.
            note = sandbox::applyInput(world, command);
        }
        EXPECT_EQ(note, row.note);
        EXPECT_EQ(sandbox::playerStateText(world), row.state);
        expectAt(emu::positionOf(world.player), row.player);
        sandbox::stopWorld();
    }
}

TEST(SandboxWorld, goStandsThePlayerAtEachMarkerInTurn) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::World world = sandbox::startWorld();
    Command go;
    go.kind = CommandKind::goToMarker;
    // Going to a marker uses the markers drawn in the current frame. Before any frame has run
    // there are none, hence this refusal and the runFrame before each later go.
    EXPECT_EQ(sandbox::applyInput(world, go), "no marker drawn in this frame");
    emu::runFrame();

    EXPECT_EQ(sandbox::applyInput(world, go), "went to marker 1 of 2");
    expectAt(emu::positionOf(world.player), {-5.0f, 3.0f, 0.0f});
    emu::runFrame();
    EXPECT_EQ(sandbox::applyInput(world, go), "went to marker 2 of 2");
    expectAt(emu::positionOf(world.player), {5.0f, -3.0f, 0.0f});
    emu::runFrame();
    EXPECT_EQ(sandbox::applyInput(world, go), "went to marker 1 of 2");
    sandbox::stopWorld();
}
