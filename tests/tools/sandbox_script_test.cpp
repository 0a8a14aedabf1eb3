// The sandbox's scripts: lines into commands (the portal actions too) and what is wrong with
// a bad one, and whole scripts run to a transcript: a teleport, the wizard, the actions, and
// the failures that stop a script.

#include "sandbox/script.h"
#include "sandbox/world.h"
#include "support/game_facts.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
using sandbox::Command;
using sandbox::CommandKind;
using support::expectAt;
} // namespace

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
        // The prompt's key is E; "enter" names its control, the game's INPUT_ENTER.
        {"key e", CommandKind::promptControl, {}, false, {}, "", 0},
        {"key E", CommandKind::promptControl, {}, false, {}, "", 0},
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
        {"blips", CommandKind::listBlips, {}, false, {}, "", 0},
        // The game's own reload, where "reload" alone is the plug-in's chord.
        {"reload game", CommandKind::reloadGame, {}, false, {}, "", 0},
        {"Reload  Game ", CommandKind::reloadGame, {}, false, {}, "", 0},
        {"# a comment", CommandKind::none, {}, false, {}, "", 0},
        {"", CommandKind::none, {}, false, {}, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(command.kind, row.kind);
        expectAt(command.vector, row.vector);
        EXPECT_EQ(command.withHeight, row.withHeight);
        EXPECT_EQ(command.keys, row.keys);
        EXPECT_EQ(command.text, row.text);
        EXPECT_EQ(command.frames, row.frames);
    }
}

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
        {"pad", "pad takes one or more buttons (rb, up, down, left, right, x, b, y, a)"},
        {"pad rb z", "unknown button \"z\" (rb, up, down, left, right, x, b, y, a)"},
        {"jump 3",
         "unknown command \"jump\"; commands: walk, move, key, pad, type, keep, cancel, delete, "
         "rename, reload, move-end, undo, list, menu, hold, mount, dismount, board, leave, go, "
         "next, wait, blips, face, cash, wanted, law, combat, mission, quit (portals-sandbox "
         "--help says what each does)"},
        {"face north", "face takes degrees, e.g. face 90"},
        {"cash -1", "cash takes dollars, e.g. cash 12.50"},
        {"wanted", "wanted takes a level, e.g. wanted 2"},
        {"law maybe", "law takes on or off"},
        {"reload games", "reload takes nothing after it"},
        {"reload game now", "reload takes nothing after it"},
        {"menu sideways",
         "menu takes one of up, down, left, right, accept, cancel, option, extra, escape"},
        {"hold", "hold takes a number of frames"},
        {"hold 0", "hold takes a number of frames"},
        {"undo now", "undo takes nothing after it"},
        {"move-end 3", "move-end takes nothing after it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(command.kind, CommandKind::none);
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

TEST(SandboxScript, transcriptOfAWalkAndATeleport) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("# to the creek and through\nwalk -5 3\nkey e\nwait 1\n");
    std::ostringstream out;
    std::ostringstream errors;
    // The plug-in reads its settings as it starts: the one-frame teleport from the file.
    support::writeFile("Portals.ini", "[teleport]\r\nfade = off\r\n");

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
                         "  prompt: Teleport to Pond\n"
                         "> key e\n"
                         "frame 3\n"
                         "  player (5.00, -3.00, 0.00) on foot\n"
                         "> wait 1\n"
                         "frame 4\n"
                         "  text \"Pond\" at (0.500, 0.500)\n"
                         "  prompt: Teleport to Creek\n"
                         "end at frame 4\n");
}

TEST(SandboxScript, whereTwoPortalsMeetQChoosesTheDestination) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    support::writeFordPortal();
    std::istringstream script("walk -5 3\nkey q\nnext\nwalk 0 0\nwait 1\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    for (const char* part : {"> walk -5 3\n", "  prompt: Teleport to Pond (1/2)\n",
                             "  next prompt: Next destination\n> key q\n",
                             "  prompt: Teleport to Pond (2/2)\n> next\n",
                             "  prompt: Teleport to Pond (1/2)\n> walk 0 0\n",
                             "  prompt: none\n  next prompt: none\n"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(transcript.find(part), std::string::npos) << transcript;
    }
}

TEST(SandboxScript, blipsListsTheGameMapsBlipsWithoutRunningAFrame) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("blips\nwait 1\nreload\nblips\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string blips = "  blip \"Creek\" at (-5.00, 3.00, -1.00)\n"
                              "  blip \"Pond\" at (5.00, -3.00, -1.00)\n";
    EXPECT_NE(out.str().find("> blips\n" + blips + "> wait 1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  message: Portals loaded: 1\n> blips\n" + blips + "end at frame"),
              std::string::npos)
        << out.str();
}

