// The two Windows key-state calls, for builds off Windows, where the emulated game host
// provides them with the same meanings:
//   GetKeyState: negative (bit 15 set) while the key is down at the time of the query;
//   GetAsyncKeyState: bit 15 while down now, bit 0 when pressed since the previous
//   asynchronous query of that key.
#pragma once

#include <cstdint>

std::int16_t GetKeyState(int virtualKey);
std::int16_t GetAsyncKeyState(int virtualKey);
