// The native-call helpers: how each argument type becomes a 64-bit slot, how results are
// read back from the slots, and that one helper call is one whole init-push-call sequence.

#include "host/native_call.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {
using support::hexText;

// Only the slot types the game understands compile.
template <typename T>
concept Pushable = requires(T value) {
    slotOf(value);
};
static_assert(Pushable<std::uint32_t> && Pushable<std::int32_t> && Pushable<bool> &&
              Pushable<float> && Pushable<const char*> && Pushable<float*> && Pushable<GameString>);
static_assert(!Pushable<double> && !Pushable<std::int64_t> && !Pushable<std::uint64_t> &&
              !Pushable<std::int16_t> && !Pushable<char>);

TEST(NativeSlots, valuesAreZeroExtendedBitPatterns) {
    struct Row {
        const char* name;
        std::uint64_t slot;
        std::uint64_t expected;
    };
    const Row rows[] = {
        {"unsigned zero", slotOf(std::uint32_t{0}), 0x0000000000000000},
        {"unsigned top value", slotOf(std::uint32_t{0xFFFFFFFF}), 0x00000000FFFFFFFF},
        {"signed 10", slotOf(std::int32_t{10}), 0x000000000000000A},
        {"signed -1 is not sign-extended", slotOf(std::int32_t{-1}), 0x00000000FFFFFFFF},
        {"true", slotOf(true), 0x0000000000000001},
        {"false", slotOf(false), 0x0000000000000000},
        {"float 1.0", slotOf(1.0f), 0x000000003F800000},
        {"float 0.342", slotOf(0.342f), 0x000000003EAF1AA0},
        {"float -2.5 is not sign-extended", slotOf(-2.5f), 0x00000000C0200000},
        {"float -0.0 keeps its sign bit", slotOf(-0.0f), 0x0000000080000000},
        {"game string passes whole", slotOf(GameString{0x57A7000000000005}), 0x57A7000000000005},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hexText(row.slot), hexText(row.expected));
    }
}

TEST(NativeSlots, textsAndOutParametersAreTheirAddresses) {
    static const char text[] = "Teleport";
    float out = 0.0f;
    EXPECT_EQ(slotOf(text), support::addressSlot(text));
    EXPECT_EQ(slotOf(&out), support::addressSlot(&out));
}

TEST(NativeResults, readsTakeTheHalvesTheGameWrites) {
    // Upper halves hold junk on purpose: 32-bit results must ignore them.
    std::array<std::uint64_t, 3> slots{0xDEADBEEF3FC00000, 0xDEADBEEFC0200000, 0x0000000041200000};
    EXPECT_EQ(readInt(slots.data()), 0x3FC00000u);
    EXPECT_EQ(readFloat(slots.data()), 1.5f);
    EXPECT_EQ(readText(slots.data()), 0xDEADBEEF3FC00000u);
    const WorldPosition position = readPosition(slots.data());
    EXPECT_EQ(position.x, 1.5f);
    EXPECT_EQ(position.y, -2.5f);
    EXPECT_EQ(position.z, 10.0f);
}

TEST(NativeResults, boolIsNonZeroLowHalf) {
    struct Row {
        std::uint64_t slot;
        bool expected;
    };
    const Row rows[] = {
        {0x0000000000000000, false}, {0x0000000000000001, true},  {0x0000000000000002, true},
        {0x0000000080000000, true},  {0x0000000100000000, false}, {0xFFFFFFFF00000000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(hexText(row.slot));
        std::array<std::uint64_t, 3> slots{row.slot, 0, 0};
        EXPECT_EQ(readBool(slots.data()), row.expected);
    }
}

TEST(NativeCalls, oneHelperCallIsOneWholeCallInPushOrder) {
    emu::resetHost();
    resetPluginState();
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{});

    invokeNative(hashes::setEntityCoords, wagon, -2.5f, 0.342f, 1.0f, 0, 0, true, 0);
    const WorldPosition at =
        readPosition(invokeNative(hashes::entityCoords, wagon, std::int32_t{1}, std::int32_t{1}));

    support::expectCallLog({
        {hashes::setEntityCoords, {wagon, 0xC0200000, 0x3EAF1AA0, 0x3F800000, 0, 0, 1, 0}},
        {hashes::entityCoords, {wagon, 1, 1}},
    });
    EXPECT_EQ(at.x, -2.5f);
    EXPECT_EQ(at.y, 0.342f);
    EXPECT_EQ(at.z, 1.0f);
}

} // namespace
