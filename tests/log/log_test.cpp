// Portals.log as a player reads it after a session: the start, every load with what it
// skipped and what it could not read fully, the saves (one refused), a changed file name, a
// rename, a delete and a reload; written anew at each start, capped, and never in the way
// of play when it cannot be written.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>

using namespace scenario;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 newFirst{3000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 newSecond{3000.0f, 120.0f, 5.0f};

const std::string campBytes = "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=6.000000\r\n"
                              "x2=1000.000000\r\ny2=120.000000\r\nz2=6.000000\r\n"
                              "title=Camp\r\ntitle2=Town\r\n";
const std::string brokenBytes = "[portal]\r\nx=abc\r\ny=12.5m\r\nx2=inf\r\ny2=0\r\nz2=0\r\n"
                                "title=A\r\ntitle2=B\r\n";

std::string stamped(const std::string& text) {
    return "hh:mm:ss " + text;
}

// The local date `secondsAgo` before now, as "2026-12-13", read from the clock here.
std::string localDate(std::time_t secondsAgo) {
    const std::time_t then = std::time(nullptr) - secondsAgo;
    std::tm local{};
    localtime_r(&then, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The start line, stamped, as a start on `date` writes it on a game of `gameVersion`.
std::string startLineOn(const std::string& date, const std::string& gameVersion) {
    return stamped(std::string("Portals ") + PORTALS_PROJECT_VERSION + " started on " + date +
                   "; game version " + gameVersion);
}

// True for the start line of a start made within the last minute: a midnight may have
// passed since.
bool isStartLine(const std::string& line, const std::string& gameVersion = "unknown") {
    return line == startLineOn(localDate(0), gameVersion) ||
           line == startLineOn(localDate(60), gameVersion);
}

// A load's lines: the count first, then one line per entry skipped or not read fully. The
// entries come in the folder's order, which the file system decides, so each entry's
// lines are compared as one block in whatever order the blocks come.
void expectLoad(std::vector<std::string>& lines, const std::string& count,
                const std::vector<std::vector<std::string>>& entries) {
    ASSERT_FALSE(lines.empty()) << "no load logged";
    EXPECT_EQ(lines.front(), stamped(count));
    lines.erase(lines.begin());
    for (const std::vector<std::string>& entry : entries) {
        const std::string first = stamped(entry.front());
        auto at = std::find(lines.begin(), lines.end(), first);
        ASSERT_NE(at, lines.end()) << entry.front();
        for (const std::string& line : entry) {
            ASSERT_NE(at, lines.end()) << line;
            EXPECT_EQ(*at, stamped(line));
            at = lines.erase(at);
        }
    }
}

void expectNext(std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    for (const std::string& line : expected) {
        ASSERT_FALSE(lines.empty()) << "missing: " << line;
        EXPECT_EQ(lines.front(), stamped(line));
        lines.erase(lines.begin());
    }
}

const std::vector<std::string> brokenLines = {
    "\"broken.ini\": key z is missing: the plug-in takes 0",
    "\"broken.ini\": x = \"abc\" is not a number: the plug-in reads 0",
    "\"broken.ini\": y = \"12.5m\" is only partly a number: the plug-in reads 12.500000",
    "\"broken.ini\": x2 = \"inf\" reads as inf: the plug-in never offers this portal, and "
    "draws no marker at that end"};
const std::vector<std::string> notesLines = {"Skipped \"notes.txt\": no \".ini\" in its name"};

TEST(PortalsLog, holdsEverythingASessionDid) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[teleport]\r\ncompanion portals = 3\r\n");
    support::writeFile("Portals/camp.ini", campBytes);
    support::writeFile("Portals/broken.ini", brokenBytes);
    support::writeFile("Portals/notes.txt", "not a portal");
    startClean();

    // A rename at camp's first end.
    standAt(campFirst);
    emu::queueTypedText("Fort");
    chord(vk::f2);
    emu::runFrames(5);

    // A new portal whose typed name is made safe, then deleted.
    WizardRun safeName{newFirst, newSecond};
    safeName.fileName = "a/b";
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(safeName));
    emu::runFrame();
    standAt(newFirst);
    chord(vk::del);
    chord(vk::del);

    // A save refused: camp.ini is read-only.
    ::chmod("Portals/camp.ini", 0444);
    WizardRun replaceCamp{newFirst, newSecond};
    replaceCamp.laterNames = {"camp"};
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(replaceCamp));
    emu::runFrame();
    ::chmod("Portals/camp.ini", 0644);

    // A reload.
    chord(vk::f5);

    std::vector<std::string> lines = support::logLines();
    const std::string loadedTwo = "Loaded 2 portals from 3 files in " + paths::portalsFolder();
    const std::string loadedThree = "Loaded 3 portals from 4 files in " + paths::portalsFolder();
    const std::vector<std::string> settingsLines = {"Settings: " + paths::settingsFile() + " read",
                                                    "Setting companion portals = 3 (default 7)"};
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isStartLine(lines.front())) << lines.front();
    lines.erase(lines.begin());
    expectNext(lines, {"Game folder: " + std::filesystem::current_path().string()});
    expectNext(lines, settingsLines);
    expectLoad(lines, loadedTwo, {brokenLines, notesLines});
    expectNext(lines,
               {"Renamed the first end of " + paths::portalsFolder() + "camp.ini to \"Fort\""});
    expectLoad(lines, loadedTwo, {brokenLines, notesLines});
    expectNext(lines, {"Typed file name \"a/b\" changed to \"a_b\" to be safe",
                       "Saved " + paths::portalsFolder() + "a_b.ini"});
    expectLoad(lines, loadedThree, {brokenLines, notesLines});
    expectNext(lines, {"Deleted " + paths::portalsFolder() + "a_b.ini (moved into " +
                       paths::portalsFolder() + "deleted)"});
    // The deleted folder, an entry of the folder from now on, is the plug-in's own: neither
    // counted as a file nor skipped on every load.
    expectLoad(lines, loadedTwo, {brokenLines, notesLines});
    expectNext(lines, {"Could not save " + paths::portalsFolder() + "camp.ini: Permission denied"});
    expectLoad(lines, loadedTwo, {brokenLines, notesLines});
    expectNext(lines, {"Reload"});
    expectNext(lines, settingsLines);
    expectLoad(lines, loadedTwo, {brokenLines, notesLines});
    EXPECT_TRUE(lines.empty()) << "more lines: " << lines.front();
}

