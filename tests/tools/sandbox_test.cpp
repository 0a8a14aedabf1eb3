// The sandbox's shared part: keys and script lines into commands, the typed line, moving
// the player and what carries it, getting on and off, the transcript, the script runner,
// and the whole wizard and teleport played by keys as a person presses them.

#include "sandbox/script.h"
#include "sandbox/session.h"
#include "sandbox/transcript.h"
#include "sandbox/world.h"
#include "support/game_facts.h"
#include "support/process_runner.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
using sandbox::Command;
using sandbox::CommandKind;

constexpr int frameLimit = 2000;

// Compares each axis with EXPECT_EQ, so floats must match exactly; expected positions are kept to
// values like whole numbers and halves that the moves land on, and each axis reports its own
// failure without stopping the test.
void expectAt(emu::Vec3 actual, emu::Vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// Each byte as a key a person presses, one frame after each.
void press(sandbox::Session& session, const std::string& keys) {
    // The cast to unsigned char makes bytes from 0x80 up reach handleKey as 128 to 255 rather than
    // as negative ints, which the 8-bit typing rows depend on.
    for (char key : keys) {
        sandbox::handleKey(session, static_cast<unsigned char>(key));
        // A frame after every key gives the session a turn to act on that key before the next
        // arrives; handleKey alone only queues, as the heldBack count of 2 after two back-to-back
        // keys shows.
        sandbox::runSessionFrame(session);
    }
}

// Frames until `done` holds; false when it never did within the limit.
bool runUntil(sandbox::Session& session, const std::function<bool()>& done) {
    // The check comes before each frame, so a condition already true costs no frame; with
    // frameLimit at 2000 the condition is tested up to 2001 times, the last after the final frame.
    for (int i = 0; i < frameLimit; ++i) {
        if (done()) {
            return true;
        }
        sandbox::runSessionFrame(session);
    }
    return done();
}

// An exact whole-string match against every objective text the host holds, so a message shown
// earlier in the test still counts.
bool messageShown(const std::string& text) {
    const std::vector<std::string> texts = emu::objectiveTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Single key codes map to commands: lower-case letters and arrows move one unit, capitals stride
// five ('D' gives (5, 0, 0)), plus and minus move on z, the control bytes carry left CTRL with
// their letter, and unknown keys give kind none.
TEST(SandboxKeys, terminalKeysBecomeCommands) {
    struct Row {
        const char* name;
        int key;
        CommandKind kind;
        emu::Vec3 vector;
        std::vector<int> keys;
    };
    // Every row checks kind, vector and keys together, so rows for commands that do not move
    // expect a zero vector and rows that press no keys expect an empty key list.
    const Row rows[] = {
        {"w walks north", 'w', CommandKind::walkBy, {0.0f, 1.0f, 0.0f}, {}},
        {"arrow up walks north", sandbox::keyArrowUp, CommandKind::walkBy, {0.0f, 1.0f, 0.0f}, {}},
        {"s walks south", 's', CommandKind::walkBy, {0.0f, -1.0f, 0.0f}, {}},
        {"arrow left walks west",
         sandbox::keyArrowLeft,
         CommandKind::walkBy,
         {-1.0f, 0.0f, 0.0f},
         {}},
        {"d walks east", 'd', CommandKind::walkBy, {1.0f, 0.0f, 0.0f}, {}},
        {"capital D strides east", 'D', CommandKind::walkBy, {5.0f, 0.0f, 0.0f}, {}},
        {"capital S strides south", 'S', CommandKind::walkBy, {0.0f, -5.0f, 0.0f}, {}},
        {"plus climbs", '+', CommandKind::walkBy, {0.0f, 0.0f, 1.0f}, {}},
        {"minus descends", '-', CommandKind::walkBy, {0.0f, 0.0f, -1.0f}, {}},
        {"t taps T", 't', CommandKind::tapKeys, {}, {vk::t}},
        {"capital T taps T", 'T', CommandKind::tapKeys, {}, {vk::t}},
        {"CTRL+T byte is left CTRL and T",
         0x14,
         CommandKind::tapKeys,
         {},
         {vk::leftControl, vk::t}},
        {"CTRL+Y byte is left CTRL and Y",
         0x19,
         CommandKind::tapKeys,
         {},
         {vk::leftControl, vk::y}},
        {"carriage return is Enter", '\r', CommandKind::promptControl, {}, {}},
        {"line feed is Enter", '\n', CommandKind::promptControl, {}, {}},
        {"m gets on or off the horse", 'm', CommandKind::toggleMount, {}, {}},
        {"b boards or leaves the wagon", 'b', CommandKind::toggleWagon, {}, {}},
        {"g goes to the next marker", 'g', CommandKind::goToMarker, {}, {}},
        {"q quits", 'q', CommandKind::quit, {}, {}},
        {"x means nothing", 'x', CommandKind::none, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // commandForKey takes an int, so codes outside the byte range, such as the arrow keys,
        // share the table with plain characters.
        const Command command = sandbox::commandForKey(row.key);
        EXPECT_EQ(command.kind, row.kind);
        expectAt(command.vector, row.vector);
        EXPECT_EQ(command.keys, row.keys);
    }
}

// Rules shown by the rows: spaces around and between words are ignored for commands with numbers,
// but "type" drops only the one space after the word, so "type  two spaces" keeps a leading space.
// A trailing carriage return is cut from typed text. Two numbers give withHeight false and z 0,
// three give withHeight true. Comments and blank lines give none without an error.
TEST(SandboxScript, linesBecomeCommands) {
    struct Row {
        const char* line;
        CommandKind kind;
        emu::Vec3 vector;
        bool withHeight;
        std::vector<int> keys;
        const char* text;
        int frames;
    };
    const Row rows[] = {
        {"walk 1 2", CommandKind::walkTo, {1.0f, 2.0f, 0.0f}, false, {}, "", 0},
        {"walk -6 4.5 -1", CommandKind::walkTo, {-6.0f, 4.5f, -1.0f}, true, {}, "", 0},
        {"  move   0.5 -1  ", CommandKind::walkBy, {0.5f, -1.0f, 0.0f}, false, {}, "", 0},
        {"key t", CommandKind::tapKeys, {}, false, {vk::t}, "", 0},
        {"key CTRL+T", CommandKind::tapKeys, {}, false, {vk::leftControl, vk::t}, "", 0},
        {"key ctrl+y", CommandKind::tapKeys, {}, false, {vk::leftControl, vk::y}, "", 0},
        {"key rctrl+t", CommandKind::tapKeys, {}, false, {vk::rightControl, vk::t}, "", 0},
        {"key enter", CommandKind::promptControl, {}, false, {}, "", 0},
        {"type Camp Fire", CommandKind::type, {}, false, {}, "Camp Fire", 0},
        {"type  two spaces", CommandKind::type, {}, false, {}, " two spaces", 0},
        {"type", CommandKind::type, {}, false, {}, "", 0},
        {"type Camp\r", CommandKind::type, {}, false, {}, "Camp", 0},
        {"cancel", CommandKind::cancelInput, {}, false, {}, "", 0},
        {"mount", CommandKind::mount, {}, false, {}, "", 0},
        {"dismount", CommandKind::dismount, {}, false, {}, "", 0},
        {"board", CommandKind::board, {}, false, {}, "", 0},
        {"leave", CommandKind::leave, {}, false, {}, "", 0},
        {"go", CommandKind::goToMarker, {}, false, {}, "", 0},
        {"wait 150", CommandKind::wait, {}, false, {}, "", 150},
        {"# a comment", CommandKind::none, {}, false, {}, "", 0},
        {"", CommandKind::none, {}, false, {}, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        // A line that parses leaves the error string empty, so every row here also checks that
        // nothing was reported.
        EXPECT_EQ(error, "");
        EXPECT_EQ(command.kind, row.kind);
        expectAt(command.vector, row.vector);
        EXPECT_EQ(command.withHeight, row.withHeight);
        EXPECT_EQ(command.keys, row.keys);
        EXPECT_EQ(command.text, row.text);
        EXPECT_EQ(command.frames, row.frames);
    }
}

// Each rejected line comes back as kind none with the reason in error. "inf" is refused, so
// numbers must be finite. wait needs a whole non-negative count with nothing after it ("2x"
// fails). An unknown word gets the full command list in its message.
TEST(SandboxScript, badLinesSayWhy) {
    struct Row {
        const char* line;
        const char* error;
    };
    const Row rows[] = {
        {"walk 1", "walk takes two or three numbers"},
        {"move 1 2 3 4", "move takes two or three numbers"},
        {"walk one 2", "\"one\" is not a number"},
        {"walk 1 inf", "\"inf\" is not a number"},
        {"key", "key takes one key, e.g. key ctrl+t"},
        {"key alt+t", "unknown modifier \"alt\" (ctrl or rctrl)"},
        {"key ctrl+", "unknown key \"ctrl+\" (a letter, enter, ctrl+LETTER)"},
        {"key f1", "unknown key \"f1\" (a letter, enter, ctrl+LETTER)"},
        {"wait", "wait takes a number of frames"},
        {"wait -1", "wait takes a number of frames"},
        {"wait 2x", "wait takes a number of frames"},
        {"mount now", "mount takes nothing after it"},
        {"jump 3",
         "unknown command \"jump\"; commands: walk X Y [Z], move DX DY [DZ], key K (t, y, "
         "enter, delete, f2, f5, ctrl+t, ctrl+y, ctrl+delete, ctrl+f2, ctrl+f5, rctrl+t, any "
         "letter), type TEXT, keep, cancel, delete, rename, reload, mount, dismount, board, "
         "leave, go, wait N, quit; # starts a comment"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(command.kind, CommandKind::none);
    }
}

// editInputLine handles one key at a time and returns the line's state after it. Printable and
// 8-bit bytes are appended up to maxLength. keyBackspace, 0x7F and 0x08 each remove the last
// character and do nothing on an empty line. Other control bytes are ignored. Enter confirms and
// Escape cancels, and both leave the text as it was. Trace of "backspace erases": a, b gives "ab",
// then two erasures leave "", then c gives "c".
TEST(SandboxInputLine, editsLikeTheOnScreenKeyboard) {
    struct Row {
        const char* name;
        std::vector<int> keys;
        std::size_t maxLength;
        const char* text;
        sandbox::LineEdit last;
    };
    const Row rows[] = {
        {"letters append", {'C', 'a', 'm', 'p'}, 64, "Camp", sandbox::LineEdit::editing},
        {"enter confirms", {'C', 'a', '\r'}, 64, "Ca", sandbox::LineEdit::confirmed},
        {"escape cancels", {'C', sandbox::keyEscape}, 64, "C", sandbox::LineEdit::cancelled},
        {"backspace erases",
         {'a', 'b', sandbox::keyBackspace, 0x7F, 'c'},
         64,
         "c",
         sandbox::LineEdit::editing},
        {"backspace on nothing", {0x08}, 64, "", sandbox::LineEdit::editing},
        {"the limit holds", {'a', 'b', 'c', 'd'}, 3, "abc", sandbox::LineEdit::editing},
        {"control bytes are not typed",
         {'a', 0x01, 0x14, 'b'},
         64,
         "ab",
         sandbox::LineEdit::editing},
        {"8-bit bytes are typed", {0xE9, 't', 0xE9}, 64, "\xE9t\xE9", sandbox::LineEdit::editing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sandbox::InputLine line;
        // last starts as editing, so a row with no keys would expect editing and an empty text.
        sandbox::LineEdit last = sandbox::LineEdit::editing;
        for (int key : row.keys) {
            last = sandbox::editInputLine(line, key, row.maxLength);
        }
        EXPECT_EQ(line.text, row.text);
        EXPECT_EQ(last, row.last);
    }
}

// startWorld places the player at the origin, the horse at (3, -2, 0) and the wagon at (-3, -2,
// 0), and the player starts on foot.
TEST(SandboxWorld, startsWithHorseAndWagonBesideThePlayer) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();

    const sandbox::World world = sandbox::startWorld();
    // Markers exist only after a frame has run; before one, go reports that no marker was drawn.
    emu::runFrame();

    expectAt(emu::positionOf(world.player), {0.0f, 0.0f, 0.0f});
    expectAt(emu::positionOf(world.horse), {3.0f, -2.0f, 0.0f});
    expectAt(emu::positionOf(world.wagon), {-3.0f, -2.0f, 0.0f});
    EXPECT_EQ(emu::findEntity(world.horse)->kind, emu::EntityKind::mount);
    EXPECT_EQ(emu::findEntity(world.wagon)->kind, emu::EntityKind::vehicle);
    EXPECT_EQ(sandbox::playerStateText(world), "on foot");
    // The plug-in runs: its portal's two markers are drawn.
    EXPECT_EQ(emu::host().markers.size(), 2u);
    EXPECT_FALSE(emu::host().recordCalls);
    // Every test that starts a world ends it with stopWorld before the next freshHost.
    sandbox::stopWorld();
}

// A walk moves whatever carries the player. On foot only the player moves. Riding, horse and
// player move as one: nearHorse goes to (2, -1), mount puts the player on the horse at (3, -2),
// and east adds 1 to give (4, -2, 0) for both. In the wagon, the wagon goes to the target with the
// player in it, and the horse stays put.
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
    Command east = sandbox::commandForKey('d');
    // Aggregate initialisation follows Command's field order: kind, vector, withHeight, keys,
    // text, frames.
    Command nearHorse{CommandKind::walkTo, {2.0f, -1.0f, 0.0f}, false, {}, "", 0};
    Command nearWagon{CommandKind::walkTo, {-2.0f, -1.0f, 0.0f}, false, {}, "", 0};
    Command mount{CommandKind::mount, {}, false, {}, "", 0};
    Command board{CommandKind::board, {}, false, {}, "", 0};
    Command farAway{CommandKind::walkTo, {10.0f, 20.0f, 0.0f}, false, {}, "", 0};
    // withHeight true makes the walk use z, so the player ends at height 3 rather than staying at
    // 0.
    Command upHigh{CommandKind::walkTo, {1.0f, 2.0f, 3.0f}, true, {}, "", 0};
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
        // Each row gets a fresh host, folder and world, so positions from one row cannot carry
        // into the next.
        support::freshHost();
        support::WorkingFolder folder;
        sandbox::World world = sandbox::startWorld();
        for (const Command& command : row.setUp) {
            // A set-up command that works returns an empty note; a refusal, such as being out of
            // reach, would show up here first.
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

// Reach is measured from the player to the horse or wagon and allows exactly 3. From the origin
// the horse is sqrt(9 + 4) ≈ 3.61 away, printed as 3.6 and refused; from (0, -2) it is exactly 3
// and mounting works. Mounting puts the player at the horse's spot. Dismounting puts the player
// one unit east of the horse at (4, -2). Leaving the wagon at (-3, -2) puts the player at (-4.5,
// -2). A refusal leaves state and position unchanged.
TEST(SandboxWorld, gettingOnAndOffNeedsReachAndSaysWhy) {
    struct Row {
        const char* name;
        emu::Vec3 playerAt;
        std::vector<CommandKind> commands;
        const char* note; // of the last command
        const char* state;
        emu::Vec3 player;
    };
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
        // The player is moved before any command, so the reach check is measured from
        // row.playerAt.
        emu::placeEntity(world.player, row.playerAt);
        std::string note;
        for (CommandKind kind : row.commands) {
            // Only the kind is set; these commands take no vector, keys or text.
            Command command;
            command.kind = kind;
            // note keeps only the last command's reply, which is what row.note describes.
            note = sandbox::applyInput(world, command);
        }
        EXPECT_EQ(note, row.note);
        EXPECT_EQ(sandbox::playerStateText(world), row.state);
        expectAt(emu::positionOf(world.player), row.player);
        sandbox::stopWorld();
    }
}

// go needs markers drawn in the latest frame, and it visits them in order: 1, then 2, then 1
// again. The expected positions take each marker's x and y with z 0, even though the transcript
// test draws these markers at z -1.
TEST(SandboxWorld, goStandsThePlayerAtEachMarkerInTurn) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::World world = sandbox::startWorld();
    Command go;
    go.kind = CommandKind::goToMarker;
    EXPECT_EQ(sandbox::applyInput(world, go), "no marker drawn in this frame");
    // The frame here draws the markers that the next go reads. The frames between later go
    // commands keep a fresh frame before each one.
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

// describeChanges reports nothing when only the frame number differs. Once something changes, it
// starts with "frame N", lists every marker with its alpha once the marker list changed, shows
// texts quoted with three-decimal screen positions, gives "prompt: none" when the prompt is
// hidden, and prints the messages. The messages are read from the host's objectives, not from the
// snapshot.
TEST(SandboxTranscript, tellsOnlyWhatChanged) {
    support::freshHost();
    sandbox::Snapshot before;
    before.taken = true;
    before.frame = 8;
    before.playerState = "on foot";
    before.markers = {{{1.0f, 2.0f, 3.0f}, 250}};
    before.promptShows = true;
    before.promptLabel = messages::teleport;
    sandbox::Snapshot after = before;
    after.frame = 9;

    EXPECT_TRUE(sandbox::describeChanges(before, after).empty());

    after.promptShows = false;
    after.markers = {{{1.0f, 2.0f, 3.0f}, 75}, {{4.0f, 5.5f, -6.0f}, 75}};
    after.texts = {{"Camp", 0.25f, 0.5f, false}};
    // The host's objectives supply the wording; after.messageCount of 2 is what makes both lines
    // appear.
    emu::host().objectives = {{9, "first"}, {9, "second"}};
    after.messageCount = 2;
    const std::vector<std::string> expected = {
        "frame 9",
        "  marker (1.00, 2.00, 3.00) alpha 75",
        "  marker (4.00, 5.50, -6.00) alpha 75",
        "  text \"Camp\" at (0.250, 0.500)",
        "  prompt: none",
        "  message: first",
        "  message: second",
    };
    EXPECT_EQ(sandbox::describeChanges(before, after), expected);
}

// runScript prints a full snapshot at frame 1, then echoes each script line after "> ", except
// comment lines, followed by what changed. Each line here costs one frame. Walking to (-5, 3)
// reaches the portal's first end: marker alpha drops from 250 to 75, "Creek" shows centred and the
// Teleport prompt appears. Enter moves the player to (5, -3, -1), and one frame later "Pond"
// shows.
TEST(SandboxScript, transcriptOfAWalkAndATeleport) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("# to the creek and through\nwalk -5 3\nkey enter\nwait 1\n");
    std::ostringstream out;
    std::ostringstream errors;

    // Status 0 means every line ran; errors must stay empty too.
    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(out.str(), "frame 1\n"
                         "  player (0.00, 0.00, 0.00) on foot\n"
                         "  horse (3.00, -2.00, 0.00)\n"
                         "  wagon (-3.00, -2.00, 0.00)\n"
                         "  marker (-5.00, 3.00, -1.00) alpha 250\n"
                         "  marker (5.00, -3.00, -1.00) alpha 250\n"
                         "  texts: none\n"
                         "  prompt: none\n"
                         "  keyboard: closed\n"
                         "> walk -5 3\n"
                         "frame 2\n"
                         "  player (-5.00, 3.00, 0.00) on foot\n"
                         "  marker (-5.00, 3.00, -1.00) alpha 75\n"
                         "  marker (5.00, -3.00, -1.00) alpha 75\n"
                         "  text \"Creek\" at (0.500, 0.500)\n"
                         "  prompt: Teleport\n"
                         "> key enter\n"
                         "frame 3\n"
                         "  player (5.00, -3.00, -1.00) on foot\n"
                         "> wait 1\n"
                         "frame 4\n"
                         "  text \"Pond\" at (0.500, 0.500)\n"
                         "end at frame 4\n");
}

TEST(SandboxScript, wizardScriptSavesARealFile) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    // The T right after CTRL+T is a fresh press; "type" waits out the pause before the
    // keyboard; the second spot's T must come after the pause that follows the first title.
    std::istringstream script("key ctrl+t\nkey t\ntype Ridge\nwait 150\nwalk 10 0\nkey t\n"
                              "type Hill\ntype ridge\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    // The saved message must appear in the transcript. The path keeps the backslash and slash
    // exactly as the host formats them.
    EXPECT_NE(out.str().find("  message: Portals saved to: .\\Portals/ridge.ini\n"),
              std::string::npos)
        << out.str();
    // The third typed text, "ridge", names the file. The ends are the two spots where T was
    // pressed, the origin and (10, 0), both saved at z -1, with the titles in the order they were
    // typed.
    EXPECT_EQ(support::readFile("Portals/ridge.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "10.000000", "0.000000",
                                       "-1.000000", "Ridge", "Hill"));
}

// A failing line stops the run with status 1 and "script line N:" before the reason, so later
// lines never run. type with no keyboard gives up after 600 frames. quit ends with status 0 before
// the "walk 1" that would otherwise fail.
TEST(SandboxScript, failuresStopTheScriptAndSayWhere) {
    struct Row {
        const char* name;
        const char* script;
        int status;
        const char* errors;
    };
    const Row rows[] = {
        {"a bad line", "wait 1\nwalk 1\nwait 1\n", 1,
         "script line 2: walk takes two or three numbers\n"},
        {"typing with no keyboard", "type Camp\n", 1,
         "script line 1: no on-screen keyboard opened within 600 frames\n"},
        {"quit ends early", "wait 1\nquit\nwalk 1\n", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        std::istringstream script(row.script);
        std::ostringstream out;
        std::ostringstream errors;

        EXPECT_EQ(sandbox::runScript(script, out, errors), row.status);

        EXPECT_EQ(errors.str(), row.errors);
    }
}

TEST(SandboxSession, personMakesAPortalWithKeysAndWalksThroughIt) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::Session session = support::startedSession();

    // CTRL+T and then T at once: left CTRL goes down now and the chord's T a frame later;
    // the second T waits until the key has been up for a frame.
    sandbox::handleKey(session, 0x14);
    sandbox::handleKey(session, 't');
    // Left CTRL was sent at once; the chord's T and the separate T both wait in heldBack until
    // later frames.
    EXPECT_EQ(session.heldBack.size(), 2u);
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    // The wizard's first-title message has been shown by the time the keyboard awaits text.
    EXPECT_TRUE(messageShown(messages::firstTitle));
    press(session, "Ridge\r");
    // After the first title is confirmed, a centred text shows on screen; the wizard is then
    // waiting for the second spot.
    ASSERT_TRUE(runUntil(
        session, [] { return !emu::host().texts.empty() && emu::host().texts[0].centred; }));
    // Two capital D strides of 5 each take the player from x 0 to x 10, the second end saved in
    // the file.
    press(session, "DD");
    press(session, "t");
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    press(session, "Hill\r");
    // After the second title, the keyboard opens again for the file name.
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    press(session, "ridge\r");
    ASSERT_TRUE(runUntil(
        session, [] { return messageShown(messages::withPath(messages::saved, "ridge.ini")); }));
    EXPECT_EQ(support::readFile("Portals/ridge.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "10.000000", "0.000000",
                                       "-1.000000", "Ridge", "Hill"));

    // The player stands at the new portal's second end: Enter takes it to the first.
    sandbox::runSessionFrame(session);
    // The run's last frame shows the prompt, because the player stands on the new portal's second
    // end.
    EXPECT_TRUE(emu::host().prompt.visible);
    press(session, "\r");
    expectAt(emu::positionOf(session.world.player), {0.0f, 0.0f, -1.0f});
    sandbox::stopWorld();
}

// Ending a run with an empty title or by backing out of the keyboard both finish with the
// invalid-input message. CTRL+T must then start a new run, which is seen as a centred text again.
TEST(SandboxSession, ctrlTStartsTheWizardAgainAfterAFinishedRun) {
    struct Row {
        const char* name;
        std::string endRun; // keys that end the first run once its first title is asked
        const char* lastMessage;
    };
    const Row rows[] = {
        {"title left empty", "\r", messages::invalidInput},
        {"title keyboard backed out of", "\x1b", messages::invalidInput},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        support::writeCreekPortal();
        sandbox::Session session = support::startedSession();
        press(session, "\x14");
        press(session, "t");
        ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
        // press sends each byte with a frame after it; "\x1b" here is the Escape byte.
        press(session, row.endRun);
        ASSERT_TRUE(runUntil(session, [&] { return messageShown(row.lastMessage); }));

        // The run left T pressed; left CTRL down a frame before T lets the tick see T up.
        press(session, "\x14");
        ASSERT_TRUE(runUntil(
            session, [] { return !emu::host().texts.empty() && emu::host().texts[0].centred; }));
        sandbox::stopWorld();
    }
}

TEST(SandboxSession, cancelsEndTheWizard) {
    struct Row {
        const char* name;
        std::vector<int> keys; // after CTRL+T, each followed by frames until something shows
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"CTRL+Y while a spot is awaited", {0x19}, {messages::creationCancelled}},
        {"Esc at the title",
         {'t', sandbox::keyEscape},
         {messages::firstTitle, messages::cancelledInput, messages::invalidInput}},
        {"an empty title", {'t', '\r'}, {messages::firstTitle, messages::invalidInput}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        support::writeCreekPortal();
        sandbox::Session session = support::startedSession();
        // Left CTRL goes down here, and the two frames let the chord's T follow so the wizard
        // starts before the row's keys.
        sandbox::handleKey(session, 0x14);
        sandbox::runSessionFrame(session);
        sandbox::runSessionFrame(session);
        for (int key : row.keys) {
            sandbox::handleKey(session, key);
            // The result of runUntil is ignored; the message list below is checked whether or not
            // anything showed.
            runUntil(session, [] {
                return sandbox::isKeyboardAwaitingText() || !emu::host().markers.empty();
            });
        }
        // Messages are compared as a whole list in order. CTRL+Y while a spot is awaited gives
        // only the cancel message, while Escape gives three messages.
        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        // No run here may write a portal file with an empty name.
        EXPECT_FALSE(std::filesystem::exists("Portals/.ini"));
        sandbox::stopWorld();
    }
}

// Trace of the horse row: d, d, s bring the player to (2, -1). m mounts the horse at (3, -2). A
// strides 5 west to (-2, -2), then three a keys reach (-5, -2), and W strides north to (-5, 3),
// the portal's first end. In the wagon row, boarding and leaving end at (-4.5, -2), then a and
// five w keys reach (-5.5, 3), 5.6 from the wagon at (-3, -2).
TEST(SandboxSession, keysTeleportTheWagonAndTheHorseAlong) {
    struct Row {
        const char* name;
        std::string keys; // from the start to the portal's first end at (-5, 3, -1)
        emu::Vec3 player;
        emu::Vec3 horse;
        emu::Vec3 wagon;
        const char* state;
    };
    const Row rows[] = {
        // Boarded and left, the wagon is the last vehicle, 5.6 from the portal: it comes along.
        {"wagon left nearby",
         "aasbbawwwww",
         {5.0f, -3.0f, -1.0f},
         {3.0f, -2.0f, 0.0f},
         {8.0f, -3.0f, -1.0f},
         "on foot"},
        // Ridden, the horse carries the player to the end itself.
        {"riding the horse",
         "ddsmAaaaW",
         {5.0f, -3.0f, -1.0f},
         {5.0f, -3.0f, -1.0f},
         {-3.0f, -2.0f, 0.0f},
         "riding the horse"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        support::writeCreekPortal();
        sandbox::Session session = support::startedSession();
        press(session, row.keys);
        // ASSERT stops this row if the keys did not bring the player close enough to the end for
        // the prompt to show.
        ASSERT_TRUE(emu::host().prompt.visible);

        press(session, "\r");

        // After Enter the player stands at the second end (5, -3, -1). In the wagon row the wagon
        // lands 3 east of the player at the same height, while the unridden horse stays where it
        // started.
        expectAt(emu::positionOf(session.world.player), row.player);
        expectAt(emu::positionOf(session.world.horse), row.horse);
        expectAt(emu::positionOf(session.world.wagon), row.wagon);
        EXPECT_EQ(sandbox::playerStateText(session.world), row.state);
        sandbox::stopWorld();
    }
}

TEST(SandboxSession, qQuitsButIsTypedIntoTheKeyboard) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();
    press(session, std::string(1, '\x14'));
    press(session, "t");
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));

    // While the keyboard awaits text, 'q' is typed into session.input rather than quitting.
    sandbox::handleKey(session, 'q');
    EXPECT_FALSE(session.quit);
    EXPECT_EQ(session.input.text, "q");
    // Escape closes the keyboard, and the frame lets that take effect; after it, 'q' sets quit.
    sandbox::handleKey(session, sandbox::keyEscape);
    sandbox::runSessionFrame(session);
    sandbox::handleKey(session, 'q');
    EXPECT_TRUE(session.quit);
    sandbox::stopWorld();
}

// The program reads its script from standard input ("-") with TMPDIR pointing into the test
// folder. The bundled examples must appear as markers, and "wait 1" must end at frame 2. Exactly
// one folder with the "portals-sandbox-" prefix may appear, holding a byte-for-byte copy of the
// example creek.ini, while the working folder itself gets no Portals folder.
TEST(SandboxProgram, scriptFromStandardInputRunsInAFreshCopyOfTheExamples) {
    support::WorkingFolder folder;
    support::writeFile("script.txt", "wait 1\n");
    // The fresh folder goes under TMPDIR: here, so that it goes with the test's folder.
    const std::string command = "TMPDIR=" + folder.path.string() + " " + PORTALS_SANDBOX_PROGRAM +
                                " --script - < script.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0);

    // The bundled examples: Creek and Camp, both ends of each.
    EXPECT_NE(output.find("  marker (-6.00, 4.00, -1.00) alpha 250\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("  marker (100.00, 200.00, 50.00) alpha 250\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("> wait 1\nend at frame 2\n"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists("Portals"));
    std::vector<std::filesystem::path> fresh;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // rfind with position 0 can only match at index 0, so this is a starts-with test on the
        // file name.
        if (entry.path().filename().string().rfind("portals-sandbox-", 0) == 0) {
            fresh.push_back(entry.path());
        }
    }
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(support::readFile(fresh[0] / "Portals" / "creek.ini"),
              support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / "examples" / "Portals" /
                                "creek.ini"));
}

// Titles come from portal files anyone can write: an escape sequence in one must reach the
// terminal as text, never as a command to clear it or to set its title.
TEST(SandboxScript, transcriptShowsControlBytesOfTitlesEscaped) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals/creek.ini",
                       support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                                "-3.000000", "-1.000000", "\x1b[2J\x1b]0;owned\x07",
                                                "Pond\x7f"));
    // The walk, Enter and wait bring both hostile titles on screen, one at each end.
    std::istringstream script("walk -5 3\nkey enter\nwait 1\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    const std::string transcript = out.str();
    // Control bytes come out as \x followed by two upper-case hex digits inside the quotes, and
    // DEL (0x7F) is escaped the same way.
    EXPECT_NE(transcript.find("  text \"\\x1B[2J\\x1B]0;owned\\x07\" at (0.500, 0.500)\n"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("  text \"Pond\\x7F\" at (0.500, 0.500)\n"), std::string::npos)
        << transcript;
    // Apart from newline, no byte below 0x20 and no 0x7F may reach the transcript; bytes from 0x80
    // up are not checked here.
    for (char c : transcript) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte);
    }
}

