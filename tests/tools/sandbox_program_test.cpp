// The built sandbox program: a script read from standard input in a fresh copy of the
// examples (removed on exit), a script it cannot read, the bundled example script, and a
// transcript it cannot write.

#include "support/game_facts.h"
#include "support/process_runner.h"
#include "support/sandbox_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// The sandbox's fresh folders in the working folder (its TMPDIR in these tests).
std::vector<std::string> sandboxFolders() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("portals-sandbox-", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}
} // namespace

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
    // The fresh folder was named, and is gone once the sandbox has ended.
    const std::string named = "portal files are in " + folder.path.string() + "/portals-sandbox-";
    EXPECT_NE(output.find(named), std::string::npos) << output;
    EXPECT_NE(output.find("/Portals (a temporary folder, removed on exit)\n"), std::string::npos)
        << output;
    EXPECT_EQ(sandboxFolders(), std::vector<std::string>{});
}

TEST(SandboxProgram, scriptThatCannotBeReadMakesNoFolder) {
    support::WorkingFolder folder;
    const std::string command = "TMPDIR=" + folder.path.string() + " " + PORTALS_SANDBOX_PROGRAM +
                                " --script missing.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "portals-sandbox: cannot read missing.txt\n");
    EXPECT_EQ(sandboxFolders(), std::vector<std::string>{});
}

// A transcript that cannot be written is an error with a message, never a silent success.
TEST(SandboxProgram, failsWhenItsTranscriptCannotBeWritten) {
    support::WorkingFolder folder;
    support::writeFile("script.txt", "wait 1\n");
    const std::string command = "TMPDIR=" + folder.path.string() + " " + PORTALS_SANDBOX_PROGRAM +
                                " --script script.txt 2>&1 >/dev/full";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;

    EXPECT_EQ(run.status, 2) << output;
    EXPECT_NE(output.find("portals-sandbox: cannot write the transcript"), std::string::npos)
        << output;
}

TEST(SandboxProgram, exampleScriptMakesAPortalAndTravelsThroughIt) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("work");
    const std::string command = std::string(PORTALS_SANDBOX_PROGRAM) + " --dir work --script " +
                                PORTALS_SOURCE_DIR + "/examples/scripts/make-and-travel.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    // Saved, then through to the first end and back to the second, on E, standing where the
    // spots were marked.
    const std::vector<std::string> inOrder = {
        "  message: " + messages::withPath(messages::saved, "lookout.ini") + "\n",
        "> key e\n",
        "  player (0.00, 0.00, 0.00) on foot\n",
        "> key e\n",
        "  player (20.00, 10.00, 0.00) on foot\n",
    };
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
        SCOPED_TRACE(part);
        at = output.find(part, at);
        ASSERT_NE(at, std::string::npos) << output;
    }
    EXPECT_EQ(support::readFile("work/Portals/lookout.ini"),
              support::portalFileBytes("0.000000", "0.000000", "-1.000000", "20.000000",
                                       "10.000000", "-1.000000", "Home", "Lookout") +
                  "heading=0.000000\r\nheading2=296.565063\r\n");
}

