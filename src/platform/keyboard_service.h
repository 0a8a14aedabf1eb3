// The Windows key-state and foreground-window calls, for builds off Windows, where the
// emulated game host provides them with the same meanings:
//   GetKeyState: negative (bit 15 set) while the key is down at the time of the query;
//   GetAsyncKeyState: bit 15 while down now, bit 0 when pressed since the previous
//   asynchronous query of that key;
//   GetForegroundWindow: the window in front, null for none; GetDesktopWindow: the desktop's;
//   GetWindowThreadProcessId: the window's thread, and its process through `processId`;
//   GetCurrentProcessId: the game's own process, which the plug-in runs in.
#pragma once

#include <cstdint>

std::int16_t GetKeyState(int virtualKey);
std::int16_t GetAsyncKeyState(int virtualKey);

struct HWND__;
using HWND = HWND__*;

HWND GetForegroundWindow();
HWND GetDesktopWindow();
std::uint32_t GetWindowThreadProcessId(HWND window, std::uint32_t* processId);
std::uint32_t GetCurrentProcessId();
