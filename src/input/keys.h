// Edge-triggered key tests over a per-key latch table, read straight from the keyboard
// (not the game's controls). A key stays down for many frames; a press must count once.
// Every key counts as up while another program's window is in front.
// Owns the process-wide KeyStateTable.
#pragma once

#include <array>
#include <cstdint>

// Windows virtual-key codes of the plug-in's shortcuts.
constexpr int keyLeftControl = 0xA2;
constexpr int keyT = 0x54;
constexpr int keyY = 0x59;
constexpr int keyDelete = 0x2E;
constexpr int keyF2 = 0x71;
constexpr int keyF5 = 0x74;

struct KeyState {
    std::uint8_t down = 0; // latch: 1 from a reported press until a test finds the key up
};

struct KeyStateTable {
    std::array<KeyState, 256> keys{};
};

// Process-wide, all zero at load, never reset. Written only by isKeyJustPressed.
extern KeyStateTable keyStateTable;

// True only in the first test that finds the key down after it was last found up.
bool isKeyJustPressed(int virtualKey);
// True while the key is held (any non-zero asynchronous answer).
bool isKeyHeld(int virtualKey);
