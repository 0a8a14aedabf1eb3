// The Teleport prompt as the game sees it: the registration's nine natives with every slot,
// the state it leaves the prompt in, and the per-frame switches and completion query.

#include "game/prompt.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {
using support::resultOfCall;
using support::textSlot;

// Jenkins one-at-a-time of "input_enter", worked out by hand from the name.

// A registered prompt, with the registration's calls cleared from the log.
std::uint32_t registeredPrompt() {
    support::freshHost();
    pluginState().prompt = registerTeleportPrompt();
    emu::clearRecords();
    return pluginState().prompt.handle;
}

TEST(PromptRegistration, nineNativesInOrderOnTheGameHandle) {
    support::freshHost();
    pluginState().prompt = registerTeleportPrompt();

    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    ASSERT_FALSE(calls.empty());
    const std::uint32_t handle = static_cast<std::uint32_t>(calls[0].result[0]);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(pluginState().prompt.handle, handle);
    support::expectCallLog({
        {hashes::beginPrompt, {}},
        {hashes::hashOfName, {textSlot(gameValues::enterControl)}},
        {hashes::setPromptControl, {handle, gameValues::enterControlHash}},
        {hashes::createVarString,
         {10, textSlot(gameValues::literalString), textSlot(messages::teleport)}},
        {hashes::setPromptText, {handle, resultOfCall(3)}},
        {hashes::setPromptStandardMode, {handle, 1}},
        {hashes::endPrompt, {handle}},
        {hashes::setPromptEnabled, {handle, 0}},
        {hashes::setPromptVisible, {handle, 0}},
    });
    EXPECT_EQ(calls[1].result[0], gameValues::enterControlHash);
}

TEST(PromptRegistration, leavesPromptDisabledAndHidden) {
    support::freshHost();
    EXPECT_EQ(pluginState().prompt.handle, 0u);
    pluginState().prompt = registerTeleportPrompt();

    const emu::PromptState& prompt = emu::host().prompt;
    EXPECT_TRUE(prompt.registered);
    EXPECT_EQ(prompt.handle, pluginState().prompt.handle);
    EXPECT_FALSE(prompt.enabled);
    EXPECT_FALSE(prompt.visible);
    EXPECT_TRUE(prompt.standardMode);
    EXPECT_EQ(prompt.label, messages::teleport);
    EXPECT_EQ(prompt.controlHash, gameValues::enterControlHash);
}

TEST(PromptRegistration, nameHashIsTheGamesHashOfTheText) {
    static const char enter[] = "INPUT_ENTER";
    static const char lower[] = "input_enter";
    static const char jump[] = "INPUT_JUMP";
    static const char letter[] = "a";
    static const char empty[] = "";
    struct Row {
        const char* name;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {empty, 0x00000000}, {letter, 0xCA2E9442}, {enter, 0xCEFD9220},
        {lower, 0xCEFD9220}, {jump, 0xD9D0E1C0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.name + "\"");
        support::freshHost();
        EXPECT_EQ(hashOfName(row.name), row.expected);
        support::expectCallLog({{hashes::hashOfName, {support::addressSlot(row.name)}}});
    }
}

TEST(PromptSwitches, switchesPassHandleThenFlag) {
    struct Row {
        const char* name;
        void (*toggle)(std::uint32_t, bool);
        bool on;
        std::uint64_t hash;
        std::uint64_t flag;
    };
    const Row rows[] = {
        {"enable on", setPromptEnabled, true, hashes::setPromptEnabled, 1},
        {"enable off", setPromptEnabled, false, hashes::setPromptEnabled, 0},
        {"visible on", setPromptVisible, true, hashes::setPromptVisible, 1},
        {"visible off", setPromptVisible, false, hashes::setPromptVisible, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint32_t handle = registeredPrompt();
        row.toggle(handle, row.on);
        support::expectCallLog({{row.hash, {handle, row.flag}}});
    }
}

TEST(PromptSwitches, switchesReachTheGamesPrompt) {
    const std::uint32_t handle = registeredPrompt();
    setPromptEnabled(handle, true);
    EXPECT_TRUE(emu::host().prompt.enabled);
    EXPECT_FALSE(emu::host().prompt.visible);
    setPromptVisible(handle, true);
    EXPECT_TRUE(emu::host().prompt.visible);
    setPromptEnabled(handle, false);
    EXPECT_FALSE(emu::host().prompt.enabled);
    EXPECT_TRUE(emu::host().prompt.visible);
}

TEST(PromptCompletion, queryPassesHandleAndZeroAndReadsTheAnswer) {
    const std::uint32_t handle = registeredPrompt();
    setPromptEnabled(handle, true);
    setPromptVisible(handle, true);
    emu::clearRecords();

    EXPECT_FALSE(isPromptCompleted(handle));
    emu::pressPromptControl();
    EXPECT_TRUE(isPromptCompleted(handle));
    EXPECT_FALSE(isPromptCompleted(handle));

    support::expectCallLog({
        {hashes::isPromptCompleted, {handle, 0}},
        {hashes::isPromptCompleted, {handle, 0}},
        {hashes::isPromptCompleted, {handle, 0}},
    });
    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    EXPECT_EQ(calls[0].result[0], 0u);
    EXPECT_EQ(calls[1].result[0], 1u);
    EXPECT_EQ(calls[2].result[0], 0u);
}

} // namespace
