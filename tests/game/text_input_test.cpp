// Reading one line from the game's on-screen keyboard, as the game sees it: the keyboard
// native's slots, one status read per frame while it is open, the result read twice, and
// the cancel message.

#include "emulator.h"
#include "game/text_input.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Reading {
    const char* address = nullptr;
    std::string text;
    bool done = false;
};

// readTextInput run as the script, so that its waits hand frames back; its result is copied
// at once, as the wizard does.
void startReading(Reading& reading) {
    emu::resetHost();
    resetPluginState();
    emu::startScript([&reading] {
        reading.address = readTextInput();
        reading.text = reading.address;
        reading.done = true;
    });
}

std::uint64_t addressOf(const char* text) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
}

} // namespace

TEST(TextInput, opensTheKeyboardWithSixTimesOneEmptyTextAndLimit64) {
    Reading reading;
    startReading(reading);
    emu::queueTypedText("Camp");

    emu::runFrame();

    const auto opens = emu::callsOf(hashes::openKeyboard);
    ASSERT_EQ(opens.size(), 1u);
    const std::vector<std::uint64_t>& slots = opens[0].args;
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(slots[0], 0u);
    EXPECT_EQ(slots[7], 64u);
    ASSERT_NE(slots[1], 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[1])), "");
    for (std::size_t i = 2; i <= 6; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        EXPECT_EQ(slots[i], slots[1]); // the same empty text each time
    }
}

TEST(TextInput, answersAsTheKeyboardClosesThem) {
    struct Row {
        const char* label;
        bool cancelled;
        std::string typed;
        int framesOpen;
        std::string expected;
        std::vector<std::string> messages;
    };
    const std::string sixtyFour =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
    const Row rows[] = {
        {"typed at once", false, "Camp", 0, "Camp", {}},
        {"typed after three frames", false, "Town square", 3, "Town square", {}},
        {"confirmed empty", false, "", 0, "", {}},
        {"64 characters", false, sixtyFour, 1, sixtyFour, {}},
        {"cancelled at once", true, "", 0, "", {messages::cancelledInput}},
        {"cancelled after two frames", true, "", 2, "", {messages::cancelledInput}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Reading reading;
        startReading(reading);
        if (row.cancelled) {
            emu::queueCancelledInput(row.framesOpen);
        } else {
            emu::queueTypedText(row.typed, row.framesOpen);
        }

        emu::runFrame();
        const std::uint64_t opened = emu::host().frame;
        if (!reading.done) {
            ASSERT_TRUE(emu::runUntil([&] { return reading.done; }, 20));
        }

        // Closed in the frame its answer came, after one status read in each frame it was open.
        EXPECT_EQ(emu::host().frame, opened + static_cast<std::uint64_t>(row.framesOpen));
        const auto statuses = emu::callsOf(hashes::keyboardStatus);
        ASSERT_EQ(statuses.size(), static_cast<std::size_t>(row.framesOpen) + 1);
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            EXPECT_EQ(statuses[i].frame, opened + i);
        }
        EXPECT_EQ(reading.text, row.expected);
        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        ASSERT_NE(reading.address, nullptr);
        const auto results = emu::callsOf(hashes::keyboardResult);
        const std::uint64_t emptyArgument = emu::callsOf(hashes::openKeyboard)[0].args[1];
        if (row.cancelled) {
            // One read finds no text; the constant empty text comes back.
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].result[0], 0u);
            EXPECT_EQ(addressOf(reading.address), emptyArgument);
        } else {
            // Read twice; the second read's address is the one returned.
            ASSERT_EQ(results.size(), 2u);
            EXPECT_EQ(addressOf(reading.address), results[1].result[0]);
            EXPECT_NE(addressOf(reading.address), emptyArgument);
        }
    }
}

TEST(TextInput, wholeNativeSequenceForATypedText) {
    Reading reading;
    startReading(reading);
    emu::queueTypedText("Camp", 1);

    emu::runFrames(2);

    ASSERT_TRUE(reading.done);
    const std::uint64_t empty = emu::callsOf(hashes::openKeyboard)[0].args[1];
    support::expectCallLog({
        {hashes::openKeyboard, {0, empty, empty, empty, empty, empty, empty, 64}},
        {hashes::keyboardStatus, {}},
        {hashes::keyboardStatus, {}},
        {hashes::keyboardResult, {}},
        {hashes::keyboardResult, {}},
    });
}

TEST(TextInput, wholeNativeSequenceForACancel) {
    Reading reading;
    startReading(reading);
    emu::queueCancelledInput();

    emu::runFrame();

    ASSERT_TRUE(reading.done);
    const std::uint64_t empty = emu::callsOf(hashes::openKeyboard)[0].args[1];
    support::expectCallLog({
        {hashes::openKeyboard, {0, empty, empty, empty, empty, empty, empty, 64}},
        {hashes::keyboardStatus, {}},
        {hashes::keyboardResult, {}},
        {hashes::createVarString,
         {10, support::textSlot(gameValues::literalString),
          support::textSlot(messages::cancelledInput)}},
        {hashes::setObjectiveText, {support::resultOfCall(3)}},
        {hashes::showObjectiveText, {}},
        {hashes::clearObjectiveText, {}},
    });
}

TEST(TextInput, keyboardLeftOpenIsWaitedOutFrameByFrame) {
    Reading reading;
    startReading(reading);

    emu::runFrames(30);

    EXPECT_FALSE(reading.done);
    EXPECT_EQ(emu::callsOf(hashes::keyboardStatus).size(), 30u);
    EXPECT_TRUE(emu::callsOf(hashes::keyboardResult).empty());

    emu::queueTypedText("Ridge");
    emu::runFrame();
    EXPECT_TRUE(reading.done);
    EXPECT_EQ(reading.text, "Ridge");
    EXPECT_EQ(emu::callsOf(hashes::keyboardStatus).size(), 31u);
}
