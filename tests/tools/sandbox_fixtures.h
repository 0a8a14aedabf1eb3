// Fixtures the sandbox's suites share: the virtual-key codes they expect, written by hand, a
// portal to walk to, and a person's key presses played frame by frame.
#pragma once

#include "sandbox/session.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sandbox_fixtures {

constexpr int leftControl = 0xA2;
constexpr int rightControl = 0xA3;
constexpr int keyT = 0x54;
constexpr int keyY = 0x59;
constexpr int vkDelete = 0x2E;
constexpr int vkF2 = 0x71;
constexpr int vkF5 = 0x74;
constexpr int frameLimit = 2000;

// One portal: "Creek" at (-5, 3, -1) and "Pond" at (5, -3, -1).
inline void writeCreekPortal() {
    support::writeFile("Portals/creek.ini",
                       support::portalFileBytes("-5.000000", "3.000000", "-1.000000", "5.000000",
                                                "-3.000000", "-1.000000", "Creek", "Pond"));
}

inline void expectAt(emu::Vec3 actual, emu::Vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// Each byte as a key a person presses, one frame after each.
inline void press(sandbox::Session& session, const std::string& keys) {
    for (char key : keys) {
        sandbox::handleKey(session, static_cast<unsigned char>(key));
        sandbox::runSessionFrame(session);
    }
}

// Frames until `done` holds; false when it never did within the limit.
inline bool runUntil(sandbox::Session& session, const std::function<bool()>& done) {
    for (int i = 0; i < frameLimit; ++i) {
        if (done()) {
            return true;
        }
        sandbox::runSessionFrame(session);
    }
    return done();
}

inline bool runUntilKeyboard(sandbox::Session& session) {
    return runUntil(session, [] { return sandbox::isKeyboardAwaitingText(); });
}

inline bool messageShown(const std::string& text) {
    const std::vector<std::string> texts = emu::objectiveTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace sandbox_fixtures
