// The emulated game's menus as a menu of the plug-in's own meets them: the menus' controls on
// the pad and on the keys the game maps to them in keyboard frames, Escape opening the pause
// menu unless its control is kept from the game in its frame, rectangles drawn for a frame,
// the GPS's multi-point route, and the frontend sounds.

#include "host/native_call.h"
#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {
bool isJustPressedDisabled(std::uint64_t control) {
    return readBool(
        invokeNative(hashes::isDisabledControlJustPressed, 0, static_cast<std::uint32_t>(control)));
}
void disable(std::uint64_t control) {
    invokeNative(hashes::disableControlAction, 0, static_cast<std::uint32_t>(control), false);
}
bool isPauseMenuActive() {
    return readBool(invokeNative(hashes::isPauseMenuActive));
}
} // namespace

// Each menu control reads just pressed in the frame its key or button went down, and a key
// makes the keyboard the last input, a button the pad.
TEST(MenuControls, keysAndButtonsDriveTheMenusControls) {
    struct Row {
        const char* name;
        std::uint64_t control;
        int key;               // 0: none
        emu::PadButton button; // used when onPad
        bool onPad;
    };
    const Row rows[] = {
        {"up", controls::frontendUp, vk::up, emu::PadButton::up, true},
        {"down", controls::frontendDown, vk::down, emu::PadButton::down, true},
        {"left", controls::frontendLeft, vk::left, emu::PadButton::left, true},
        {"right", controls::frontendRight, vk::right, emu::PadButton::right, true},
        {"accept", controls::frontendAccept, vk::enter, emu::PadButton::a, true},
        {"cancel", controls::frontendCancel, vk::backspace, emu::PadButton::b, true},
        {"option", controls::gameMenuOption, vk::space, emu::PadButton::x, true},
        {"extra option", controls::gameMenuExtraOption, vk::f, emu::PadButton::y, true},
        {"pause alternate", controls::frontendPauseAlternate, vk::escape, emu::PadButton::rb,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        emu::tapKey(row.key);
        emu::runFrame();
        EXPECT_TRUE(isJustPressedDisabled(row.control)) << "by its key";
        emu::runFrame();
        EXPECT_FALSE(isJustPressedDisabled(row.control)) << "up again";
        if (row.onPad) {
            emu::tapPadButton(row.button);
            emu::runFrame();
            EXPECT_TRUE(isJustPressedDisabled(row.control)) << "by its button";
            EXPECT_FALSE(readBool(invokeNative(hashes::isUsingKeyboardAndMouse, 0)));
        }
    }
}

// Escape opens the pause menu in a frame its control was not disabled in, and not otherwise.
TEST(MenuControls, escapeOpensThePauseMenuUnlessKeptFromTheGame) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled each frame" : "not disabled");
        support::freshHost();
        emu::startScript([disabled] {
            for (;;) {
                if (disabled) {
                    disable(controls::frontendPauseAlternate);
                }
                scriptWait(0);
            }
        });
        emu::runFrame();
        EXPECT_FALSE(isPauseMenuActive());
        emu::tapKey(vk::escape);
        emu::runFrames(2);
        EXPECT_EQ(isPauseMenuActive(), !disabled);
        EXPECT_EQ(emu::host().pauseMenuActive, !disabled);
    }
}

// A rectangle is this frame's, with its centre, size and colour; the next frame starts empty.
TEST(MenuDrawing, rectanglesAreRecordedForTheirFrame) {
    support::freshHost();
    emu::runFrame();
    invokeNative(hashes::drawRect, 0.5f, 0.25f, 0.4f, 0.1f, 0, 0, 0, 128, false, false);
    ASSERT_EQ(emu::host().rects.size(), 1u);
    const emu::DrawnRect& rect = emu::host().rects[0];
    EXPECT_EQ(rect.x, 0.5f);
    EXPECT_EQ(rect.y, 0.25f);
    EXPECT_EQ(rect.width, 0.4f);
    EXPECT_EQ(rect.height, 0.1f);
    EXPECT_EQ(rect.colour, (std::array<std::int32_t, 4>{0, 0, 0, 128}));
    emu::runFrame();
    EXPECT_TRUE(emu::host().rects.empty());
}

// A route is started, given its points and shown; a clear leaves none, and a point or a render
// with no route started is a fault.
TEST(MenuGps, multiRouteKeepsItsPointsUntilCleared) {
    support::freshHost();
    emu::runFrame();
    invokeNative(hashes::startGpsMultiRoute, static_cast<std::uint32_t>(gameValues::colorYellow),
                 true, true);
    invokeNative(hashes::addPointToGpsMultiRoute, 1.0f, 2.0f, 3.0f, false);
    invokeNative(hashes::addPointToGpsMultiRoute, 4.0f, 5.0f, 6.0f, false);
    invokeNative(hashes::setGpsMultiRouteRender, true);
    const emu::GpsRoute& gps = emu::host().gps;
    EXPECT_TRUE(gps.started);
    EXPECT_TRUE(gps.rendered);
    EXPECT_EQ(gps.colour, gameValues::colorYellow);
    ASSERT_EQ(gps.points.size(), 2u);
    EXPECT_EQ(gps.points[1].z, 6.0f);
    invokeNative(hashes::clearGpsMultiRoute);
    EXPECT_FALSE(emu::host().gps.started);
    EXPECT_TRUE(emu::host().gps.points.empty());
    EXPECT_EQ(emu::host().gps.clears, 1);

    EXPECT_THROW(
        {
            invokeNative(hashes::addPointToGpsMultiRoute, 1.0f, 2.0f, 3.0f, false);
            emu::runFrame();
        },
        std::logic_error);
}

TEST(MenuSounds, frontendSoundsAreRecordedWithTheirSet) {
    support::freshHost();
    emu::runFrame();
    static const char name[] = "NAV_UP";
    static const char set[] = "HUD_SHOP_SOUNDSET";
    invokeNative(hashes::playSoundFrontend, name, set, true, false);
    ASSERT_EQ(emu::host().sounds.size(), 1u);
    EXPECT_EQ(emu::host().sounds[0].name, gameValues::soundNavUp);
    EXPECT_EQ(emu::host().sounds[0].soundSet, gameValues::hudShopSoundSet);
    EXPECT_EQ(emu::host().sounds[0].frame, emu::host().frame);
}
