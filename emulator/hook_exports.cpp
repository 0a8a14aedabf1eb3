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

PORTALS_HOOK_API void nativeInit(std::uint64_t hash) {
    emu::beginNative(hash);
}

PORTALS_HOOK_API void nativePush64(std::uint64_t slot) {
    emu::pushNativeSlot(slot);
}

PORTALS_HOOK_API NativeResult nativeCall() {
    return emu::callNative();
}
