// The plug-in's own clock off Windows: the emulated game host's model of it answers, which
// stands still unless a test or the sandbox says otherwise.

#include "emulator.h"
#include "platform/plugin_clock.h"

std::int64_t readPluginClockMicros() {
    return emu::readPluginClock();
}
