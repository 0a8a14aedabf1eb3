// The Windows key-state and foreground-window calls off Windows, answered by the emulated
// keyboard source and its model of which window is in front.
// On Windows the plug-in uses the system's own.

#include "host_internal.h"
#include "platform/keyboard_service.h"

#include <cstdint>

std::int16_t GetKeyState(int virtualKey) {
    return emu::keyStateNow(virtualKey);
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    return emu::asyncKeyState(virtualKey);
}

namespace {
// Arbitrary, distinct window handles and process ids.
HWND__* const gameWindow = reinterpret_cast<HWND__*>(std::uintptr_t{0x1001});
HWND__* const otherWindow = reinterpret_cast<HWND__*>(std::uintptr_t{0x2002});
HWND__* const desktopWindow = reinterpret_cast<HWND__*>(std::uintptr_t{0x10010});
constexpr std::uint32_t gameProcess = 4242;
constexpr std::uint32_t otherProcess = 5353;
constexpr std::uint32_t windowThread = 11;
} // namespace

HWND GetForegroundWindow() {
    switch (emu::host().foreground) {
    case emu::Foreground::game:
        return gameWindow;
    case emu::Foreground::otherProgram:
        return otherWindow;
    case emu::Foreground::desktop:
        return desktopWindow;
    case emu::Foreground::none:
        break;
    }
    return nullptr;
}

HWND GetDesktopWindow() {
    return desktopWindow;
}

std::uint32_t GetWindowThreadProcessId(HWND window, std::uint32_t* processId) {
    if (processId != nullptr) {
        *processId = window == otherWindow ? otherProcess : gameProcess;
    }
    return windowThread;
}

std::uint32_t GetCurrentProcessId() {
    return gameProcess;
}
