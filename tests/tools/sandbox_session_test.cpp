// The sandbox's session: terminal keys into commands (the portal actions' chords too), the
// typed line, and the wizard, the teleport, renaming and deleting played by keys as a person
// presses them.

#include "sandbox/screen_layout.h"
#include "sandbox/session.h"
#include "sandbox/world.h"
#include "support/game_facts.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
using sandbox::Command;
using sandbox::CommandKind;
using support::expectAt;

constexpr int frameLimit = 2000;

// Each byte as a key a person presses, one frame after each.
void press(sandbox::Session& session, const std::string& keys) {
    for (char key : keys) {
        sandbox::handleKey(session, static_cast<unsigned char>(key));
        sandbox::runSessionFrame(session);
    }
}

// Frames until `done` holds; false when it never did within the limit.
bool runUntil(sandbox::Session& session, const std::function<bool()>& done) {
    for (int i = 0; i < frameLimit; ++i) {
        if (done()) {
            return true;
        }
        sandbox::runSessionFrame(session);
    }
    return done();
}

bool runUntilKeyboard(sandbox::Session& session) {
    for (int i = 0; i < 1000 && !sandbox::isKeyboardAwaitingText(); ++i) {
        sandbox::runSessionFrame(session);
    }
    return sandbox::isKeyboardAwaitingText();
}

