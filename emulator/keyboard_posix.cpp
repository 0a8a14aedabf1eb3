// The two Windows key-state calls off Windows, answered by the emulated keyboard source.
// On Windows the plug-in uses the system's own.

#include "host_internal.h"
#include "platform/keyboard_service.h"

std::int16_t GetKeyState(int virtualKey) {
    return emu::keyStateNow(virtualKey);
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    return emu::asyncKeyState(virtualKey);
}