// Where two portals meet, the game reloads: the plug-in's script starts again in the same
// module, the hub's prompts come back (the transcript names what changed, so the next
// destination's prompt, shown again, has no line), Q chooses the next destination and the
// teleport goes there; the blips are made anew and one log holds both runs.
TEST(SandboxScript, reloadGameStartsThePluginAgainWherePortalsMeet) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    support::writeFordPortal();
    support::writeFile("Portals.ini", "[teleport]\r\nfade = off\r\n");
    std::istringstream script("walk -5 3\nkey q\nreload game\nwait 1\nblips\nkey q\nkey e\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    const std::size_t reload = transcript.find("> reload game\n");
    ASSERT_NE(reload, std::string::npos) << transcript;
    const std::string after = transcript.substr(reload);
    const std::string prompt = "  prompt: " + std::string(messages::teleportTo) + "Pond ";
    for (const std::string& part :
         {std::string("  note: the game reloaded: the plug-in's script starts again\n"),
          // The first run's choice is gone with it: the first destination again.
          prompt + "(1/2)\n", std::string("> blips\n  blip \"Creek\" at (-5.00, 3.00, -1.00)\n"),
          "> key q\nframe 6\n" + prompt + "(2/2)\n> key e\n",
          std::string("  player (20.00, 0.00, 0.00) on foot\n")}) {
        SCOPED_TRACE(part);
        EXPECT_NE(after.find(part), std::string::npos) << after;
    }
    const std::string log = support::readFile("Portals.log");
    EXPECT_NE(log.find("Game reloaded: script started again"), std::string::npos) << log;
}

TEST(SandboxPad, padLinesPressTheButtonsTogether) {
    struct Row {
        const char* line;
        std::vector<emu::PadButton> buttons;
    };
    const Row rows[] = {
        {"pad up", {emu::PadButton::up}},
        {"pad rb up", {emu::PadButton::rb, emu::PadButton::up}},
        {"PAD RB Down", {emu::PadButton::rb, emu::PadButton::down}},
        {"pad rb left right x b y",
         {emu::PadButton::rb, emu::PadButton::left, emu::PadButton::right, emu::PadButton::x,
          emu::PadButton::b, emu::PadButton::y}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string error;
        const Command command = sandbox::parseScriptLine(row.line, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(command.kind, CommandKind::tapPad);
        EXPECT_EQ(command.padButtons, row.buttons);
    }
}

// The wizard played on the pad alone: RB with D-pad up starts it and marks each spot, the
// instruction names the pad's buttons, and D-pad up alone whistles and marks nothing.
TEST(SandboxPad, wizardScriptOnThePadSavesARealFile) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("pad rb up\npad up\npad rb up\ntype Ridge\nwait 150\n"
                              "walk 10 0\npad rb up\ntype Hill\ntype ridge\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    EXPECT_NE(transcript.find(std::string("  text \"") + messages::instructionFirstPad),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("> pad up\nframe "), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("  the game whistles for the horse\n"), std::string::npos)
        << transcript;
    EXPECT_EQ(support::readFile("Portals/ridge.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "10.000000", "0.000000",
                                       "-1.000000", "Ridge", "Hill") +
                  "heading=0.000000\r\nheading2=270.000000\r\n");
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
    EXPECT_NE(
        out.str().find("  message: " + messages::withPath(messages::saved, "ridge.ini") + "\n"),
        std::string::npos)
        << out.str();
    EXPECT_EQ(support::readFile("Portals/ridge.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "10.000000", "0.000000",
                                       "-1.000000", "Ridge", "Hill") +
                  "heading=0.000000\r\nheading2=270.000000\r\n");
}

// A character's position is 1.0 above its feet and an end is stored 1.0 below it: moved by
// the plug-in, the player stands on its feet at the end, so neither travel nor a portal made
// where a teleport arrived sinks it.
TEST(SandboxScript, travelAndAPortalMadeOnArrivalKeepThePlayersHeight) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    // Each arrival ends a frame after its fade in, once it sees the screen back.
    std::istringstream script("walk -5 3\nkey e\nwait 2\nkey e\nwait 2\nkey e\nwait 2\n"
                              "key ctrl+t\nkey t\ntype Dock\nwait 150\nwalk 5 -13\nkey t\n"
                              "type Bank\ntype dock\nwait 1\nkey e\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::vector<std::string> inOrder = {
        "  player (5.00, -3.00, 0.00) on foot\n",
        "  player (-5.00, 3.00, 0.00) on foot\n",
        "  player (5.00, -3.00, 0.00) on foot\n",
        "  player (5.00, -13.00, 0.00) on foot\n",
        "  message: " + messages::withPath(messages::saved, "dock.ini") + "\n",
        "  player (5.00, -3.00, 0.00) on foot\n"};
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
        SCOPED_TRACE(part);
        at = out.str().find(part, at);
        ASSERT_NE(at, std::string::npos) << out.str();
    }
    // The new portal's first end is Pond's own spot, at Pond's height.
    EXPECT_EQ(support::readFile("Portals/dock.ini"),
              support::portalFileBytes("5.000000", "-3.000000", "-1.000000", "5.000000",
                                       "-13.000000", "-1.000000", "Dock", "Bank") +
                  "heading=59.036243\r\nheading2=180.000000\r\n");
}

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

