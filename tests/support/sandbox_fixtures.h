// Fixtures of the sandbox's tests: the one portal most of them walk through, a session
// started over the working folder with its first frame run, and a position compared exactly.
#pragma once

#include "emulator.h"
#include "sandbox/session.h"
#include "sandbox/world.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace support {

// "Creek" at (-5, 3, -1) and "Pond" at (5, -3, -1).
const PortalFields creekPortal{{-5.0f, 3.0f, -1.0f}, {5.0f, -3.0f, -1.0f}, "Creek", "Pond"};

inline void writeCreekPortal() {
    writePortalFile("creek.ini", creekPortal);
}

// A second portal from the creek's first end, whose far end is named as the creek's, so that
// texts where the two meet do not hang on the folder's order.
inline void writeFordPortal() {
    writePortalFile("ford.ini",
                    PortalFields{{-5.0f, 3.25f, -1.0f}, {20.0f, 0.0f, -1.0f}, "Ford", "Pond"});
}

// A sandbox session over the working folder, its world started and its first frame run.
inline sandbox::Session startedSession() {
    sandbox::Session session;
    session.world = sandbox::startWorld();
    sandbox::runSessionFrame(session);
    return session;
}

inline void expectAt(emu::Vec3 actual, emu::Vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

} // namespace support
