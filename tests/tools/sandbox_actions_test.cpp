// The sandbox's keys and script lines for the portal actions (left CTRL + Delete / F2 / F5),
// its keyboard line starting from the keyboard's default text, and the actions played by a
// person and by a script.

#include "sandbox/screen_layout.h"
#include "sandbox/script.h"
#include "sandbox/session.h"
#include "sandbox/transcript.h"
#include "sandbox/world.h"
#include "support/game_facts.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
using sandbox::Command;
using sandbox::CommandKind;

bool runUntilKeyboard(sandbox::Session& session) {
    for (int i = 0; i < 1000 && !sandbox::isKeyboardAwaitingText(); ++i) {
        sandbox::runSessionFrame(session);
    }
    return sandbox::isKeyboardAwaitingText();
}

void press(sandbox::Session& session, const std::string& keys) {
    for (char key : keys) {
        sandbox::handleKey(session, static_cast<unsigned char>(key));
        sandbox::runSessionFrame(session);
    }
}
} // namespace

TEST(SandboxActions, keysStandForTheChords) {
    struct Row {
        const char* name;
        int key;
        std::vector<int> keys;
    };
    const Row rows[] = {
        {"e is left CTRL+Delete", 'e', {vk::leftControl, vk::del}},
        {"E is left CTRL+Delete", 'E', {vk::leftControl, vk::del}},
        {"the Delete key is left CTRL+Delete", sandbox::keyDeleteKey, {vk::leftControl, vk::del}},
        {"r is left CTRL+F2", 'r', {vk::leftControl, vk::f2}},
        {"F2 is left CTRL+F2", sandbox::keyF2Key, {vk::leftControl, vk::f2}},
        {"l is left CTRL+F5", 'l', {vk::leftControl, vk::f5}},
        {"F5 is left CTRL+F5", sandbox::keyF5Key, {vk::leftControl, vk::f5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Command command = sandbox::commandForKey(row.key);
        EXPECT_EQ(command.kind, CommandKind::tapKeys);
        EXPECT_EQ(command.keys, row.keys);
    }
}

TEST(SandboxActions, scriptLinesNameTheActions) {
    struct Row {
        const char* line;
        CommandKind kind;
        std::vector<int> keys;
    };
    const Row rows[] = {
        {"delete", CommandKind::tapKeys, {vk::leftControl, vk::del}},
        {"rename", CommandKind::tapKeys, {vk::leftControl, vk::f2}},
        {"Reload", CommandKind::tapKeys, {vk::leftControl, vk::f5}},
        {"key ctrl+delete", CommandKind::tapKeys, {vk::leftControl, vk::del}},
        {"key ctrl+F2", CommandKind::tapKeys, {vk::leftControl, vk::f2}},
        {"key f5", CommandKind::tapKeys, {vk::f5}},
        {"keep", CommandKind::keepInput, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(command.kind, row.kind);
        EXPECT_EQ(command.keys, row.keys);
    }
    std::string error;
    sandbox::parseScriptLine("rename Fort", error);
    EXPECT_EQ(error, "rename takes nothing after it");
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
              "e/Del=LCTRL+Delete");

    sandbox::handleKey(session, 'r');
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

    // Delete asks, and a second e deletes.
    // Each e is played as hands play it (CTRL a frame before Delete), and the second waits
    // for a frame with the keys up: a few frames pass before it lands.
    press(session, "e");
    press(session, "e");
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

TEST(SandboxActions, scriptRenamesKeepsDeletesAndReloads) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    // The plug-in sees a key come up only in a frame of its own: the keyboard's frames are
    // not, so a wait comes between a rename's answer and the next rename.
    std::istringstream script("walk 5 -3 -1\nrename\nkeep\nwait 1\nrename\ntype Lake\nwait 2\n"
                              "walk 50 50\nreload\ndelete\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    for (const char* line : {"  message: Portal renamed: Pond\n",
                             "  message: Portal renamed: Lake\n", "  message: Portals loaded: 1\n",
                             "  message: Stand at a portal end to delete or rename it\n"}) {
        EXPECT_NE(transcript.find(line), std::string::npos) << line << transcript;
    }
    EXPECT_EQ(support::readFile("Portals/creek.ini"),
              support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                       "-3.000000", "-1.000000", "Creek", "Lake"));
}
