// The checker for players on Windows runs without the game and without ScriptHookRDR2.dll.
// It shares the plug-in's loader, whose missing-folder report would go through the hook;
// the checker never takes that road (it lists folders through loadPortalsFrom and says
// itself when one cannot be read). These definitions only satisfy the link: no native
// call is ever made from here, and one that were made would do nothing.

#include "host/hook.h"

namespace {
std::uint64_t noResult[4] = {};
} // namespace

void scriptRegister(ModuleHandle, ScriptEntry) {}
void scriptUnregister(ModuleHandle) {}
void scriptWait(WaitMilliseconds) {}
void nativeInit(std::uint64_t) {}
void nativePush64(std::uint64_t) {}
NativeResult nativeCall() {
    return noResult;
}
