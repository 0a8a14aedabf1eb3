// Shared between the emulator's own files; not for tests or the plug-in.
#pragma once

#include "emulator.h"

#include <cstdint>

namespace emu {

// Thrown on the script's context to unwind it when the host stops it or faults. Not a
// std::exception, so the plug-in's own guards let it pass.
struct ScriptAbort {};

// The hook's side of the script: what scriptRegister, scriptWait and scriptUnregister do.
void registerScript(HINSTANCE__* module, void (*entry)());
void unregisterScript(HINSTANCE__* module);
void waitInScript(std::uint32_t milliseconds);

// Native dispatch.
void beginNative(std::uint64_t hash);
void pushNativeSlot(std::uint64_t slot);
std::uint64_t* callNative();

// Keyboard source.
std::int16_t keyStateNow(int virtualKey);
std::int16_t asyncKeyState(int virtualKey);

// The pad: each frame's control states taken at its start, the whistle judged at its end,
// and the disables the natives make.
void startPadFrame();
void endPadFrame();
void disableControl(std::uint32_t control);

// The collision natives: a request, and what they answer now.
void requestCollisionAt(Vec3 point);
bool isCollisionLoadedAt(Vec3 point);
bool isCollisionLoadedAround(Handle handle);

// Forgets native-call state between tests.
void resetNatives();
// The game's hash of a name (a control's, say), as its hash native gives it.
std::uint32_t nameHash(const char* name);

// Adds the ticks since `startTicks` to the frame's hook time.
void countHookTime(std::uint64_t startTicks);

} // namespace emu
