// The control natives.

#include "game/controls.h"

#include "game/natives.h"
#include "host/native_call.h"

namespace {
// The player's control group; the plug-in reads no other.
constexpr std::int32_t playerControls = 0;
// DISABLE_CONTROL_ACTION's last argument: the actions related to the control stay enabled.
constexpr bool disableRelatedActions = false;
} // namespace

bool isUsingKeyboardAndMouse() {
    return readBool(invokeNative(native::isUsingKeyboardAndMouse, playerControls));
}

bool isControlPressed(std::uint32_t control) {
    return readBool(invokeNative(native::isControlPressed, playerControls, control));
}

void disableControlAction(std::uint32_t control) {
    invokeNative(native::disableControlAction, playerControls, control, disableRelatedActions);
}

bool isDisabledControlJustPressed(std::uint32_t control) {
    return readBool(invokeNative(native::isDisabledControlJustPressed, playerControls, control));
}

bool isPauseMenuActive() {
    return readBool(invokeNative(native::isPauseMenuActive));
}
