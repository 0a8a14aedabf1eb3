// Portals.asi's entry point: a thin wrapper over handleModuleEvent. It lives apart from
// src/, which is the plug-in's core library (also linked into the tests, the tools and the
// Windows runner), because only the DLL may carry a DllMain.

#include "platform/windows_api.h"

#include "runtime/entry.h"

BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID) {
    return handleModuleEvent(module, static_cast<std::uint32_t>(reason));
}
