// Windows virtual-key codes and the names the player reads and writes for them: the one
// table behind the settings file's key names, every text that names a key, and the sandbox.
// Names are matched without regard to letter case or spaces ("page up" is "Page Up").
#pragma once

#include <string>
#include <string_view>

// Virtual-key codes the plug-in's defaults and the sandbox press.
constexpr int keyShift = 0x10;
constexpr int keyControl = 0x11;
constexpr int keyAlt = 0x12;
constexpr int keyPageUp = 0x21;
constexpr int keyPageDown = 0x22;
constexpr int keyEnd = 0x23;
constexpr int keyHome = 0x24;
constexpr int keyInsert = 0x2D;
constexpr int keyDelete = 0x2E;
constexpr int keyDigit0 = 0x30;
constexpr int keyLetterA = 0x41;
constexpr int keyK = 0x4B;
constexpr int keyT = 0x54;
constexpr int keyY = 0x59;
constexpr int keyZ = 0x5A;
constexpr int keyNumpad0 = 0x60;
constexpr int keyF1 = 0x70;
constexpr int keyF2 = 0x71;
constexpr int keyF3 = 0x72;
constexpr int keyF5 = 0x74;
constexpr int keyLeftShift = 0xA0;
constexpr int keyRightShift = 0xA1;
constexpr int keyLeftControl = 0xA2;
constexpr int keyRightControl = 0xA3;
constexpr int keyLeftAlt = 0xA4;
constexpr int keyRightAlt = 0xA5;
// F1 to F24.
constexpr int functionKeyCount = 24;

// ---- Names ---------------------------------------------------------------------------------
// A key's name as written in the settings file: "T", "Delete", "F2", "Page Up", "Numpad 0",
// "Left Ctrl", or "0x2E" for a code with no name.
std::string keyName(int virtualKey);
// A key as every text the player reads names it: its name, but "CTRL" for left CTRL, the one
// key the texts have always named so ("Left Alt", "Right Ctrl", "F2" as in the settings).
std::string keyText(int virtualKey);
// The modifier with a key, as texts name a chord: "CTRL + Y", "Left Alt + K".
std::string chordText(int modifier, int virtualKey);

// ---- Codes ---------------------------------------------------------------------------------
// The code of an action key's name (a letter, a digit, a named key, F1-F24, Numpad 0-9, or
// "0x2E" from 0x01 to 0xFE); -1 for a name that is none.
int actionKeyCode(std::string_view name);
// The code of a modifier's name ("Left Ctrl", "Shift", ...); -1 for a name that is none.
int modifierKeyCode(std::string_view name);
// True when the key is the modifier, or held with it whenever it is: Ctrl for left CTRL.
bool overlapsModifier(int virtualKey, int modifier);
