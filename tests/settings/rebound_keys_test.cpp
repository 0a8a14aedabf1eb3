// The wizard, delete, rename and reload driven through keys Portals.ini rebinds (Left Shift
// with F6, K, Home, Numpad 5 and F8), with every text naming the rebound keys; and the keys
// counting only while the game's window is in front.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace scenario;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};
constexpr emu::Vec3 newFirst{3000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 newSecond{3000.0f, 120.0f, 5.0f};

const std::string reboundSettings =
    "[keys]\r\nmodifier = Left Shift\r\ncreate = F6\r\ncancel = K\r\ndelete = Home\r\n"
    "rename = Numpad 5\r\nreload = F8\r\n";

void startRebound() {
    support::writeFile("Portals.ini", reboundSettings);
    support::writePortalFile("camp.ini",
                             support::PortalFields{campFirst, campSecond, "Camp", "Town"});
    startClean();
}

TEST(ReboundKeys, wizardRunsOnTheReboundKeysAndNamesThem) {
    support::WorkingFolder folder;
    startRebound();
    WizardRun run{newFirst, newSecond};
    run.fileName = "new";
    run.modifier = vk::leftShift;
    run.create = vk::f6;
    run.secondInstruction = messages::instructionSecondRebound;
    standAt(newFirst);
    startWizard(vk::leftShift, vk::f6);
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirstRebound});
    // The old keys do nothing now: T marks no spot, CTRL+Y cancels nothing.
    emu::pressKey(vk::t);
    emu::runFrame();
    emu::releaseKey(vk::t);
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::y);
    emu::runFrame();
    emu::releaseKey(vk::leftControl);
    emu::releaseKey(vk::y);
    emu::runFrame();
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirstRebound});
    // Left Shift + K cancels.
    chord(vk::k, vk::leftShift);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});

    emu::clearRecords();
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));
    EXPECT_EQ(emu::objectiveTexts().back(), messages::withPath(messages::saved, "new.ini"));
    EXPECT_TRUE(std::filesystem::exists("Portals/new.ini"));
}

TEST(ReboundKeys, deleteRenameAndReloadRunOnTheReboundKeys) {
    support::WorkingFolder folder;
    startRebound();
    standAt(campFirst);

    // The old chords do nothing.
    for (int key : {vk::del, vk::f2, vk::f5}) {
        emu::pressKey(vk::leftControl);
        emu::pressKey(key);
        emu::runFrame();
        emu::releaseKey(vk::leftControl);
        emu::releaseKey(key);
        emu::runFrame();
    }
    EXPECT_TRUE(emu::objectiveTexts().empty());

    chord(vk::f8, vk::leftShift);
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::loaded, "1")});

    emu::clearRecords();
    emu::queueTypedText("Fort");
    chord(vk::numpad5, vk::leftShift);
    emu::runFrames(3);
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::renamed, "Fort")});

    emu::clearRecords();
    chord(vk::home, vk::leftShift);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::with(
                                         messages::confirmDeleteRebound, "Fort - Town")});
    chord(vk::home, vk::leftShift);
    EXPECT_EQ(emu::objectiveTexts().back(), messages::deleted);
    EXPECT_FALSE(std::filesystem::exists("Portals/camp.ini"));
}

// Keys typed into another program reach the key states all the same; they count only while
// the game's window is in front. No window in front, or the desktop, counts as the game's.
TEST(ReboundKeys, keysCountOnlyWhileTheGameIsInFront) {
    struct Row {
        const char* label;
        emu::Foreground foreground;
        bool counts;
    };
    const Row rows[] = {
        {"the game's window", emu::Foreground::game, true},
        {"another program's window", emu::Foreground::otherProgram, false},
        {"no window", emu::Foreground::none, true},
        {"the desktop", emu::Foreground::desktop, true},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove_all("Portals");
        makePortalsFolder();
        startClean();
        emu::host().foreground = row.foreground;
        standAt(newFirst);
        startWizard();
        EXPECT_EQ(textsNow().size(), row.counts ? 1u : 0u);
        if (!row.counts) {
            // Back in front, the same keys start the wizard.
            emu::host().foreground = emu::Foreground::game;
            startWizard();
            EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
            // T typed elsewhere while a spot is awaited marks nothing; the wizard still waits.
            emu::host().foreground = emu::Foreground::otherProgram;
            pressSpotKey();
            emu::runFrame();
            EXPECT_TRUE(emu::objectiveTexts().empty());
            emu::host().foreground = emu::Foreground::game;
            emu::runFrame();
            EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
            // CTRL+Y typed elsewhere cancels nothing either.
            emu::host().foreground = emu::Foreground::otherProgram;
            emu::pressKey(vk::leftControl);
            emu::pressKey(vk::y);
            emu::runFrame();
            emu::releaseKey(vk::leftControl);
            emu::releaseKey(vk::y);
            emu::runFrame();
            EXPECT_TRUE(emu::objectiveTexts().empty());
            emu::host().foreground = emu::Foreground::game;
        }
        // A spot marked in front.
        pressSpotKey();
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::firstTitle});
        support::stopPlugin();
    }
}

} // namespace
