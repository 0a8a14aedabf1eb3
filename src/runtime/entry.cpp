// Module entry and the script entry that hands the script's life to the portal runtime.

#include "runtime/entry.h"

#include "log/log.h"
#include "runtime/plugin_state.h"
#include "runtime/runtime.h"

int handleModuleEvent(ModuleHandle module, std::uint32_t reason) {
    if (reason == processAttach) {
        scriptRegister(module, scriptEntry);
    } else if (reason == processDetach) {
        scriptUnregister(module);
        // The script has stopped: the log is complete and free for others to open.
        stopLog(pluginState().log);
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
