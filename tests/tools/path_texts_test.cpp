// One separator in every path the player or a modder reads: the messages, Portals.log, the
// checker's report and the sandbox's transcript name a file with the platform's separator
// alone (a backslash on Windows, a slash elsewhere), and the README, the docs and the guide
// never mix the two in one path.

#include "checker/checker.h"
#include "sandbox/script.h"

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace scenario;

namespace {

constexpr char otherSeparator = paths::separator == '/' ? '\\' : '/';

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 fortFirst{3000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 fortSecond{3000.0f, 120.0f, 5.0f};

const std::string campBytes = "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=6.000000\r\n"
                              "x2=1000.000000\r\ny2=120.000000\r\nz2=6.000000\r\n"
                              "title=Camp\r\ntitle2=Town\r\n";

// The texts among `texts` that hold the other platform's separator.
std::vector<std::string> withOtherSeparator(const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        if (text.find(otherSeparator) != std::string::npos) {
            found.push_back(text);
        }
    }
    return found;
}

void expectHolds(const std::vector<std::string>& texts, const std::string& text) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each word of `text` that is a path with both separators: "a\b/c", ".\Portals/".
std::vector<std::string> mixedPaths(const std::string& text) {
    static const std::regex word(R"re([^\s"'`()\[\],;]+)re");
    std::vector<std::string> mixed;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::string found = it->str();
        if (found.find('/') != std::string::npos && found.find('\\') != std::string::npos) {
            mixed.push_back(found);
        }
    }
    return mixed;
}

} // namespace

// Every action that names a file, its failures among them, and the loads: each message and
// each line of Portals.log names the path with this platform's separator alone.
TEST(PathTexts, messagesAndTheLogNameEachPathWithOneSeparator) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[map]\r\nblips = on\r\n");
    support::writeFile("Portals/camp.ini", campBytes);
    // A folder where a portal file's name is: a save under its name fails.
    std::filesystem::create_directories("Portals/sub.ini");
    startClean();

    WizardRun fort{fortFirst, fortSecond};
    fort.fileName = "fort";
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(fort));
    WizardRun sub{fortFirst, fortSecond};
    sub.fileName = "sub";
    sub.laterNames = {"sub"};
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(sub));
    emu::runFrames(2);

    // A move of an end whose file was removed by hand.
    std::filesystem::remove("Portals/camp.ini");
    standAt(campFirst);
    chord(vk::f3);
    pressSpotKey();
    emu::runFrame();

    // A delete, its undo, and then the undo's failures.
    standAt(fortFirst);
    chord(vk::del);
    chord(vk::del);
    chord(vk::z);
    chord(vk::del);
    chord(vk::del);
    support::writeFile("Portals/fort.ini", "taken");
    chord(vk::z);
    std::filesystem::remove("Portals/fort.ini");
    std::filesystem::remove_all("Portals/deleted");
    support::writeFile("Portals/deleted", "not a folder");
    chord(vk::z);
    support::writeFile("Portals/mill.ini", campBytes);
    chord(vk::f5);
    standAt(campFirst);
    chord(vk::del);
    chord(vk::del);
    std::filesystem::remove("Portals/deleted");
    chord(vk::z);

    // A favourite that cannot be written: the selected portal's file gone.
    chord(vk::k);
    const ListView& list = pluginState().list;
    ASSERT_TRUE(list.open);
    const std::string selected = list.entries[list.selected].fileName;
    std::filesystem::remove("Portals/" + selected);
    emu::pressKey(vk::space);
    emu::runFrame();
    emu::releaseKey(vk::space);
    emu::runFrame();
    support::stopPlugin();

    const std::vector<std::string> shown = emu::objectiveTexts();
    const std::string at = paths::portalsFolder();
    for (const std::string& text : {
             messages::withPath(messages::saved, "fort.ini"),
             messages::withPath(messages::notSaved, "sub.ini"),
             messages::withPath(messages::notMoved, "camp.ini"),
             messages::deleted,
             messages::with(messages::restored, "fort.ini"),
             messages::notRestoredBecause("fort.ini", messages::nameTaken),
             messages::notRestoredBecause("fort.ini", messages::deletedNotAFolder),
             std::string(messages::notDeletedNamed) + "mill.ini" + messages::deletedNotAFolder,
             messages::notRestoredBecause("fort.ini", messages::goneFromDeleted),
             messages::withPath(messages::notFavourite, selected),
         }) {
        expectHolds(shown, text);
    }
    EXPECT_EQ(withOtherSeparator(shown), std::vector<std::string>{});

    std::vector<std::string> log = support::logLines();
    for (std::string& line : log) {
        line.erase(0, std::string("hh:mm:ss ").size());
    }
    for (const std::string& line : {
             "Game folder: " + std::filesystem::current_path().string(),
             "Settings: " + paths::settingsFile() + " read",
             "Saved " + at + "fort.ini",
             "Deleted " + at + "fort.ini (moved into " + at + "deleted)",
             "Restored " + at + "fort.ini (moved back from " + at + "deleted" + paths::separator +
                 "fort.ini)",
             "Could not restore " + at + "deleted" + paths::separator + "fort.ini: " + at +
                 "fort.ini exists",
             "Could not restore " + at + "deleted" + paths::separator + "fort.ini: " + at +
                 "deleted is not a folder",
             "Could not delete " + at + "mill.ini: " + at + "deleted is not a folder",
         }) {
        expectHolds(log, line);
    }
    EXPECT_EQ(withOtherSeparator(log), std::vector<std::string>{});
}

// The checker's report, in words and in JSON, and the sandbox's transcript of a save, a delete
// and its undo.
TEST(PathTexts, theCheckerAndTheSandboxNameEachPathWithOneSeparator) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[map]\r\nblips = on\r\n");
    support::writeFile("Portals/camp.ini", campBytes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        std::ostringstream out;
        std::ostringstream errors;
        checker::runChecker(args, out, errors);
        SCOPED_TRACE(out.str());
        const std::vector<std::string> lines = linesOf(out.str());
        EXPECT_EQ(withOtherSeparator(lines), std::vector<std::string>{});
        EXPECT_NE(out.str().find(paths::settingsFile()), std::string::npos);
    }

    std::istringstream script("key ctrl+t\nkey t\ntype Ridge\nwait 150\nwalk 10 0\nkey t\n"
                              "type Hill\ntype ridge\nwait 1\ndelete\ndelete\nundo\n");
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(sandbox::runScript(script, out, errors), 0) << errors.str();
    const std::vector<std::string> lines = linesOf(out.str());
    expectHolds(lines, "  message: " + messages::withPath(messages::saved, "ridge.ini"));
    expectHolds(lines, "  message: " + messages::deleted);
    EXPECT_EQ(withOtherSeparator(lines), std::vector<std::string>{});
}

// What a player or a modder reads before playing: the README, the docs, the shipped settings,
// the Portals folder's notes and the players' guide (whose paths are Windows').
TEST(PathTexts, noTextMixesTheSeparatorsInAPath) {
    EXPECT_EQ(mixedPaths("in .\\Portals/ or C:\\Games/RDR2, not .\\Portals\\ nor ./Portals/"),
              (std::vector<std::string>{".\\Portals/", "C:\\Games/RDR2"}));
    for (const std::string& file : support::readerTextFiles(PORTALS_SOURCE_DIR)) {
        SCOPED_TRACE(file);
        EXPECT_EQ(mixedPaths(support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / file)),
                  std::vector<std::string>{});
    }
}
