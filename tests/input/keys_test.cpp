// Key latches over the key-state queries: which answers report a press, which entry each
// leaves behind, and how many queries each test makes.

#include "input/keys.h"
#include "platform/keyboard_service.h"
#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// GetKeyState answers: bit 15 is "down now", bit 0 only "toggled".
constexpr std::int16_t down = static_cast<std::int16_t>(0xFF80);
// Bit 15 set with every other bit clear; its row shows that bit alone is enough to count as down.
constexpr std::int16_t downOnlyTopBit = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t up = 0x0000;
// Bit 0 set and bit 15 clear; the table expects the key to read as up.
constexpr std::int16_t toggledUp = 0x0001;

// Returns a reference into the plugin's key table, indexed by virtual-key code, so a test can seed
// a latch by assigning to it.
KeyState& entryOf(int virtualKey) {
    return pluginState().keys.keys[static_cast<std::size_t>(virtualKey)];
}

// Only the down field is compared; any other field of the entry is not checked.
void expectEntry(int virtualKey, std::uint8_t wantDown) {
    EXPECT_EQ(entryOf(virtualKey).down, wantDown) << "down";
}

// Every key query so far was of this key, synchronous or not, and there were `count`.
void expectQueries(int virtualKey, bool async, std::size_t count) {
    // If the count differs, the ASSERT leaves only this helper, so the calling test goes on to its
    // next check.
    const std::vector<emu::KeyQuery>& queries = emu::host().keyQueries;
    ASSERT_EQ(queries.size(), count) << "key queries";
    for (const emu::KeyQuery& query : queries) {
        EXPECT_EQ(query.virtualKey, virtualKey);
        EXPECT_EQ(query.async, async);
    }
}

// Each row's answers are consumed one per query, so their count is the number of queries the call
// must make. An idle key is looked at once; a latched key is looked at twice. For example,
// "latched, down then up" gives before 1 and answers down, up, which is two queries, no report and
// an entry of 0.
TEST(KeyJustPressed, answersDecideReportAndEntry) {
    struct Row {
        const char* name;
        KeyState before;
        std::vector<std::int16_t> answers;
        bool expected;
        KeyState after;
    };
    const Row rows[] = {
        {"idle, key up", {0}, {up}, false, {0}},
        {"idle, only the toggle bit is not down", {0}, {toggledUp}, false, {0}},
        {"idle, key down", {0}, {down}, true, {1}},
        {"idle, bit 15 alone is down", {0}, {downOnlyTopBit}, true, {1}},
        {"latched, down at both looks", {1}, {down, down}, false, {1}},
        {"latched, down then up: the second look releases", {1}, {down, up}, false, {0}},
        {"latched, up then down: the second look keeps it", {1}, {up, down}, false, {1}},
        {"latched, up at both looks", {1}, {up, up}, false, {0}},
        {"latched, toggled but up at the second look", {1}, {down, toggledUp}, false, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // The latch is seeded after freshHost, so the reset does not wipe it.
        entryOf(vk::t) = row.before;
        // The answers are handed out in order; the check at the end of the loop proves none was
        // left over.
        emu::host().scriptedKeyStates = row.answers;

        EXPECT_EQ(isKeyJustPressed(pluginState().keys, vk::t), row.expected);
        expectEntry(vk::t, row.after.down);
        // The queries must be synchronous, and there must be exactly as many as the row scripted.
        expectQueries(vk::t, false, row.answers.size());
        EXPECT_TRUE(emu::host().scriptedKeyStates.empty()) << "answers left unasked";
    }
}

// One step of a key's life: what happens to the key, then one test of it in a new frame.
struct KeyStep {
    const char* name;
    std::function<void()> change;
    bool expected;
    KeyState after;
};

// The steps share one host and one latch, so each step's expected entry follows from the entry the
// step before it left.
void runSteps(int virtualKey, const std::vector<KeyStep>& steps) {
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) {
            step.change();
        }
        emu::runFrame();
        EXPECT_EQ(isKeyJustPressed(pluginState().keys, virtualKey), step.expected);
        expectEntry(virtualKey, step.after.down);
    }
}

// Traced: the first press reports and sets the entry to 1. The held frames keep it at 1 without
// reporting. Letting go clears it to 0, so the next press reports again.
TEST(KeyJustPressed, heldKeyReportsOnce) {
    support::freshHost();
    const auto press = [] { emu::pressKey(vk::t); };
    const auto release = [] { emu::releaseKey(vk::t); };
    runSteps(vk::t, {
                        {"up at the start", nullptr, false, {0}},
                        {"pressed", press, true, {1}},
                        {"held 1", nullptr, false, {1}},
                        {"held 2", nullptr, false, {1}},
                        {"held 3", nullptr, false, {1}},
                        {"held 4", nullptr, false, {1}},
                        {"let go", release, false, {0}},
                        {"still up", nullptr, false, {0}},
                        {"pressed again", press, true, {1}},
                    });
}

