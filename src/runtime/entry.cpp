// Module entry and the script entry that hands the script's life to the portal runtime.

#include "runtime/entry.h"

#include "runtime/runtime.h"

int handleModuleEvent(ModuleHandle module, std::uint32_t reason) {
    if (reason == processAttach) {
        scriptRegister(module, scriptEntry);
    } else if (reason == processDetach) {
        scriptUnregister(module);
    }
    return 1;
}

void scriptEntry() {
    // An exception crossing into the hook would take the game down with it.
    try {
        portalRuntimeMain();
    } catch (...) {
    }
}