// --load sets how long the world takes to load at the far end; "never" makes the plug-in give
// up after its 10 s and still move the player and give the screen back.
TEST(SandboxProgram, loadOptionSetsHowLongTheWorldTakesToLoad) {
    struct Row {
        const char* load;
        int status;
        const char* expected;
    };
    const Row rows[] = {
        {"12", 0, "  world loaded in 12 frames\n"},
        {"never", 0, "  world not loaded, gave up after 600 frames\n"},
        {"soon", 2, "usage: portals-sandbox"},
        {"-1", 2, "usage: portals-sandbox"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.load);
        support::WorkingFolder folder;
        support::writeCreekPortal();
        support::writeFile("script.txt", "walk -5 3\nkey enter\n");
        const std::string command = std::string(PORTALS_SANDBOX_PROGRAM) + " --dir . --load " +
                                    row.load + " --script script.txt 2>&1";
        const support::ProgramRun run = support::runProgram(command);

        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_NE(run.output.find(row.expected), std::string::npos) << run.output;
        if (row.status == 0) {
            EXPECT_NE(run.output.find("  player (5.00, -3.00, 0.00) on foot\n"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("  screen fading in\n"), std::string::npos) << run.output;
        }
    }
}

// The delete's second press counts within 5 s of game time: 600 frames are 10 s of it,
// however fast the sandbox plays them.
TEST(SandboxProgram, deleteConfirmedTooLateInGameTimeOnlyAsksAgain) {
    support::WorkingFolder folder;
    support::writeFile("work/Portals/creek.ini",
                       support::portalFileBytes("-6.000000", "4.000000", "-1.000000", "-40.000000",
                                                "30.000000", "-1.000000", "Creek", "Lookout"));
    support::writeFile("script.txt", "walk -6 4 -1\ndelete\nwait 600\ndelete\nwait 1\n");
    const std::string command =
        std::string(PORTALS_SANDBOX_PROGRAM) + " --dir work --script script.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    const std::string asked =
        "  message: " + messages::with(messages::confirmDelete, "Creek - Lookout") + "\n";
    const std::size_t first = output.find(asked);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_NE(output.find(asked, first + asked.size()), std::string::npos) << output;
    EXPECT_EQ(output.find(messages::deleted), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists("work/Portals/creek.ini"));
    EXPECT_FALSE(std::filesystem::exists("work/Portals/deleted"));
}

// The sandbox's folder is the game folder: its Portals.ini rebinds the keys the sandbox's
// verbs press, a problem in it shows as in the game, and it names the log it leaves there,
// whose start line names the sandbox game's version.
TEST(SandboxProgram, readsPortalsIniFromItsFolderAndNamesTheLog) {
    support::WorkingFolder folder;
    std::filesystem::create_directories("work/Portals");
    support::writeFile("work/Portals.ini",
                       "[keys]\r\nmodifier = Right Alt\r\nreload = F8\r\ndelete = F25\r\n");
    support::writeFile("script.txt", "reload\nwait 1\n");
    const std::string command =
        std::string(PORTALS_SANDBOX_PROGRAM) + " --dir work --script script.txt 2>&1";
    const support::ProgramRun run = support::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;

    const std::string work = std::filesystem::current_path().string() + "/work";
    const std::vector<std::string> inOrder = {
        "the log in " + work + "/Portals.log\n",
        std::string("  message: ") + messages::settingsBadKey + "\n",
        "> reload\n",
        std::string("  message: ") + messages::with(messages::loaded, "0") + "\n",
        std::string("  message: ") + messages::settingsBadKey + "\n",
    };
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
        SCOPED_TRACE(part);
        at = output.find(part, at);
        ASSERT_NE(at, std::string::npos) << output;
    }
    const std::string log = support::readFile("work/Portals.log");
    EXPECT_NE(log.find(" Reload\r\n"), std::string::npos);
    // The sandbox's game claims a version, as the game's executable does.
    EXPECT_NE(log.find("; game version 1.0.1491.50\r\n"), std::string::npos) << log;
}

// The quick start's folder, kept between runs: the first run copies the shipped Portals.ini
// byte for byte (the zip's file) beside the examples, a second leaves an edited one alone, and
// --fresh puts the shipped one back. The temporary folder gets the same file.
TEST(SandboxProgram, keptFolderHasTheShippedSettingsUntilEdited) {
    support::WorkingFolder folder;
    support::writeFile("script.txt", "wait 1\n");
    const std::string shipped =
        support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / "release/Portals.ini");
    const auto run = [&](const std::string& options) {
        return support::runProgram(std::string(PORTALS_SANDBOX_PROGRAM) + " --keep try " + options +
                                   " --script script.txt 2>&1");
    };

    const support::ProgramRun first = run("");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(support::readFile("try/Portals.ini"), shipped);
    EXPECT_TRUE(std::filesystem::exists("try/Portals/camp.ini"));
    EXPECT_NE(first.output.find("portals-sandbox: the shipped settings in try/Portals.ini\n"),
              std::string::npos)
        << first.output;

    const std::string edited = "[map]\r\nblips = off\r\n";
    support::writeFile("try/Portals.ini", edited);
    support::writeFile("try/Portals/mine.ini", "[portal]\r\ntitle=Mine\r\n");
    const support::ProgramRun second = run("");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(support::readFile("try/Portals.ini"), edited);
    EXPECT_TRUE(std::filesystem::exists("try/Portals/mine.ini"));
    EXPECT_NE(second.output.find("portals-sandbox: keeping the portals and the settings in try"),
              std::string::npos)
        << second.output;

    const support::ProgramRun fresh = run("--fresh");
    EXPECT_EQ(fresh.status, 0) << fresh.output;
    EXPECT_EQ(support::readFile("try/Portals.ini"), shipped);
    EXPECT_FALSE(std::filesystem::exists("try/Portals/mine.ini"));
    EXPECT_TRUE(std::filesystem::exists("try/Portals/camp.ini"));

    // --fresh alone names no folder to start again.
    EXPECT_EQ(
        support::runProgram(std::string(PORTALS_SANDBOX_PROGRAM) + " --fresh 2>/dev/null").status,
        2);
}