TEST(PortalsLog, failuresNameThePathAndTheSystemsReason) {
    support::WorkingFolder folder;
    support::writeFile("Portals/camp.ini", campBytes);
    startClean();
    ::chmod("Portals/camp.ini", 0444);
    standAt(campFirst);
    emu::queueTypedText("Fort");
    chord(vk::f2);
    ::chmod("Portals/camp.ini", 0644);
    std::filesystem::remove("Portals/camp.ini");
    chord(vk::del);
    chord(vk::del);
    std::vector<std::string> lines = support::logLines();
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), stamped(line)) != lines.end();
    };
    EXPECT_TRUE(has("Could not rename the first end of " + paths::portalsFolder() +
                    "camp.ini: Permission denied"));
    EXPECT_TRUE(
        has("Could not delete " + paths::portalsFolder() + "camp.ini: No such file or directory"));
}

// Every reason an entry is skipped or loads as no portal file, each told apart.
TEST(PortalsLog, tellsWhyEachEntryIsSkippedOrEmpty) {
    support::WorkingFolder folder;
    const std::string longName = std::string(246, 'n') + ".ini";
    std::filesystem::create_directories("Portals/sub.ini");
    support::writeFile("Portals/empty.ini", "");
    support::writeFile("Portals/" + longName, campBytes);
    support::writeFile("Portals/readme.txt", "");
    startClean();
    std::vector<std::string> lines = support::logLines();
    ASSERT_GE(lines.size(), 3u);
    lines.erase(lines.begin(), lines.begin() + 3); // the start and the settings
    expectLoad(lines, "Loaded 2 portals from 4 files in " + paths::portalsFolder(),
               {{"\"sub.ini\": a folder, not a portal file: it loads as a portal at the world "
                 "origin with both titles \" \""},
                {"\"empty.ini\": no [portal] section with any of its keys, or the file cannot be "
                 "read: it loads as a portal at the world origin with both titles \" \""},
                {"Skipped \"" + longName + "\": its path is longer than 254 bytes"},
                {"Skipped \"readme.txt\": no \".ini\" in its name"}});
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Each start makes the log anew.
TEST(PortalsLog, isRewrittenAtEachStart) {
    support::WorkingFolder folder;
    support::writeFile("Portals.log", std::string(5000, 'x'));
    startClean();
    support::stopPlugin();
    startClean();
    const std::vector<std::string> lines = support::logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isStartLine(lines.front())) << lines.front();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 1);
}

