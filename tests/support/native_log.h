// Expected native calls written as tables and checked slot by slot against the emulated
// host's call log: the hash, the number of slots and every slot's 64-bit value. A slot is
// either an exact value, the address of a text with known contents (a literal inside the
// plug-in, whose address a test cannot know), or the result slot of an earlier call in the
// log (a game string used by the next native), or the address of a 32-bit value that held a
// known value when the native read it (a blip handle passed by its address).
#pragma once

#include "emulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace support {

struct ExpectedSlot {
    enum class Kind { value, text, resultOf, pointsTo };
    Kind kind = Kind::value;
    // The slot itself, the position in the log for resultOf, the value pointed at for pointsTo.
    std::uint64_t value = 0;
    std::string text;

    // Implicit, so that rows can list plain values.
    ExpectedSlot(std::uint64_t exact) : value(exact) {}
    ExpectedSlot(Kind how, std::uint64_t number, std::string contents)
        : kind(how), value(number), text(std::move(contents)) {}
};

// A slot that holds the address of a text reading `contents`.
inline ExpectedSlot textSlot(const std::string& contents) {
    return ExpectedSlot(ExpectedSlot::Kind::text, 0, contents);
}

// A slot equal to slot 0 of the result of the call at `position` in the log.
inline ExpectedSlot resultOfCall(std::size_t position) {
    return ExpectedSlot(ExpectedSlot::Kind::resultOf, position, std::string());
}

// A slot that holds the address of a 32-bit value reading `value` when the native ran.
inline ExpectedSlot pointerTo(std::uint64_t value) {
    return ExpectedSlot(ExpectedSlot::Kind::pointsTo, value, std::string());
}

// The exact slot of a text the test itself passes.
inline std::uint64_t addressSlot(const void* address) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
}

struct ExpectedCall {
    std::uint64_t hash = 0;
    std::vector<ExpectedSlot> slots;
};

inline std::string hexText(std::uint64_t value) {
    char buffer[24] = {};
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(value));
    return buffer;
}

// These calls (the whole log, or a stretch of it) are exactly `expected`. A result slot is
// looked up among `calls` themselves.
inline void expectCalls(const std::vector<emu::NativeCallRecord>& calls,
                        const std::vector<ExpectedCall>& expected) {
    ASSERT_EQ(calls.size(), expected.size()) << "number of native calls";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + " (" + hexText(expected[i].hash) + ")");
        EXPECT_EQ(hexText(calls[i].hash), hexText(expected[i].hash));
        ASSERT_EQ(calls[i].args.size(), expected[i].slots.size()) << "number of slots";
        for (std::size_t j = 0; j < expected[i].slots.size(); ++j) {
            SCOPED_TRACE("slot " + std::to_string(j + 1));
            const ExpectedSlot& want = expected[i].slots[j];
            const std::uint64_t got = calls[i].args[j];
            switch (want.kind) {
            case ExpectedSlot::Kind::value:
                EXPECT_EQ(hexText(got), hexText(want.value));
                break;
            case ExpectedSlot::Kind::text:
                ASSERT_NE(got, 0u) << "null text address";
                EXPECT_EQ(
                    std::string(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(got))),
                    want.text);
                break;
            case ExpectedSlot::Kind::resultOf:
                ASSERT_LT(want.value, i) << "a result slot must come from an earlier call";
                EXPECT_EQ(hexText(got), hexText(calls[want.value].result[0]));
                break;
            case ExpectedSlot::Kind::pointsTo:
                EXPECT_NE(got, 0u) << "null address";
                EXPECT_EQ(hexText(calls[i].pointee), hexText(want.value));
                break;
            }
        }
    }
}

// The whole call log, from its start, is exactly `expected`.
inline void expectCallLog(const std::vector<ExpectedCall>& expected) {
    expectCalls(emu::host().calls, expected);
}

} // namespace support
