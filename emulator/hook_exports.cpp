// The hook's six operations, as the plug-in declares them, answered by the emulated host.

#include "host/hook.h"
#include "host_internal.h"

PORTALS_HOOK_API void scriptRegister(ModuleHandle module, ScriptEntry entry) {
    emu::registerScript(module, entry);
}

PORTALS_HOOK_API void scriptUnregister(ModuleHandle module) {
    emu::unregisterScript(module);
}

PORTALS_HOOK_API void scriptWait(WaitMilliseconds ms) {
    emu::waitInScript(static_cast<std::uint32_t>(ms));
}

// The native operations count their own time towards the hook's share of the frame when
// the host times them; one test of two flags otherwise.
namespace {
bool isTimed() {
    const emu::ScriptTiming& timing = emu::host().timing;
    return timing.enabled && timing.timeNatives;
}
} // namespace

PORTALS_HOOK_API void nativeInit(std::uint64_t hash) {
    if (!isTimed()) {
        emu::beginNative(hash);
        return;
    }
    const std::uint64_t start = emu::timingTicks();
    emu::beginNative(hash);
    emu::countHookTime(start);
}

PORTALS_HOOK_API void nativePush64(std::uint64_t slot) {
    if (!isTimed()) {
        emu::pushNativeSlot(slot);
        return;
    }
    const std::uint64_t start = emu::timingTicks();
    emu::pushNativeSlot(slot);
    emu::countHookTime(start);
}

PORTALS_HOOK_API NativeResult nativeCall() {
    if (!isTimed()) {
        return emu::callNative();
    }
    const std::uint64_t start = emu::timingTicks();
    NativeResult result = emu::callNative();
    emu::countHookTime(start);
    return result;
}
