// Fixtures of the sandbox's tests: the one portal most of them walk through, and a session
// started over the working folder with its first frame run.
#pragma once

#include "emulator.h"
#include "sandbox/script.h"
#include "sandbox/session.h"
#include "sandbox/transcript.h"
#include "sandbox/world.h"
#include "support/test_support.h"

namespace support {

// "Creek" at (-5, 3, -1) and "Pond" at (5, -3, -1).
const PortalFields creekPortal{{-5.0f, 3.0f, -1.0f}, {5.0f, -3.0f, -1.0f}, "Creek", "Pond"};

inline void writeCreekPortal() {
    writePortalFile("creek.ini", creekPortal);
}

// A sandbox session over the working folder, its world started and its first frame run.
inline sandbox::Session startedSession() {
    sandbox::Session session;
    session.world = sandbox::startWorld();
    sandbox::runSessionFrame(session);
    return session;
}

} // namespace support
