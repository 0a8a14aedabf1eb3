// Typed helpers over the hook's native-call protocol. One call is always nativeInit with the
// hash, one nativePush64 per argument in order, then nativeCall; results are read at once.
// Slot encodings: 32-bit integers, booleans, handles and name hashes zero-extended; floats
// as their bit pattern in the low half; text and out-parameters as 64-bit addresses.
// Anything else (a double, a 64-bit integer) does not compile, so a slot cannot be
// encoded by accident.
#pragma once

#include "host/hook.h"
#include "host/world_position.h"

#include <cstdint>
#include <cstring>

// A text handle made by the game's string-making native; used at once, never kept.
struct GameString {
    std::uint64_t value = 0;
};

// --- Argument slots ---------------------------------------------------------------------
inline std::uint64_t slotOf(std::uint32_t value) {
    return value;
}
inline std::uint64_t slotOf(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}
inline std::uint64_t slotOf(bool value) {
    return value ? 1u : 0u;
}
inline std::uint64_t slotOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline std::uint64_t slotOf(const char* text) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
}
inline std::uint64_t slotOf(float* out) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(out));
}
inline std::uint64_t slotOf(std::int32_t* inOut) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(inOut));
}
inline std::uint64_t slotOf(GameString text) {
    return text.value;
}
template <typename T>
std::uint64_t slotOf(T) = delete;

// Makes one whole native call and returns its result slots.
template <typename... Args>
NativeResult invokeNative(std::uint64_t hash, Args... args) {
    nativeInit(hash);
    (nativePush64(slotOf(args)), ...);
    return nativeCall();
}

// --- Result slots -----------------------------------------------------------------------
// Integer, boolean or handle: the low 32 bits of slot 0.
inline std::uint32_t readInt(NativeResult result) {
    return static_cast<std::uint32_t>(result[0]);
}
inline bool readBool(NativeResult result) {
    return readInt(result) != 0;
}
// Float: the 32-bit float at the start of slot 0.
inline float readFloat(NativeResult result) {
    float value = 0.0f;
    std::memcpy(&value, &result[0], sizeof value);
    return value;
}
// Text handle or address: the whole of slot 0.
inline std::uint64_t readText(NativeResult result) {
    return result[0];
}
// Vector: x, y and z at the start of slots 0, 1 and 2.
inline WorldPosition readPosition(NativeResult result) {
    WorldPosition position;
    std::memcpy(&position.x, &result[0], sizeof position.x);
    std::memcpy(&position.y, &result[1], sizeof position.y);
    std::memcpy(&position.z, &result[2], sizeof position.z);
    return position;
}