// The start line names the plug-in's version, the date and the game's version as the game's
// executable gives it; an executable without a version resource is "unknown".
TEST(PortalsLog, startLineNamesTheDateAndBothVersions) {
    struct Row {
        const char* label;
        std::string executableVersion;
        std::string named;
    };
    const Row rows[] = {
        {"no version resource", "", "unknown"},
        {"a release of the game", "1.0.1491.50", "1.0.1491.50"},
        {"an update", "1.0.1491.16", "1.0.1491.16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        makePortalsFolder();
        support::freshHost();
        emu::host().gameExecutableVersion = row.executableVersion;
        handleModuleEvent(emu::pluginModule(), processAttach);
        emu::runFrame();
        const std::vector<std::string> lines = support::logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(isStartLine(lines[0], row.named)) << lines[0];
        EXPECT_EQ(lines[1], stamped("Game folder: " + std::filesystem::current_path().string()));
        support::stopPlugin();
    }
}

// Past 1 MB a run's log ends with one line that says so, and the file stays within 1 MB.
TEST(PortalsLog, endsWithOneFullLineAtOneMegabyte) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    const std::string text(1000, 'a');
    for (int i = 0; i < 1100; ++i) {
        logLine(pluginState().log, text);
    }
    const std::vector<std::string> lines = support::logLines();
    EXPECT_LE(std::filesystem::file_size("Portals.log"), 1024u * 1024u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              stamped("Portals.log is full; nothing more is logged until the next start"));
    EXPECT_EQ(lines[lines.size() - 2], stamped(text));
}

// A log that cannot be made costs nothing: the portals load and the wizard runs. A folder
// at Portals.log that cannot move aside (a folder with files at the previous log's name)
// leaves the run without a log.
TEST(PortalsLog, thatCannotBeMadeDoesNotStopPlay) {
    support::WorkingFolder folder;
    std::filesystem::create_directories("Portals.log");
    support::writeFile("Portals.previous.log/kept.txt", "kept");
    support::writeFile("Portals/camp.ini", campBytes);
    startClean();
    EXPECT_EQ(portalCount(pluginState().portals), 1u);
    WizardRun run{newFirst, newSecond};
    run.fileName = "fort";
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));
    EXPECT_EQ(emu::objectiveTexts().back(), messages::withPath(messages::saved, "fort.ini"));
    EXPECT_TRUE(std::filesystem::is_directory("Portals.log"));
    EXPECT_EQ(support::readFile("Portals.previous.log/kept.txt"), "kept");
}