bool messageShown(const std::string& text) {
    const std::vector<std::string> texts = emu::objectiveTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

TEST(SandboxKeys, terminalKeysBecomeCommands) {
    struct Row {
        const char* name;
        int key;
        CommandKind kind;
        emu::Vec3 vector;
        std::vector<int> keys;
    };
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
        // The prompt is on the game's INPUT_ENTER control, whose key is E; Enter is not it.
        {"e is the prompt's key", 'e', CommandKind::promptControl, {}, {}},
        {"capital E is the prompt's key", 'E', CommandKind::promptControl, {}, {}},
        {"carriage return means nothing", '\r', CommandKind::none, {}, {}},
        {"line feed means nothing", '\n', CommandKind::none, {}, {}},
        {"m gets on or off the horse", 'm', CommandKind::toggleMount, {}, {}},
        {"b boards or leaves the wagon", 'b', CommandKind::toggleWagon, {}, {}},
        {"g goes to the next marker", 'g', CommandKind::goToMarker, {}, {}},
        {"F9 reloads the game", sandbox::terminalKeyOf(vk::f9), CommandKind::reloadGame, {}, {}},
        // Where portals meet, the game's page control (Q) chooses the destination.
        {"q chooses the next destination", 'q', CommandKind::nextControl, {}, {}},
        {"capital Q chooses the next destination", 'Q', CommandKind::nextControl, {}, {}},
        {"Escape quits", sandbox::keyEscape, CommandKind::quit, {}, {}},
        {"CTRL+C quits", 0x03, CommandKind::quit, {}, {}},
        {"j means nothing", 'j', CommandKind::none, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Command command = sandbox::commandForKey(row.key);
        EXPECT_EQ(command.kind, row.kind);
        expectAt(command.vector, row.vector);
        EXPECT_EQ(command.keys, row.keys);
    }
}

TEST(SandboxActions, keysStandForTheChords) {
    struct Row {
        const char* name;
        int key;
        std::vector<int> keys;
    };
    const Row rows[] = {
        {"the Delete key is left CTRL+Delete",
         sandbox::terminalKeyOf(vk::del),
         {vk::leftControl, vk::del}},
        {"F2 is left CTRL+F2", sandbox::terminalKeyOf(vk::f2), {vk::leftControl, vk::f2}},
        {"F5 is left CTRL+F5", sandbox::terminalKeyOf(vk::f5), {vk::leftControl, vk::f5}},
        {"F3 is left CTRL+F3", sandbox::terminalKeyOf(vk::f3), {vk::leftControl, vk::f3}},
        {"CTRL+Z is left CTRL+Z", 0x1A, {vk::leftControl, vk::z}},
        {"CTRL+T is left CTRL+T", 0x14, {vk::leftControl, vk::t}},
        {"t alone is T alone", 't', {vk::t}},
        {"z alone is Z alone", 'z', {vk::z}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Command command = sandbox::commandForKey(row.key);
        EXPECT_EQ(command.kind, CommandKind::tapKeys);
        EXPECT_EQ(command.keys, row.keys);
        EXPECT_EQ(command.holdFrames, 1);
    }
    // Tab holds left CTRL alone long enough for the keys card to show.
    const Command hold = sandbox::commandForKey('\t');
    EXPECT_EQ(hold.kind, CommandKind::tapKeys);
    EXPECT_EQ(hold.keys, std::vector<int>{vk::leftControl});
    EXPECT_GT(hold.holdFrames, 90);
}

// The sandbox's keys are the keys Portals.ini gives: with create on K and the modifier on
// left Shift, k marks a spot and CTRL+K starts the wizard, t does nothing, and the legend
// names them; a key the sandbox walks with becomes the action's when the file puts one there.
TEST(SandboxActions, keysFollowTheSettings) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini",
                       "[keys]\r\nmodifier = Left Shift\r\ncreate = K\r\nreload = W\r\n");
    support::writeCreekPortal();
    sandbox::Session session = support::startedSession();
    struct Row {
        const char* name;
        int key;
        CommandKind kind;
        std::vector<int> keys;
    };
    const Row rows[] = {
        {"k alone is K alone", 'k', CommandKind::tapKeys, {vk::k}},
        {"CTRL+K is the modifier with K", 0x0B, CommandKind::tapKeys, {vk::leftShift, vk::k}},
        {"t is no key of the plug-in's any more", 't', CommandKind::none, {}},
        {"CTRL+T neither", 0x14, CommandKind::none, {}},
        {"CTRL+W is the modifier with W", 0x17, CommandKind::tapKeys, {vk::leftShift, vk::w}},
        {"w no longer walks", 'w', CommandKind::tapKeys, {vk::w}},
        {"F5 is no action's", sandbox::terminalKeyOf(vk::f5), CommandKind::none, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Command command = sandbox::commandForKey(row.key);
        EXPECT_EQ(command.kind, row.kind);
        EXPECT_EQ(command.keys, row.keys);
    }
    EXPECT_EQ(sandbox::actionKeysText(pluginState().settings.keys),
              "^K create (k: spot) ^Y cancel Del delete x2 F2 rename F3 move ^Z undo ^W reload");
}

// A person holds Tab: left CTRL stays down, and after a second the keys card shows.
TEST(SandboxActions, holdingTabShowsTheKeysCard) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::Session session = support::startedSession();
    sandbox::handleKey(session, '\t');
    const auto cardShows = [] {
        for (const emu::DrawnText& text : emu::host().texts) {
            if (text.text == "CTRL + T: create") {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 30; ++i) {
        sandbox::runSessionFrame(session);
        EXPECT_FALSE(cardShows());
    }
    EXPECT_TRUE(runUntil(session, cardShows));
    sandbox::stopWorld();
}

// Once the card shows, the next key ends Tab's hold and acts alone: on the keyboard t is no
// CTRL + T, on the pad i whistles and is no RB + D-pad up. Neither starts the wizard.
TEST(SandboxActions, keyAfterTheCardActsAloneAndStartsNoWizard) {
    const struct {
        const char* name;
        bool pad;
        int key;
        const char* card;
        std::size_t whistles;
    } rows[] = {
        {"keyboard, t", false, 't', "CTRL + T: create", 0},
        {"pad, i", true, 'i', "RB + D-pad up: create", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        support::writeCreekPortal();
        sandbox::Session session = support::startedSession();
        session.pad = row.pad;
        sandbox::handleKey(session, '\t');
        const std::string card = row.card;
        ASSERT_TRUE(runUntil(session, [&] {
            return std::any_of(emu::host().texts.begin(), emu::host().texts.end(),
                               [&](const emu::DrawnText& text) { return text.text == card; });
        }));
        sandbox::handleKey(session, row.key);
        for (int i = 0; i < 240; ++i) {
            sandbox::runSessionFrame(session);
            for (const emu::DrawnText& text : emu::host().texts) {
                ASSERT_NE(text.text.rfind("Creating portal", 0), 0u) << "the wizard started";
            }
        }
        EXPECT_EQ(emu::host().pad.whistleFrames.size(), row.whistles);
        sandbox::stopWorld();
    }
}

// In pad mode the action keys press the pad's chords, RB first, as the settings bind them.
TEST(SandboxPad, padModeKeysPressThePadsChords) {
    using emu::PadButton;
    struct Row {
        const char* name;
        int key;
        CommandKind kind;
        std::vector<PadButton> buttons;
    };
    const Row rows[] = {
        {"t is RB + D-pad up", 't', CommandKind::tapPad, {PadButton::rb, PadButton::up}},
        {"CTRL+T's byte is RB + D-pad up",
         0x14,
         CommandKind::tapPad,
         {PadButton::rb, PadButton::up}},
        {"y is RB + D-pad down", 'y', CommandKind::tapPad, {PadButton::rb, PadButton::down}},
        {"Delete is RB + D-pad right",
         sandbox::terminalKeyOf(vk::del),
         CommandKind::tapPad,
         {PadButton::rb, PadButton::right}},
        {"F2 is RB + D-pad left",
         sandbox::terminalKeyOf(vk::f2),
         CommandKind::tapPad,
         {PadButton::rb, PadButton::left}},
        {"F3 is RB + X",
         sandbox::terminalKeyOf(vk::f3),
         CommandKind::tapPad,
         {PadButton::rb, PadButton::x}},
        {"F5 is RB + Y",
         sandbox::terminalKeyOf(vk::f5),
         CommandKind::tapPad,
         {PadButton::rb, PadButton::y}},
        {"z is RB + B", 'z', CommandKind::tapPad, {PadButton::rb, PadButton::b}},
        {"CTRL+Z's byte is RB + B", 0x1A, CommandKind::tapPad, {PadButton::rb, PadButton::b}},
        {"Tab holds RB", sandbox::keyTab, CommandKind::tapPad, {PadButton::rb}},
        {"i is D-pad up alone", 'i', CommandKind::tapPad, {PadButton::up}},
        {"w still walks", 'w', CommandKind::walkBy, {}},
        {"e is still the prompt", 'e', CommandKind::promptControl, {}},
    };
    support::freshHost();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Command command = sandbox::commandForKey(row.key, true);
        EXPECT_EQ(command.kind, row.kind);
        EXPECT_EQ(command.padButtons, row.buttons);
        EXPECT_TRUE(command.keys.empty());
    }
    EXPECT_EQ(sandbox::commandForKey(sandbox::keyTab, true).holdFrames, sandbox::cardHoldFrames);
    // Rebound: the buttons behind the settings' controls; a hash on no button is no chord.
    pluginState().settings.pad.modifier = controls::frontendRRight;
    pluginState().settings.pad.create = controls::frontendRLeft;
    EXPECT_EQ(sandbox::commandForKey('t', true).padButtons,
              (std::vector<PadButton>{PadButton::b, PadButton::x}));
    pluginState().settings.pad.create = 0x12AB;
    EXPECT_EQ(sandbox::commandForKey('t', true).kind, CommandKind::none);
}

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
        sandbox::LineEdit last = sandbox::LineEdit::editing;
        for (int key : row.keys) {
            last = sandbox::editInputLine(line, key, row.maxLength);
        }
        EXPECT_EQ(line.text, row.text);
        EXPECT_EQ(last, row.last);
    }
}

