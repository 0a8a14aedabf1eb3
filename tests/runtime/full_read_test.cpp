// The full read of the folder (start, reload key) spread over frames by the plug-in's own
// clock, which the emulated host moves on by a fixed step at every reading, as work of that
// length would: the list in use until the new one is complete, the switch in one frame with
// its blips, log lines and messages, at least one file a frame; a save that finishes the read
// first, a second reload key that begins it anew, a folder emptied and a file changed while
// it runs; and no cost to the tick while none runs.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace scenario;

namespace {

namespace fs = std::filesystem;

// Portal i stands along x, its ends 100 apart: far from every other portal's.
emu::Vec3 firstEndOf(int i) {
    return emu::Vec3{10.0f * static_cast<float>(i), 0.0f, 0.0f};
}
emu::Vec3 secondEndOf(int i) {
    return emu::Vec3{10.0f * static_cast<float>(i), 100.0f, 0.0f};
}

// "portal 0007.ini": names that list in their numbers' order.
std::string fileNameOf(int i) {
    char name[32] = {};
    std::snprintf(name, sizeof name, "portal %04d.ini", i);
    return name;
}

// Portals `from` to `to` - 1 as files, titled by their numbers, written a day ago.
void writePortals(int from, int to) {
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = from; i < to; ++i) {
        support::PortalFields portal{firstEndOf(i), secondEndOf(i), "First " + std::to_string(i),
                                     "Second " + std::to_string(i)};
        support::writePortalFile(fileNameOf(i), portal);
        fs::last_write_time(fs::path("Portals") / fileNameOf(i), dayAgo);
    }
}

// The plug-in started on the working folder with its clock moving `step` microseconds at
// every reading (0: standing still, so the whole read fits its first frame).
void startWithClockStep(std::int64_t step) {
    support::freshHost();
    emu::host().pluginClock.stepMicros = step;
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrame();
}

std::size_t portalsInUse() {
    return portalCount(pluginState().portals);
}

// Runs frames until the list in use holds `count` portals; the frames it took, or -1.
int framesUntilPortals(std::size_t count, int limit = 200) {
    for (int frames = 1; frames <= limit; ++frames) {
        emu::runFrame();
        if (portalsInUse() == count) {
            return frames;
        }
    }
    return -1;
}

std::vector<std::string> loadedLines() {
    return support::logTextsStartingWith("Loaded ");
}

// The reload chord's first frame alone: left CTRL and F5 down; the keys come up in the
// next frame the test runs.
void pressReload() {
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::f5);
    emu::runFrame();
    emu::releaseKey(vk::leftControl);
    emu::releaseKey(vk::f5);
}

// At a clock step of 100 microseconds a frame's 4 ms hold 40 files.
constexpr std::int64_t stepOf40FilesAFrame = 100;

// Three portals in use, 200 more files written, and the reload key's read of them under way.
void beginReloadOf200MoreFiles() {
    writePortals(0, 3);
    startWithClockStep(0);
    writePortals(3, 203);
    emu::host().pluginClock.stepMicros = stepOf40FilesAFrame;
    pressReload();
    emu::runFrame();
    ASSERT_TRUE(isFullReadUnderWay(pluginState()));
}

} // namespace

TEST(FullRead, aThousandFilesLoadOverFramesAndSwitchInOne) {
    support::WorkingFolder folder;
    writePortals(0, 1000);
    startWithClockStep(stepOf40FilesAFrame);

    // The start's frame read 40 files; then 40 a frame: the 1000th, the listing's end and
    // the switch in the 25th.
    int frame = 1;
    while (portalsInUse() == 0 && frame < 100) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(emu::host().markers.empty());
        EXPECT_TRUE(loadedLines().empty());
        EXPECT_TRUE(emu::objectiveTexts().empty());
        emu::runFrame();
        ++frame;
    }
    EXPECT_EQ(frame, 25);
    EXPECT_EQ(portalsInUse(), 1000u);
    EXPECT_EQ(emu::host().markers.size(), 2000u);
    EXPECT_EQ(loadedLines(), std::vector<std::string>{"Loaded 1000 portals from 1000 files in " +
                                                      paths::portalsFolder()});
    // A start posts nothing for a folder of portals, however long it took.
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_FALSE(isFullReadUnderWay(pluginState()));
    support::stopPlugin();
}

