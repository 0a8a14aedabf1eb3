// The DLL's entry point: a thin wrapper over handleModuleEvent.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/entry.h"

BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID) {
    return handleModuleEvent(module, static_cast<std::uint32_t>(reason));
}
