// On-screen keyboard: open, wait for it to close, read the result twice.

#include "game/text_input.h"

#include "game/natives.h"
#include "game/screen.h"
#include "host/native_call.h"

namespace {
// Passed six times as the keyboard's texts and returned after a cancel.
constexpr const char* emptyText = "";
constexpr std::int32_t keyboardKind = 0;
constexpr std::uint32_t keyboardStillOpen = 0;
} // namespace

const char* readTextInput() {
    return readTextInput(emptyText);
}

const char* readTextInput(const char* defaultText, CancelNotice notice) {
    // Slots: kind, window title, description, default text, three texts appended to it, limit.
    invokeNative(native::openKeyboard, keyboardKind, emptyText, emptyText, defaultText, emptyText,
                 emptyText, emptyText, textInputMaxLength);
    while (readInt(invokeNative(native::keyboardStatus)) == keyboardStillOpen) {
        scriptWait(0);
    }
    if (readText(invokeNative(native::keyboardResult)) != 0) {
        // The game hands its text out again on the second call; that address is the one kept.
        std::uint64_t address = readText(invokeNative(native::keyboardResult));
        // The caller relies on a text, never null, whatever the game does.
        return address != 0 ? reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address))
                            : emptyText;
    }
    if (notice == CancelNotice::shown) {
        showObjective("Cancelled input.");
    }
    return emptyText;
}