TEST(FullRead, atLeastOneFileAFrame) {
    support::WorkingFolder folder;
    writePortals(0, 5);
    // Every file takes longer than a frame's share.
    startWithClockStep(10 * fullReadSliceMicros);
    EXPECT_EQ(portalsInUse(), 0u);
    // Files 2 to 5 in the next four frames, the switch with the fifth.
    EXPECT_EQ(framesUntilPortals(5), 4);
    EXPECT_EQ(loadedLines(), std::vector<std::string>{"Loaded 5 portals from 5 files in " +
                                                      paths::portalsFolder()});
    support::stopPlugin();
}

TEST(FullRead, settingsProblemIsPostedWhenTheReadIsComplete) {
    support::WorkingFolder folder;
    writePortals(0, 100);
    support::writeFile("Portals.ini", "[keys]\r\nmove = F5\r\n");
    startWithClockStep(stepOf40FilesAFrame);
    EXPECT_TRUE(emu::objectiveTexts().empty());
    emu::runFrame();
    EXPECT_TRUE(emu::objectiveTexts().empty());
    emu::runFrame();
    ASSERT_EQ(portalsInUse(), 100u);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::settingsMoveOnReload});
    support::stopPlugin();
}

TEST(FullRead, theListInUseStaysUntilTheSwitch) {
    support::WorkingFolder folder;
    writePortals(0, 3);
    // The teleport in one frame: the reload reads the settings again.
    support::writeFile("Portals.ini", "[teleport]\r\nfade = off\r\n");
    startWithClockStep(0);
    ASSERT_EQ(portalsInUse(), 3u);
    writePortals(3, 203);
    emu::host().pluginClock.stepMicros = stepOf40FilesAFrame;
    standAt(firstEndOf(1));

    // 200 new files, 40 a frame: the list in use stays while they are read.
    pressReload();
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the read");
        EXPECT_EQ(portalsInUse(), 3u);
        EXPECT_TRUE(emu::objectiveTexts().empty());
        // The old list takes the player along meanwhile: the prompt pressed in the second
        // frame, the teleport (which ends its tick) in the third.
        if (frame != 3) {
            EXPECT_EQ(emu::host().markers.size(), 6u);
            EXPECT_TRUE(promptShows());
        }
        if (frame == 2) {
            emu::pressPromptControl();
        }
        emu::runFrame();
    }
    EXPECT_EQ(where(player()), pointText(secondEndOf(1)));
    EXPECT_EQ(portalsInUse(), 203u);
    EXPECT_EQ(emu::host().markers.size(), 406u);
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::loaded, "203")});
    EXPECT_EQ(loadedLines(),
              (std::vector<std::string>{
                  "Loaded 3 portals from 3 files in " + paths::portalsFolder(),
                  "Loaded 203 portals from 203 files in " + paths::portalsFolder()}));
    support::stopPlugin();
}

TEST(FullRead, aSaveDuringTheReadFinishesItFirst) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(beginReloadOf200MoreFiles());

    // The wizard's start finishes the read in its frame: the list it keeps in sight and the
    // save's reload are the folder's whole.
    WizardRun run;
    run.firstSpot = emu::Vec3{-300.0f, -300.0f, 0.0f};
    run.secondSpot = emu::Vec3{-300.0f, -400.0f, 0.0f};
    run.fileName = "new";
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));
    EXPECT_EQ(portalsInUse(), 204u);
    const std::vector<std::string> loaded = loadedLines();
    EXPECT_EQ(loaded, (std::vector<std::string>{
                          "Loaded 3 portals from 3 files in " + paths::portalsFolder(),
                          "Loaded 203 portals from 203 files in " + paths::portalsFolder(),
                          "Loaded 204 portals from 204 files in " + paths::portalsFolder()}));
    // The read's own message, then the wizard's, the save's last.
    const std::vector<std::string> posted = emu::objectiveTexts();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front(), messages::with(messages::loaded, "203"));
    EXPECT_EQ(posted.back().rfind(messages::saved, 0), 0u) << posted.back();
    support::stopPlugin();
}

