// Key latches over the system's key-state queries.

#include "input/keys.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/keyboard_service.h"
#endif

KeyStateTable keyStateTable;

namespace {
bool isDownNow(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

KeyState& entryOf(int virtualKey) {
    return keyStateTable.keys[static_cast<std::size_t>(virtualKey) & 0xFFu];
}
} // namespace

bool isKeyJustPressed(int virtualKey) {
    KeyState& entry = entryOf(virtualKey);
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

bool isKeyHeld(int virtualKey) {
    return GetAsyncKeyState(virtualKey) != 0;
}
