// The game's controls as natives: which device gave the last input, a control held, a
// control's press read while the game is kept from acting on it. A control is its 32-bit
// name hash (input/control_names.h). Keeps nothing: a disable lasts the frame it is called
// in, as the game has it.
#pragma once

#include <cstdint>

// The game's whistle on foot and on horseback: D-pad up on a pad.
constexpr std::uint32_t controlWhistle = 0x24978A28;
constexpr std::uint32_t controlWhistleHorseback = 0xE7EB9185;
// The game's menus' controls, on the pad and on the keys the game maps to them: cancel (B,
// Backspace), the pause menu's key (Escape), the menu's option (X, Space) and its extra option
// (Y, F). Accept and the D-pad are in input/control_names.h.
constexpr std::uint32_t controlFrontendCancel = 0x156F7119;
constexpr std::uint32_t controlFrontendPauseAlternate = 0x4A903C11;
constexpr std::uint32_t controlGameMenuOption = 0xFBD7B3E6;
constexpr std::uint32_t controlGameMenuExtraOption = 0xD596CFB0;

// True when the last input came from the keyboard or the mouse, false when from a pad.
bool isUsingKeyboardAndMouse();
// True while the control is held (and not disabled in this frame).
bool isControlPressed(std::uint32_t control);
// Keeps the game from acting on the control in this frame; it still reads through
// isDisabledControlJustPressed.
void disableControlAction(std::uint32_t control);
// True in the frame the control went down, disabled or not.
bool isDisabledControlJustPressed(std::uint32_t control);

// True while the game's pause menu is up.
bool isPauseMenuActive();