TEST(FullRead, aSecondReloadKeyBeginsTheReadAnew) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(beginReloadOf200MoreFiles());
    // A file the first read has taken changes before the second press: the new read sees it.
    support::writePortalFile(
        fileNameOf(0), support::PortalFields{firstEndOf(0), secondEndOf(0), "Changed", "Second 0"});

    pressReload();
    // The second press's frame and four more read the 203 files; the sixth switches.
    EXPECT_EQ(framesUntilPortals(203), 5);
    EXPECT_EQ(support::logTextsStartingWith("Reload"),
              (std::vector<std::string>{"Reload", "Reload"}));
    EXPECT_EQ(loadedLines(),
              (std::vector<std::string>{
                  "Loaded 3 portals from 3 files in " + paths::portalsFolder(),
                  "Loaded 203 portals from 203 files in " + paths::portalsFolder()}));
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::loaded, "203")});
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "Changed");
    support::stopPlugin();
}

TEST(FullRead, filesGoneDuringTheReadAreLeftOut) {
    struct Row {
        const char* what;
        void (*empty)();
    };
    const std::vector<Row> rows = {
        {"the folder emptied",
         [] {
             for (int i = 0; i < 200; ++i) {
                 fs::remove(fs::path("Portals") / fileNameOf(i));
             }
         }},
        {"the folder removed", [] { fs::remove_all("Portals"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        support::WorkingFolder folder;
        writePortals(0, 200);
        startWithClockStep(stepOf40FilesAFrame);
        row.empty();
        // What the start's frame read stays: those files were there when read.
        ASSERT_EQ(framesUntilPortals(40), 4);
        EXPECT_EQ(loadedLines(), std::vector<std::string>{"Loaded 40 portals from 40 files in " +
                                                          paths::portalsFolder()});
        const std::vector<std::string> skipped = support::logTextsStartingWith("Skipped ");
        ASSERT_EQ(skipped.size(), 160u);
        EXPECT_EQ(skipped.front(),
                  "Skipped \"portal 0040.ini\": it was gone before its turn to be read");
        support::stopPlugin();
    }
}

TEST(FullRead, aFileChangedDuringTheReadKeepsWhatItsReadSaw) {
    support::WorkingFolder folder;
    writePortals(0, 200);
    startWithClockStep(stepOf40FilesAFrame);
    // After its turn (the start's frame read files 0 to 39), and before its turn.
    support::writePortalFile(
        fileNameOf(0), support::PortalFields{firstEndOf(0), secondEndOf(0), "Later", "Second 0"});
    support::writePortalFile(
        fileNameOf(199),
        support::PortalFields{firstEndOf(199), secondEndOf(199), "Earlier", "Second 199"});
    ASSERT_EQ(framesUntilPortals(200), 4);
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "First 0");
    EXPECT_STREQ(portalAt(pluginState().portals, 199).first.title, "Earlier");

    // The reload after a save reads what the listing shows changed since: the later change.
    emu::queueTypedText("Renamed", 2);
    standAt(firstEndOf(5));
    chord(vk::f2);
    emu::runFrame();
    ASSERT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::renamed, "Renamed")});
    EXPECT_STREQ(portalAt(pluginState().portals, 5).first.title, "Renamed");
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "Later");
    support::stopPlugin();
}

TEST(FullRead, noReadUnderWayCostsTheTickNothing) {
    support::WorkingFolder folder;
    writePortals(0, 100);
    startWithClockStep(stepOf40FilesAFrame);
    ASSERT_EQ(framesUntilPortals(100), 2);
    const std::uint64_t readings = emu::host().pluginClock.readings;
    emu::runFrames(10);
    // The clock is not even read; the frame is the tick's own.
    EXPECT_EQ(emu::host().pluginClock.readings, readings);
    EXPECT_EQ(emu::host().markers.size(), 200u);
    support::stopPlugin();
}
