// The module entry point as the loader drives it: what it registers and unregisters with the
// hook, that it makes no native call itself, and that the script it registers runs the
// portal runtime frame by frame until detach stops it.

#include "runtime/entry.h"
#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t threadAttach = 2;
constexpr std::uint32_t threadDetach = 3;

TEST(ModuleEntry, attachRegistersTheScriptAndDoesNothingElse) {
    support::WorkingFolder folder;
    support::freshHost();

    EXPECT_EQ(handleModuleEvent(emu::pluginModule(), processAttach), 1);

    EXPECT_EQ(emu::host().registrations, 1);
    EXPECT_EQ(emu::host().unregistrations, 0);
    EXPECT_EQ(emu::host().registeredModule, emu::pluginModule());
    EXPECT_EQ(emu::host().registeredEntry, &scriptEntry);
    EXPECT_TRUE(emu::host().calls.empty());
    EXPECT_FALSE(emu::host().prompt.registered);
    support::stopPlugin();
}

TEST(ModuleEntry, registeredScriptRunsTheRuntimeFromTheFirstFrame) {
    support::WorkingFolder folder;
    support::freshHost();
    handleModuleEvent(emu::pluginModule(), processAttach);

    emu::runFrame();

    EXPECT_TRUE(emu::isScriptRunning());
    EXPECT_TRUE(emu::host().prompt.registered);
    EXPECT_FALSE(emu::host().prompt.visible);
    // No Portals folder here: the loader says so once, then how to make a portal.
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::portalsMissing, messages::noPortals}));
    // One tick a frame: the prompt is switched off at the start of each.
    const std::size_t offAfterFirst = emu::callsOf(hashes::setPromptEnabled).size();
    emu::runFrames(3);
    EXPECT_EQ(emu::callsOf(hashes::setPromptEnabled).size(), offAfterFirst + 3);
    support::stopPlugin();
}

TEST(ModuleEntry, detachUnregistersAndStopsTheScript) {
    support::WorkingFolder folder;
    support::startPlugin();
    emu::runFrames(2);

    EXPECT_EQ(handleModuleEvent(emu::pluginModule(), processDetach), 1);

    EXPECT_EQ(emu::host().unregistrations, 1);
    EXPECT_EQ(emu::host().registeredModule, nullptr);
    EXPECT_EQ(emu::host().registeredEntry, nullptr);
    EXPECT_FALSE(emu::isScriptRunning());
    emu::clearRecords();
    emu::runFrames(3);
    EXPECT_TRUE(emu::host().calls.empty()) << "a stopped script made native calls";
}

TEST(ModuleEntry, detachBeforeTheScriptEverRanOnlyUnregisters) {
    support::WorkingFolder folder;
    support::freshHost();
    handleModuleEvent(emu::pluginModule(), processAttach);

    EXPECT_EQ(handleModuleEvent(emu::pluginModule(), processDetach), 1);

    EXPECT_EQ(emu::host().registrations, 1);
    EXPECT_EQ(emu::host().unregistrations, 1);
    EXPECT_EQ(emu::host().registeredEntry, nullptr);
    EXPECT_TRUE(emu::host().calls.empty());
    emu::runFrames(3);
    EXPECT_TRUE(emu::host().calls.empty()) << "the script ran after detach";
    EXPECT_TRUE(emu::host().objectives.empty());
    EXPECT_FALSE(emu::host().prompt.registered);
}

TEST(ModuleEntry, threadNotificationsChangeNothingAndSucceed) {
    struct Row {
        const char* name;
        std::uint32_t reason;
        bool scriptStarted;
    };
    const Row rows[] = {
        {"thread attach before the script ran", threadAttach, false},
        {"thread detach before the script ran", threadDetach, false},
        {"thread attach while the script runs", threadAttach, true},
        {"thread detach while the script runs", threadDetach, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::freshHost();
        handleModuleEvent(emu::pluginModule(), processAttach);
        if (row.scriptStarted) {
            emu::runFrame();
        }
        emu::clearRecords();

        EXPECT_EQ(handleModuleEvent(emu::pluginModule(), row.reason), 1);

        EXPECT_EQ(emu::host().registrations, 1);
        EXPECT_EQ(emu::host().unregistrations, 0);
        EXPECT_EQ(emu::host().registeredEntry, &scriptEntry);
        EXPECT_TRUE(emu::host().calls.empty());
        // The script still comes (or goes on) running on the next frame.
        emu::runFrame();
        EXPECT_TRUE(emu::isScriptRunning());
        EXPECT_FALSE(emu::callsOf(hashes::setPromptVisible).empty());
        support::stopPlugin();
    }
}

} // namespace