// Whatever stands at Portals.log or Portals.previous.log is moved aside or replaced as an
// entry, never written through nor opened: the file a link leads to keeps its bytes, a FIFO
// holds nothing up, and the plug-in starts with its portals and a fresh log. The old log,
// when it was a plain file, is the previous log now.
TEST(PortalsLog, neverWritesThroughWhatStandsAtItsNames) {
    const std::string targetBytes = "the player's own file\r\n";
    const std::string oldLogBytes = "09:00:00 the run before\r\n";
    const auto plainOldLog = [&] { support::writeFile("Portals.log", oldLogBytes); };
    struct Row {
        const char* label;
        std::function<void()> plant;
        // The previous log's bytes after the start; empty when it is not a plain file.
        std::function<std::string()> previousBytes;
    };
    const auto readOnly = [](const char* path, const std::string& bytes) {
        support::writeFile(path, bytes);
        ::chmod(path, 0444);
    };
    const auto noPlainFile = [] { return std::string(); };
    const Row rows[] = {
        {"a symbolic link at the log",
         [] { std::filesystem::create_symlink("target.txt", "Portals.log"); }, noPlainFile},
        {"a hard link at the log",
         [] { std::filesystem::create_hard_link("target.txt", "Portals.log"); },
         [&] { return targetBytes; }},
        {"a folder at the log", [] { std::filesystem::create_directories("Portals.log/inner"); },
         noPlainFile},
        {"a FIFO at the log", [] { ASSERT_EQ(::mkfifo("Portals.log", 0666), 0); }, noPlainFile},
        {"a read-only log", [&] { readOnly("Portals.log", oldLogBytes); },
         [&] { return oldLogBytes; }},
        {"a symbolic link at the previous log",
         [&] {
             plainOldLog();
             std::filesystem::create_symlink("target.txt", "Portals.previous.log");
         },
         [&] { return oldLogBytes; }},
        {"a hard link at the previous log",
         [&] {
             plainOldLog();
             std::filesystem::create_hard_link("target.txt", "Portals.previous.log");
         },
         [&] { return oldLogBytes; }},
        {"a FIFO at the previous log",
         [&] {
             plainOldLog();
             ASSERT_EQ(::mkfifo("Portals.previous.log", 0666), 0);
         },
         [&] { return oldLogBytes; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        support::writeFile("target.txt", targetBytes);
        support::writeFile("Portals/camp.ini", campBytes);
        ASSERT_NO_FATAL_FAILURE(row.plant());

        startClean();

        EXPECT_EQ(support::readFile("target.txt"), targetBytes);
        EXPECT_EQ(portalCount(pluginState().portals), 1u);
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status("Portals.log")));
        const std::vector<std::string> lines = support::logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(isStartLine(lines.front())) << lines.front();
        const std::string previous = row.previousBytes();
        if (!previous.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status("Portals.previous.log")));
            EXPECT_EQ(support::readFile("Portals.previous.log"), previous);
        }
        support::stopPlugin();
    }
}

// The last run's log is never lost: when it cannot move aside (a folder or a read-only file at
// the previous log's name, as Windows refuses to replace), it stays as it is, this run writes
// no log, and the screen says so once; nothing at the previous name is touched.
TEST(PortalsLog, previousLogBlockedKeepsTheOldLogAndWritesNone) {
    const std::string oldLogBytes = "09:00:00 the run before\r\n";
    const std::string olderBytes = "09:00:00 the run before that\r\n";
    struct Row {
        const char* label;
        std::function<void()> plant;
        std::function<void()> expectPreviousKept;
    };
    const Row rows[] = {
        {"a folder at the previous log",
         [&] { support::writeFile("Portals.previous.log/inner/kept.txt", "kept"); },
         [&] { EXPECT_EQ(support::readFile("Portals.previous.log/inner/kept.txt"), "kept"); }},
        {"a read-only previous log",
         [&] {
             support::writeFile("Portals.previous.log", olderBytes);
             ::chmod("Portals.previous.log", 0444);
         },
         [&] { EXPECT_EQ(support::readFile("Portals.previous.log"), olderBytes); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        support::writeFile("Portals.log", oldLogBytes);
        support::writeFile("Portals/camp.ini", campBytes);
        row.plant();

        startClean();
        emu::runFrames(3);

        EXPECT_EQ(support::readFile("Portals.log"), oldLogBytes);
        row.expectPreviousKept();
        EXPECT_EQ(pluginState().log.file, nullptr);
        EXPECT_EQ(portalCount(pluginState().portals), 1u);
        // Posted at the start, the one frame support::startPlugin ran before the records were
        // cleared: run again to see it.
        support::stopPlugin();
        emu::resetHost();
        resetPluginState();
        handleModuleEvent(emu::pluginModule(), processAttach);
        emu::runFrames(3);
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::logKeptFromLastRun});
        EXPECT_EQ(support::readFile("Portals.log"), oldLogBytes);
        support::stopPlugin();
    }
}

} // namespace
