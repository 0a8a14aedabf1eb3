#include "emulator.h"
#include "host/entry.h"

#include <gtest/gtest.h>

TEST(Smoke, pluginStartsInEmulatedHost) {
    emu::resetHost();
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrames(3);
    EXPECT_TRUE(emu::host().prompt.registered);
    handleModuleEvent(emu::pluginModule(), processDetach);
}