// Only the state at the test counts. A tap finished before the test reads as up. A release then
// press reads as down while the latch is still 1, so no second report is made.
TEST(KeyJustPressed, changesBetweenTestsAreSeenOnlyAsTheyStandAtTheTest) {
    support::freshHost();
    const auto tap = [] {
        emu::pressKey(vk::y);
        emu::releaseKey(vk::y);
    };
    const auto releaseAndPress = [] {
        emu::releaseKey(vk::y);
        emu::pressKey(vk::y);
    };
    runSteps(vk::y,
             {
                 {"press and release before a test give nothing", tap, false, {0}},
                 {"pressed", [] { emu::pressKey(vk::y); }, true, {1}},
                 {"release and press before a test: still latched", releaseAndPress, false, {1}},
                 {"release and press again: still no second report", releaseAndPress, false, {1}},
                 {"let go", [] { emu::releaseKey(vk::y); }, false, {0}},
                 {"tap while idle still gives nothing", tap, false, {0}},
             });
}

// Pressing y does not touch t's entry, so t stays latched at 1 and its second test reports
// nothing.
TEST(KeyJustPressed, keysHaveSeparateLatches) {
    support::freshHost();
    emu::pressKey(vk::t);
    EXPECT_TRUE(isKeyJustPressed(pluginState().keys, vk::t));
    emu::pressKey(vk::y);
    EXPECT_TRUE(isKeyJustPressed(pluginState().keys, vk::y));
    EXPECT_FALSE(isKeyJustPressed(pluginState().keys, vk::t));
    expectEntry(vk::t, 1);
    expectEntry(vk::y, 1);
}

// isKeyHeld makes one asynchronous query and counts any non-zero answer as held. That is why a
// press already let go, which leaves only bit 0, still reads as held.
TEST(KeyHeld, anyNonZeroAsyncAnswerIsHeldAndDownIsNeverTouched) {
    struct Row {
        const char* name;
        std::function<void()> keyboard;
        std::uint8_t downBefore;
        bool expected;
    };
    // Reads and forgets the "pressed since" bit, as an earlier test of the key would.
    const auto consumePress = [] { GetAsyncKeyState(vk::leftControl); };
    const Row rows[] = {
        {"nothing pressed", [] {}, 0, false},
        {"nothing pressed, latch left set", [] {}, 1, false},
        {"down and newly pressed", [] { emu::pressKey(vk::leftControl); }, 0, true},
        {"down, press already seen",
         [&] {
             emu::pressKey(vk::leftControl);
             consumePress();
         },
         1, true},
        {"pressed and let go since the last query: bit 0 only",
         [] {
             emu::pressKey(vk::leftControl);
             emu::releaseKey(vk::leftControl);
         },
         0, true},
        {"let go, press already seen",
         [&] {
             emu::pressKey(vk::leftControl);
             consumePress();
             emu::releaseKey(vk::leftControl);
         },
         1, false},
        {"right CTRL is not left CTRL", [] { emu::pressKey(vk::rightControl); }, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // The entry is seeded to show that isKeyHeld leaves it as it found it, whether it was 0 or
        // 1.
        entryOf(vk::leftControl) = KeyState{row.downBefore};
        row.keyboard();
        // Clearing here drops the query made by consumePress, so the count of one covers
        // isKeyHeld's query alone.
        emu::host().keyQueries.clear();

        EXPECT_EQ(isKeyHeld(vk::leftControl), row.expected);
        expectEntry(vk::leftControl, row.downBefore);
        expectQueries(vk::leftControl, true, 1);
    }
}

// Four frames of holding, read only through isKeyHeld, must still leave the entry at 0 once the
// key is let go.
TEST(KeyHeld, heldOverFramesStaysHeldUntilLetGo) {
    support::freshHost();
    emu::pressKey(vk::leftControl);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        emu::runFrame();
        EXPECT_TRUE(isKeyHeld(vk::leftControl));
    }
    emu::releaseKey(vk::leftControl);
    emu::runFrame();
    EXPECT_FALSE(isKeyHeld(vk::leftControl));
    expectEntry(vk::leftControl, 0);
}

} // namespace
