// Edge-triggered key tests over a per-key latch table, read straight from the keyboard
// (not the game's controls). A key stays down for many frames; a press must count once.
// Every key counts as up while another program's window is in front. The latches are a
// KeyStateTable the caller keeps (the plug-in's state holds the one the keys go through).
#pragma once

#include "input/key_names.h"

#include <array>
#include <cstdint>

struct KeyState {
    std::uint8_t down = 0; // latch: 1 from a reported press until a test finds the key up
};

struct KeyStateTable {
    std::array<KeyState, 256> keys{};
};

// True only in the first test that finds the key down after it was last found up.
bool isKeyJustPressed(KeyStateTable& table, int virtualKey);
// True while the key's latch is set: it was reported pressed and not yet found up.
bool isKeyLatched(const KeyStateTable& table, int virtualKey);
// True while the key is held (any non-zero asynchronous answer).
bool isKeyHeld(int virtualKey);