// Titles come from portal files anyone can write: an escape sequence in one must reach the
// terminal as text, never as a command to clear it or to set its title.
TEST(SandboxScript, transcriptShowsControlBytesOfTitlesEscaped) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals/creek.ini",
                       support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                                "-3.000000", "-1.000000", "\x1b[2J\x1b]0;owned\x07",
                                                "Pond\x7f"));
    std::istringstream script("walk -5 3\nkey e\nwait 1\n");
    std::ostringstream out;
    std::ostringstream errors;
    // The plug-in reads its settings as it starts: the one-frame teleport from the file.
    support::writeFile("Portals.ini", "[teleport]\r\nfade = off\r\n");

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    // The plug-in shows a file's title without its control bytes; the transcript would escape
    // any that came through.
    const std::string transcript = out.str();
    EXPECT_NE(transcript.find("  text \"[2J]0;owned\" at (0.500, 0.500)\n"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("  text \"Pond\" at (0.500, 0.500)\n"), std::string::npos)
        << transcript;
    for (char c : transcript) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte);
    }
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
    for (const std::string& line :
         {"  message: " + std::string(messages::titleUnchanged) + "\n",
          "  message: " + messages::with(messages::renamed, "Lake") + "\n",
          "  message: " + messages::with(messages::loaded, "1") + "\n",
          "  message: " + std::string(messages::notAtEnd) + "\n"}) {
        EXPECT_NE(transcript.find(line), std::string::npos) << line << transcript;
    }
    EXPECT_EQ(support::readFile("Portals/creek.ini"),
              support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                       "-3.000000", "-1.000000", "Creek", "Lake"));
}

// The script's own lines for the newer actions: the second end moved three steps east, the
// portal deleted and brought back, and the modifier held until the keys card shows.
TEST(SandboxActions, scriptMovesAnEndUndoesADeleteAndHoldsTheModifier) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("walk 5 -3 -1\nmove-end\nwalk 8 -3\nkey t\nwait 1\ndelete\n"
                              "delete\nundo\nwalk 50 50\nhold 90\nwait 80\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    for (const std::string& line :
         {"  text \"" + messages::moving("Pond") + "\"",
          "  message: " + std::string(messages::moved) + "\n",
          "  message: " + std::string(messages::deleted) + "\n",
          "  message: " + messages::with(messages::restored, "creek.ini") + "\n",
          std::string("  text \"CTRL + T: create\"")}) {
        EXPECT_NE(transcript.find(line), std::string::npos) << line << transcript;
    }
    EXPECT_EQ(support::readFile("Portals/creek.ini"),
              support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "8.000000",
                                       "-3.000000", "-2.000000", "Creek", "Pond") +
                  "heading2=270.000000\r\n");
}

// Behind the screen fade a teleport takes frames: the transcript shows the screen fading, the
// world loading at the far end and how long it took, and the next command waits for the
// screen to clear.
TEST(SandboxScript, transcriptOfAnArrivalBehindTheFade) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeCreekPortal();
    std::istringstream script("walk -5 3\nkey enter\nwait 2\n");
    std::ostringstream out;
    std::ostringstream errors;

    EXPECT_EQ(sandbox::runScript(script, out, errors, 3), 0);

    EXPECT_EQ(errors.str(), "");
    const std::string transcript = out.str();
    const std::size_t from = transcript.find("> key enter\n");
    ASSERT_NE(from, std::string::npos) << transcript;
    EXPECT_EQ(transcript.substr(from), "> key enter\n"
                                       "frame 3\n"
                                       "  prompt: none\n"
                                       "  screen fading\n"
                                       "frame 4\n"
                                       "  markers: none\n"
                                       "  texts: none\n"
                                       "frame 33\n"
                                       "  screen dark\n"
                                       "  loading the world at (5.00, -3.00, -1.00)\n"
                                       "frame 36\n"
                                       "  player (5.00, -3.00, 0.00) on foot\n"
                                       "  world loaded in 3 frames\n"
                                       "frame 39\n"
                                       "  screen fading in\n"
                                       "> wait 2\n"
                                       "frame 41\n"
                                       "  marker (-5.00, 3.00, -1.00) alpha 75\n"
                                       "  marker (5.00, -3.00, -1.00) alpha 75\n"
                                       "  text \"Pond\" at (0.500, 0.500)\n"
                                       "  prompt: Teleport to Creek\n"
                                       "end at frame 41\n");
}

// Every script line is in --help and in docs/sandbox.md, each with what it does.
TEST(SandboxScript, helpAndDocsListEveryLine) {
    const std::string page =
        support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / "docs/sandbox.md");
    const std::size_t scripts = page.find("\n## Scripts\n");
    ASSERT_NE(scripts, std::string::npos);
    const std::string docs = page.substr(scripts, page.find("\n## ", scripts + 1) - scripts);
    const std::string help = sandbox::scriptHelp();
    for (const sandbox::ScriptLine& line : sandbox::scriptLines()) {
        SCOPED_TRACE(line.line);
        EXPECT_NE(docs.find("`" + std::string(line.line) + "`"), std::string::npos);
        const std::size_t at = help.find("  " + std::string(line.line) + " ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(help.find(line.does, at), std::string::npos);
    }
}