TEST(SandboxSession, personMakesAPortalWithKeysAndWalksThroughIt) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::Session session = support::startedSession();
    pluginState().settings.arrivalFade = false;

    // CTRL+T and then T at once: left CTRL goes down now and the chord's T a frame later;
    // the second T waits until the key has been up for a frame.
    sandbox::handleKey(session, 0x14);
    sandbox::handleKey(session, 't');
    EXPECT_EQ(session.heldBack.size(), 2u);
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    EXPECT_TRUE(messageShown(messages::firstTitle));
    press(session, "Ridge\r");
    ASSERT_TRUE(runUntil(
        session, [] { return !emu::host().texts.empty() && emu::host().texts[0].centred; }));
    press(session, "DD");
    press(session, "t");
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    press(session, "Hill\r");
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));
    press(session, "ridge\r");
    ASSERT_TRUE(runUntil(
        session, [] { return messageShown(messages::withPath(messages::saved, "ridge.ini")); }));
    EXPECT_EQ(support::readFile("Portals/ridge.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "10.000000", "0.000000",
                                       "-1.000000", "Ridge", "Hill") +
                  "heading=0.000000\r\nheading2=270.000000\r\n");

    // The player stands at the new portal's second end: Enter is not the prompt's key, and
    // says so; E takes it to the first end, on its feet where it stood when it marked it.
    sandbox::runSessionFrame(session);
    EXPECT_TRUE(emu::host().prompt.visible);
    press(session, "\r");
    EXPECT_EQ(session.note, "Enter is not the prompt's key: press E, as in the game");
    expectAt(emu::positionOf(session.world.player), {10.0f, 0.0f, 0.0f});
    press(session, "e");
    expectAt(emu::positionOf(session.world.player), {0.0f, 0.0f, 0.0f});
    sandbox::stopWorld();
}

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
        sandbox::handleKey(session, 0x14);
        sandbox::runSessionFrame(session);
        sandbox::runSessionFrame(session);
        for (int key : row.keys) {
            sandbox::handleKey(session, key);
            // Until the keyboard opens or the wizard has ended (markers with no instruction).
            runUntil(session, [] {
                return sandbox::isKeyboardAwaitingText() ||
                       (!emu::host().markers.empty() && emu::host().texts.empty());
            });
        }
        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        EXPECT_FALSE(std::filesystem::exists("Portals/.ini"));
        sandbox::stopWorld();
    }
}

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
         {5.0f, -3.0f, 0.0f},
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
        pluginState().settings.arrivalFade = false;
        press(session, row.keys);
        ASSERT_TRUE(emu::host().prompt.visible);

        press(session, "e");

        expectAt(emu::positionOf(session.world.player), row.player);
        expectAt(emu::positionOf(session.world.horse), row.horse);
        expectAt(emu::positionOf(session.world.wagon), row.wagon);
        EXPECT_EQ(sandbox::playerStateText(session.world), row.state);
        sandbox::stopWorld();
    }
}

