// The six operations of the script hook (ScriptHookRDR2.dll) that the plug-in calls.
// Every effect on the game passes through them: registration of the one script, the
// frame wait, and the native-call protocol (init with a hash, push 64-bit slots, call).
// Off Windows the emulated game host defines them; on Windows the hook's DLL exports them
// under the MSVC-decorated names of exactly these declarations, so the types matter:
// a module handle is `HINSTANCE__*`, the wait takes a DWORD, hashes and slots are UINT64.
#pragma once

#include <cstdint>

struct HINSTANCE__; // the module handle's type as Windows declares it (HINSTANCE)

using ModuleHandle = HINSTANCE__*;
using ScriptEntry = void (*)();
#if defined(_WIN32)
using WaitMilliseconds = unsigned long; // DWORD
#else
using WaitMilliseconds = std::uint32_t;
#endif
// Pointer to the result slots of the native just called; read at once, never kept.
using NativeResult = std::uint64_t*;

#if defined(_WIN32) && !defined(_MSC_VER)
// GCC mangles differently from MSVC: bind the declarations to the hook DLL's exported
// (MSVC-decorated) names through the import library built from src/host/ScriptHookRDR2.def.
#define PORTALS_HOOK_API extern "C"
#else
#define PORTALS_HOOK_API
#endif

// --- Script lifecycle -------------------------------------------------------------------
// Registers `entry` as this module's one script; called on process attach only.
PORTALS_HOOK_API void scriptRegister(ModuleHandle module, ScriptEntry entry);
// Removes this module's script; called on process detach only.
PORTALS_HOOK_API void scriptUnregister(ModuleHandle module);
// Yields the script: 0 until the next frame, otherwise until `ms` have passed.
PORTALS_HOOK_API void scriptWait(WaitMilliseconds ms);

// --- Native calls -----------------------------------------------------------------------
// Begins one native call by the native's 64-bit hash.
PORTALS_HOOK_API void nativeInit(std::uint64_t hash);
// Appends one 64-bit argument slot, in declaration order.
PORTALS_HOOK_API void nativePush64(std::uint64_t slot);
// Invokes the begun native; returns its result slots.
PORTALS_HOOK_API NativeResult nativeCall();
