// Key latches over the system's key-state queries, gated by the game's window being in front.

#include "input/keys.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/keyboard_service.h"
#endif

namespace {
#if defined(_WIN32)
using ProcessId = DWORD;
#else
using ProcessId = std::uint32_t;
#endif

// The key states are the whole desktop's: a key typed into another program counts only
// while the game's window is in front. No window in front, or the desktop's (which a Wine
// without a display reports), counts as the game's.
bool isGameInFront() {
    HWND front = GetForegroundWindow();
    if (front == nullptr || front == GetDesktopWindow()) {
        return true;
    }
    ProcessId process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

// The foreground is asked only for a key found down: a frame with every key up costs the
// key queries alone.
bool isDownNow(int virtualKey) {
    return GetKeyState(virtualKey) < 0 && isGameInFront();
}

std::size_t indexOf(int virtualKey) {
    return static_cast<std::size_t>(virtualKey) & 0xFFu;
}
} // namespace

bool isKeyJustPressed(KeyStateTable& table, int virtualKey) {
    KeyState& entry = table.keys[indexOf(virtualKey)];
    bool downNow = isDownNow(virtualKey);
    if (downNow && entry.down == 0) {
        entry.down = 1;
        return true;
    }
    if (entry.down == 1) {
        // Only a second look decides the release, whatever the first one showed.
        if (!isDownNow(virtualKey)) {
            entry.down = 0;
        }
    }
    return false;
}

bool isKeyLatched(const KeyStateTable& table, int virtualKey) {
    return table.keys[indexOf(virtualKey)].down != 0;
}

bool isKeyHeld(int virtualKey) {
    return GetAsyncKeyState(virtualKey) != 0 && isGameInFront();
}