TEST(SandboxSession, escapeQuitsButCancelsTheKeyboardFirst) {
    support::freshHost();
    support::WorkingFolder folder;
    sandbox::Session session = support::startedSession();
    press(session, std::string(1, '\x14'));
    press(session, "t");
    ASSERT_TRUE(runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); }));

    sandbox::handleKey(session, 'q');
    EXPECT_FALSE(session.quit);
    EXPECT_EQ(session.input.text, "q");
    sandbox::handleKey(session, sandbox::keyEscape);
    EXPECT_FALSE(session.quit);
    sandbox::runSessionFrame(session);
    sandbox::handleKey(session, sandbox::keyEscape);
    EXPECT_TRUE(session.quit);
    sandbox::stopWorld();
}

TEST(SandboxActions, personRenamesByEditingTheShownTitle) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    sandbox::Session session;
    session.world = sandbox::startWorld();
    emu::placeEntity(session.world.player, emu::Vec3{-5.0f, 3.0f, -1.0f});
    sandbox::runSessionFrame(session);
    const sandbox::ScreenInfo info;
    EXPECT_EQ(sandbox::rowText(sandbox::composeScreen(session, info, 80, 24), 21).substr(0, 18),
              "^T create (t: spot");

    sandbox::handleKey(session, sandbox::terminalKeyOf(vk::f2));
    ASSERT_TRUE(runUntilKeyboard(session));
    EXPECT_EQ(session.input.text, "Creek");
    // Two backspaces and two letters: "Crest".
    press(session, std::string("\x7f\x7f") + "st\r");
    sandbox::runSessionFrame(session);
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::renamed, "Crest")});
    EXPECT_EQ(support::readFile("Portals/creek.ini"),
              support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                       "-3.000000", "-1.000000", "Crest", "Pond"));

    // Delete asks, and a second Delete deletes.
    // Each is played as hands play it (CTRL a frame before Delete), and the second waits
    // for a frame with the keys up: a few frames pass before it lands.
    for (int press = 0; press < 2; ++press) {
        sandbox::handleKey(session, sandbox::terminalKeyOf(vk::del));
        sandbox::runSessionFrame(session);
    }
    for (int frame = 0; frame < 5; ++frame) {
        sandbox::runSessionFrame(session);
    }
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::with(messages::renamed, "Crest"),
                                        messages::with(messages::confirmDelete, "Crest - Pond"),
                                        messages::deleted}));
    EXPECT_FALSE(std::filesystem::exists("Portals/creek.ini"));
    EXPECT_TRUE(std::filesystem::exists("Portals/deleted/creek.ini"));
    sandbox::stopWorld();
}