// A transcript that cannot be written is an error with a message, never a silent success.
TEST(SandboxProgram, failsWhenItsTranscriptCannotBeWritten) {
    support::WorkingFolder folder;
    support::writeFile("script.txt", "wait 1\n");
    // The shell applies redirections left to right, so stderr goes to the captured pipe first and
    // then stdout goes to /dev/full, where every write fails for lack of space.
    const std::string command = "TMPDIR=" + folder.path.string() + " " + PORTALS_SANDBOX_PROGRAM +
                                " --script script.txt 2>&1 >/dev/full";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;

    // Status 2 separates a transcript that cannot be written from a script failure, which gives 1.
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_NE(output.find("portals-sandbox: cannot write the transcript"), std::string::npos)
        << output;
}

} // namespace

// Runs the bundled example script in the folder "work" given by --dir. The transcript must show
// the save, then two Enter presses each followed by the player's new position, and the saved file
// must hold ends (0, 0, -1) and (20, 10, -1) titled Home and Lookout.
TEST(SandboxProgram, exampleScriptMakesAPortalAndTravelsThroughIt) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("work");
    const std::string command = std::string(PORTALS_SANDBOX_PROGRAM) + " --dir work --script " +
                                PORTALS_SOURCE_DIR + "/examples/scripts/make-and-travel.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    // Saved, then through to the first end and back to the second.
    const std::vector<std::string> inOrder = {
        "  message: Portals saved to: .\\Portals/lookout.ini\n",
        "> key enter\n",
        "  player (0.00, 0.00, -1.00) on foot\n",
        "> key enter\n",
        "  player (20.00, 10.00, -1.00) on foot\n",
    };
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
        SCOPED_TRACE(part);
        // Each search starts where the previous match began, so the parts must appear in this
        // order; the two identical "> key enter" entries are told apart only by the player line
        // between them.
        at = output.find(part, at);
        ASSERT_NE(at, std::string::npos) << output;
    }
    EXPECT_EQ(support::readFile("work/Portals/lookout.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "20.000000",
                                       "10.000000", "-1.000000", "Home", "Lookout"));
}
