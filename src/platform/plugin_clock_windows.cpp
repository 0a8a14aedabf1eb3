// The plug-in's own clock on Windows: the performance counter, steady and fine-grained.

#include "platform/plugin_clock.h"

#include "platform/windows_api.h"

std::int64_t readPluginClockMicros() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart: the counter times a million would overflow after
    // about a day at a 100 MHz counter.
    const std::int64_t seconds = now.QuadPart / frequency.QuadPart;
    const std::int64_t rest = now.QuadPart % frequency.QuadPart;
    return seconds * 1'000'000 + rest * 1'000'000 / frequency.QuadPart;
}
