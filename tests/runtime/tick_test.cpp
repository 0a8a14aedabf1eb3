// The per-frame portal tick as the game sees it: prompt switches, titles of nearby ends,
// markers, the teleport on completion, the creation keys, and the guards that keep the
// script alive.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <limits>

using namespace scenario;

namespace {

// One portal well away from the world origin (where "no entity" stands in the emulator).
support::PortalFields millPortal() {
    // The two ends are 100 apart in y, far past the 4.5 title radius, so a player standing at one
    // end is never near the other and never sees it titled.
    return support::PortalFields{{1000.0f, 20.0f, 5.0f}, {1000.0f, 120.0f, 5.0f}, "Mill", "Ridge"};
}

// Filters the frame's native calls down to the two prompt switches and the completion query,
// keeping their call order, so a test can compare the exact sequence the tick made.
std::vector<std::uint64_t> promptCallsInFrame(std::uint64_t frame) {
    std::vector<std::uint64_t> hashes;
    for (std::uint64_t hash : hashesInFrame(frame)) {
        if (hash == hashes::setPromptEnabled || hash == hashes::setPromptVisible ||
            hash == hashes::isPromptCompleted) {
            hashes.push_back(hash);
        }
    }
    return hashes;
}

// Counts the recorded key polls for one virtual key over the whole host record, not one frame, so
// the total covers every frame since the host was last reset or cleared.
int keyQueriesOf(int virtualKey) {
    int count = 0;
    for (const emu::KeyQuery& query : emu::host().keyQueries) {
        count += query.virtualKey == virtualKey ? 1 : 0;
    }
    return count;
}

} // namespace

// ==== an empty list =====================================================================

TEST(PortalTick, emptyListSwitchesThePromptOffAndDrawsNothing) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    // Read before the frame runs so the expected call log can name the handle that the switch-off
    // calls must carry.
    const std::uint64_t prompt = emu::host().prompt.handle;

    emu::runFrame();

    // The device of the last input is asked first: the keyboard, so no control is read.
    support::expectCallLog({
        {hashes::isUsingKeyboardAndMouse, {0}},
        {hashes::setPromptEnabled, {prompt, 0}},
        {hashes::setPromptVisible, {prompt, 0}},
    });
    // Exactly one key poll in the frame, and it is asynchronous; with no key held, nothing else is
    // asked.
    ASSERT_EQ(emu::host().keyQueries.size(), 1u);
    EXPECT_TRUE(emu::host().keyQueries[0].async);
    EXPECT_EQ(emu::host().keyQueries[0].virtualKey, 0xA2);
    // With no records there is nothing to project, title or mark, and the prompt stays hidden
    // without any objective message.
    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_TRUE(emu::host().markers.empty());
    EXPECT_FALSE(promptShows());
    EXPECT_TRUE(emu::objectiveTexts().empty());
}

TEST(PortalTick, emptyListStillStartsTheWizardOnLeftCtrlT) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();

    // Both keys are held before the frame, so the creation chord is seen in the first tick.
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::t);
    emu::runFrame();

    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
    // Y cancels the wizard, and the cancellation is posted as the frame's objective.
    emu::pressKey(vk::y);
    emu::runFrame();
    EXPECT_EQ(objectivesInFrame(frameNow()), std::vector<std::string>{messages::creationCancelled});
    // The tick goes on after the wizard in the same frame: the prompt is switched off last.
    const std::vector<std::uint64_t> hashes = hashesInFrame(frameNow());
    // Guards the two indexings from the end below.
    ASSERT_GE(hashes.size(), 2u);
    EXPECT_EQ(hashes[hashes.size() - 2], hashes::setPromptEnabled);
    EXPECT_EQ(hashes.back(), hashes::setPromptVisible);
}

// ==== titles, nearness and markers ======================================================

TEST(PortalTick, titleAndNearnessFollowTheRadiiInclusively) {
    // The end stands at (1000, 20, 5); the camera follows the player, 40 by 22.5 world units.
    struct Row {
        // Names the row in the trace, because each row restarts the plug-in.
        const char* label;
        emu::Vec3 fromEnd;
        bool titled;
        // Within 1.5 of the end in three dimensions: the prompt shows and both markers turn faint.
        bool near;
        // Expected screen position of the title. The camera is centred on the player, so an end
        // 1.5 west of the player lands at 0.5 - 1.5/40 = 0.4625.
        float textX;
        float textY;
    };
    // Worked rows. "1.625 north" puts the end south of the camera: y = 0.5 + 1.625/22.5 =
    // 0.5722222. "4.5 west" gives x = 0.5 + 4.5/40 = 0.6125. Vertical offsets leave the point
    // centred. Both radii include their edges: 1.5 below still counts as near, 4.5 above is still
    // titled, and 4.625 is past the title radius.
    const Row rows[] = {
        {"on the end", {0.0f, 0.0f, 0.0f}, true, true, 0.5f, 0.5f},
        {"1.5 east", {1.5f, 0.0f, 0.0f}, true, true, 0.4625f, 0.5f},
        {"1.5 below", {0.0f, 0.0f, -1.5f}, true, true, 0.5f, 0.5f},
        {"1.625 north", {0.0f, 1.625f, 0.0f}, true, false, 0.5f, 0.5722222f},
        {"4.5 west", {-4.5f, 0.0f, 0.0f}, true, false, 0.6125f, 0.5f},
        {"4.5 above", {0.0f, 0.0f, 4.5f}, true, false, 0.5f, 0.5f},
        {"4.625 east", {4.625f, 0.0f, 0.0f}, false, false, 0.0f, 0.0f},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts again from the single record, so nothing from the previous row's frame
        // carries over.
        startWithRecords({millPortal()});
        standAt(offset({1000.0f, 20.0f, 5.0f}, row.fromEnd.x, row.fromEnd.y, row.fromEnd.z));

        emu::runFrame();

        const auto projections = callsOfInFrame(hashes::worldToScreen, frameNow());
        if (row.titled) {
            ASSERT_EQ(projections.size(), 1u);
            // Projected from 1.0 above the stored end; the two out-addresses are the tick's.
            EXPECT_EQ(projections[0].args[0], emu::floatSlot(1000.0f));
            EXPECT_EQ(projections[0].args[1], emu::floatSlot(20.0f));
            EXPECT_EQ(projections[0].args[2], emu::floatSlot(6.0f));
            // The last two arguments are the addresses of the screen x and y the game writes into.
            // They must be nonzero and distinct.
            EXPECT_NE(projections[0].args[3], 0u);
            EXPECT_NE(projections[0].args[4], 0u);
            EXPECT_NE(projections[0].args[3], projections[0].args[4]);
            ASSERT_EQ(emu::host().texts.size(), 1u);
            const emu::DrawnText& text = emu::host().texts[0];
            EXPECT_EQ(text.text, "Mill");
            EXPECT_FLOAT_EQ(text.x, row.textX);
            EXPECT_FLOAT_EQ(text.y, row.textY);
            // Titles are drawn from the projected point itself, not centred on it, and with
            // styling.
            EXPECT_FALSE(text.centred);
            EXPECT_TRUE(text.styled);
        } else {
            EXPECT_TRUE(projections.empty());
            EXPECT_TRUE(emu::host().texts.empty());
        }
        // Marker alpha is 75 while the player is near this portal and 250 otherwise.
        const std::string alpha = row.near ? "@75" : "@250";
        EXPECT_EQ(markersNow(),
                  (std::vector<std::string>{"1000,20,5" + alpha, "1000,120,5" + alpha}));
        EXPECT_EQ(promptShows(), row.near);
    }
}

TEST(PortalTick, titleOffTheScreenIsStillDrawn) {
    support::WorkingFolder folder;
    startWithRecords({millPortal()});
    // The camera is fixed far from the player, so the end projects off screen. The player stands
    // 2.0 from it: inside the title radius, outside the near one.
    emu::host().camera.followPlayer = false;
    emu::host().camera.centre = emu::Vec3{-5000.0f, -5000.0f, 0.0f};
    standAt({1002.0f, 20.0f, 5.0f});

    emu::runFrame();

    // The game leaves the screen point unwritten; the label goes where the point starts.
    ASSERT_EQ(emu::host().texts.size(), 1u);
    EXPECT_EQ(emu::host().texts[0].text, "Mill");
    // An unwritten screen point keeps its starting zero, so the label is drawn at the screen
    // corner.
    EXPECT_EQ(emu::host().texts[0].x, 0.0f);
    EXPECT_EQ(emu::host().texts[0].y, 0.0f);
}

TEST(PortalTick, untitledEndIsProjectedButGetsNoLabel) {
    support::WorkingFolder folder;
    support::PortalFields portal = millPortal();
    // The untitled flag suppresses the label only; the projection, the faint markers and the
    // prompt behave as for a titled end.
    portal.untitled = true;
    startWithRecords({portal});
    standAt({1000.0f, 20.0f, 5.0f});

    emu::runFrame();

    EXPECT_EQ(callsOfInFrame(hashes::worldToScreen, frameNow()).size(), 1u);
    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@75", "1000,120,5@75"}));
    EXPECT_TRUE(promptShows());
}

TEST(PortalTick, markersShowBothEndsFaintOnlyForThePortalThePlayerIsAt) {
    support::WorkingFolder folder;
    // A far-off portal with fractional and negative coordinates, listed before the mill, fixes
    // both the marker order and the exact float slots.
    const support::PortalFields away{{2000.0f, -30.5f, 1.25f}, {2100.0f, 40.0f, -2.0f}, "A", "B"};
    startWithRecords({away, millPortal()});
    standAt({1000.0f, 121.0f, 5.0f}); // 1.0 from the mill's second end

    emu::runFrame();

    const auto& markers = emu::host().markers;
    ASSERT_EQ(markers.size(), 4u);
    const std::vector<std::vector<std::uint64_t>> expected = {
        markerSlots({2000.0f, -30.5f, 1.25f}, 250),
        markerSlots({2100.0f, 40.0f, -2.0f}, 250),
        markerSlots({1000.0f, 20.0f, 5.0f}, 75),
        markerSlots({1000.0f, 120.0f, 5.0f}, 75),
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("marker " + std::to_string(i));
        // Compares the raw argument slots of each marker call against the slots built for the same
        // point and alpha.
        EXPECT_EQ(std::vector<std::uint64_t>(markers[i].slots.begin(), markers[i].slots.end()),
                  expected[i]);
    }
    // Being 1.0 from the second end counts as being at the portal: both of the mill's ends go
    // faint, not just the one nearby.
    EXPECT_TRUE(promptShows());

    // At (1500, 0, 0) no end is within 1.5, so every marker returns to 250 and the prompt is
    // switched off.
    standAt({1500.0f, 0.0f, 0.0f});
    emu::runFrame();
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"2000,-30.5,1.25@250", "2100,40,-2@250",
                                                      "1000,20,5@250", "1000,120,5@250"}));
    EXPECT_FALSE(promptShows());
}

// ==== the prompt and the teleport =======================================================

namespace {
// Three portals: one far away, then two whose first ends both lie within 1.5 of (1000.25, 0, 0).
std::vector<support::PortalFields> crowdedPortals() {
    // Mill's and Creek's first ends are each 0.25 from (1000.25, 0, 0). Far is more than 900 away
    // and is neither titled nor near.
    return {
        support::PortalFields{{2000.0f, 0.0f, 0.0f}, {2000.0f, 100.0f, 0.0f}, "Far", "Farther"},
        support::PortalFields{{1000.0f, 0.0f, 0.0f}, {1000.0f, 300.0f, 0.0f}, "Mill", "Ridge"},
        support::PortalFields{{1000.5f, 0.0f, 0.0f}, {1000.0f, -300.0f, 0.0f}, "Creek", "Lookout"},
    };
}
} // namespace

TEST(PortalTick, playerAtTwoPortalsIsAtAHubWithOnePromptAskedOnce) {
    // Two portals here make a hub: the teleport prompt is switched on and asked once, at the
    // first, and the "Next destination" prompt comes (tests/runtime/hub_test.cpp has the rest).
    support::WorkingFolder folder;
    startWithRecords(crowdedPortals());
    standAt({1000.25f, 0.0f, 0.0f});
    const std::uint64_t prompt = emu::host().prompt.handle;

    emu::runFrame();

    // The "Next destination" prompt is registered during this frame, as the one later prompt.
    ASSERT_EQ(emu::host().laterPrompts.size(), 1u);
    const std::uint64_t next = emu::host().laterPrompts[0].handle;
    const std::vector<std::uint64_t> switches = promptCallsInFrame(frameNow());
    // Two rounds of the same shape: two enable-and-visible pairs, then one completion query. The
    // first round serves the teleport prompt, the second the next-destination prompt.
    EXPECT_EQ(switches,
              (std::vector<std::uint64_t>{hashes::setPromptEnabled, hashes::setPromptVisible,
                                          hashes::setPromptEnabled, hashes::setPromptVisible,
                                          hashes::isPromptCompleted, hashes::setPromptEnabled,
                                          hashes::setPromptVisible, hashes::setPromptEnabled,
                                          hashes::setPromptVisible, hashes::isPromptCompleted}));
    const auto asked = callsOfInFrame(hashes::isPromptCompleted, frameNow());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].args, (std::vector<std::uint64_t>{prompt, 0}));
    EXPECT_EQ(asked[1].args, (std::vector<std::uint64_t>{next, 0}));
    const auto switchesOn = callsOfInFrame(hashes::setPromptEnabled, frameNow());
    ASSERT_EQ(switchesOn.size(), 4u);
    // The second switch-on of each round turns on that round's prompt. The calls before them are
    // only checked by hash.
    EXPECT_EQ(switchesOn[1].args, (std::vector<std::uint64_t>{prompt, 1}));
    EXPECT_EQ(switchesOn[3].args, (std::vector<std::uint64_t>{next, 1}));
    // The label names the other end of the first portal found here, Mill's second end "Ridge", as
    // choice 1 of 2.
    EXPECT_EQ(emu::host().prompt.label, std::string(messages::teleportTo) + "Ridge (1/2)");
    // Both nearby first ends are titled, in list order. Far's first end is beyond 4.5 and gets no
    // title.
    EXPECT_EQ(textsNow(), (std::vector<std::string>{"Mill", "Creek"}));
    EXPECT_EQ(markersNow(),
              (std::vector<std::string>{"2000,0,0@250", "2000,100,0@250", "1000,0,0@75",
                                        "1000,300,0@75", "1000.5,0,0@75", "1000,-300,0@75"}));
    // Showing the hub prompts moves nobody.
    EXPECT_TRUE(emu::callsOf(hashes::setEntityCoords).empty());
}

TEST(PortalTick, firstPortalInListOrderTeleportsAndEndsTheFrame) {
    support::WorkingFolder folder;
    startWithRecords(crowdedPortals());
    // Makes the teleport happen in the frame of completion, with no fade.
    teleportInOneFrame();
    standAt({1000.25f, 0.0f, 0.0f});
    emu::runFrame();

    completePrompt();

    EXPECT_EQ(where(player()), "1000,300,0");
    // Once a portal's prompt completes, the tick asks no further prompt in that frame.
    EXPECT_EQ(callsOfInFrame(hashes::isPromptCompleted, frameNow()).size(), 1u);
    // Records after the one used get neither labels nor markers in this frame.
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Mill"});
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"2000,0,0@250", "2000,100,0@250",
                                                      "1000,0,0@75", "1000,300,0@75"}));
    const auto moves = emu::callsOf(hashes::setEntityCoords);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args, moveSlots(player(), {1000.0f, 300.0f, 0.0f}));
    // The move is the frame's last native call.
    EXPECT_EQ(hashesInFrame(frameNow()).back(), hashes::setEntityCoords);
}

// When the player is at both ends, the second end is always the destination, whichever end is
// nearer. At the first end only, the destination is the second end; at the second end only, it is
// the first.
TEST(PortalTick, completionGoesToTheOtherEndAndToSecondWhenAtBoth) {
    // First end at x 1000, second at x 1002: between them the player is within 1.5 of both.
    struct Row {
        const char* label;
        float playerX;
        const char* destination;
    };
    const Row rows[] = {
        {"at first only", 999.0f, "1002,0,0"},
        {"midway, at both", 1001.0f, "1002,0,0"},
        {"nearer first, at both", 1000.75f, "1002,0,0"},
        {"nearer second, at both", 1001.25f, "1002,0,0"},
        {"at second only, exactly 1.5", 1003.5f, "1000,0,0"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(
            {support::PortalFields{{1000.0f, 0.0f, 0.0f}, {1002.0f, 0.0f, 0.0f}, "W", "E"}});
        teleportInOneFrame();
        standAt({row.playerX, 0.0f, 0.0f});
        emu::runFrame();
        ASSERT_TRUE(promptShows());

        completePrompt();

        EXPECT_EQ(where(player()), row.destination);
        // One teleport per completion, never a bounce back from the arrival end.
        EXPECT_EQ(emu::host().teleports, 1u);
    }
}

TEST(PortalTick, frameAfterATeleportShowsThePromptAndMovesNobody) {
    support::WorkingFolder folder;
    startWithRecords({millPortal()});
    teleportInOneFrame();
    standAt({1000.0f, 20.0f, 5.0f});
    emu::runFrame();
    completePrompt();
    ASSERT_EQ(where(player()), "1000,120,5");

    emu::runFrame();

    // Arriving at the second end keeps the player near the same portal, so its markers stay faint.
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@75", "1000,120,5@75"}));
    EXPECT_TRUE(promptShows());
    // Only the arrival end is within 4.5, so only its title "Ridge" is drawn.
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Ridge"});
    // Thirty frames at the arrival end move nobody; only a new completion travels.
    emu::runFrames(30);
    EXPECT_EQ(where(player()), "1000,120,5");
    EXPECT_EQ(emu::host().teleports, 1u);

    completePrompt();
    // The next completion, now at the second end only, goes back to the first end.
    EXPECT_EQ(where(player()), "1000,20,5");
    EXPECT_EQ(emu::host().teleports, 2u);
}

TEST(PortalTick, walkingAwayDropsThePromptWithoutATeleport) {
    support::WorkingFolder folder;
    startWithRecords({millPortal()});
    standAt({1000.0f, 20.0f, 5.0f});
    emu::runFrame();
    // The prompt control goes down while the prompt is shown, and the player then steps 5.0 away,
    // past the 1.5 radius.
    emu::pressPromptControl();
    standAt({1000.0f, 25.0f, 5.0f});

    emu::runFrames(3);

    EXPECT_FALSE(promptShows());
    EXPECT_EQ(where(player()), "1000,25,5");
    // The prompt is dropped without completing, and no move is ever made.
    EXPECT_TRUE(emu::callsOf(hashes::setEntityCoords).empty());
}

// ==== records with a non-finite coordinate ==============================================

TEST(PortalTick, nonFiniteEndIsNotDrawnAndItsPortalIsNeverNear) {
    // A hand-edited file: one value that reads as a non-finite number, the rest finite. The
    // player stands on the finite end.
    struct Row {
        const char* label;
        std::size_t key; // 0-2: x, y, z of the first end; 3-5: of the second
        const char* value;
    };
    const Row rows[] = {
        {"x=nan", 0, "nan"},
        {"y=inf", 1, "inf"},
        {"z=1e999", 2, "1e999"},
        {"x2=-inf", 3, "-inf"},
        {"y2=-1e999", 4, "-1e999"},
        {"z2=NAN", 5, "NAN"},
        {"x2=infinity", 3, "infinity"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The finite defaults: first end (1000, 0, 0), second end (1000, 300, 0). Each row swaps
        // one of the six for the row's text.
        std::string values[6] = {"1000", "0", "0", "1000", "300", "0"};
        values[row.key] = row.value;
        // Clears the folder so the start-up load sees only this row's file.
        std::filesystem::remove_all("Portals");
        support::writeFile("Portals/edited.ini",
                           support::portalFileBytes(values[0], values[1], values[2], values[3],
                                                    values[4], values[5], "Mill", "Ridge"));
        startClean();
        // The record still loads; it stays in the list rather than being dropped.
        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        const bool firstIsBad = row.key < 3;
        const emu::Vec3 finiteEnd =
            firstIsBad ? emu::Vec3{1000.0f, 300.0f, 0.0f} : emu::Vec3{1000.0f, 0.0f, 0.0f};
        standAt(finiteEnd);

        emu::runFrame();

        // Only the finite end gets a marker, and it is at 250 even with the player standing on it,
        // because a portal with a non-finite end is never near.
        EXPECT_EQ(markersNow(), std::vector<std::string>{pointText(finiteEnd) + "@250"});
        // The finite end is still titled, with its own title.
        EXPECT_EQ(textsNow(), std::vector<std::string>{firstIsBad ? "Ridge" : "Mill"});
        EXPECT_FALSE(promptShows());
        // With the portal never near, its prompt is never asked about.
        EXPECT_TRUE(emu::callsOf(hashes::isPromptCompleted).empty());
        // Pressing the prompt control over two frames still moves nobody.
        emu::pressPromptControl();
        emu::runFrames(2);
        EXPECT_EQ(where(player()), pointText(finiteEnd));
        EXPECT_TRUE(emu::callsOf(hashes::setEntityCoords).empty());
    }
}

TEST(PortalTick, nonFiniteRecordKeepsItsListPosition) {
    // Eight records; the fourth has an infinite end. The eighth stays at list position 7, so
    // its teleport brings no companions, while the seventh's still does.
    std::vector<support::PortalFields> portals;
    for (int i = 0; i < 8; ++i) {
        // The records are 100 apart in x, so each record's first end sits alone. Each second end
        // is 500 north of its first.
        const float x = 1000.0f + 100.0f * static_cast<float>(i);
        portals.push_back(support::PortalFields{{x, 0.0f, 0.0f}, {x, 500.0f, 0.0f}, "F", "S"});
    }
    // The fourth record (list position 3) gets an infinite second end.
    portals[3].second.x = std::numeric_limits<float>::infinity();
    support::WorkingFolder folder;
    startWithRecords(portals);
    teleportInOneFrame();
    standAt({1700.0f, 0.0f, 0.0f});
    // The last vehicle waits 10 east of the eighth record's first end, within reach of a companion
    // move.
    const emu::Handle wagon = emu::addVehicle({1710.0f, 0.0f, 0.0f});
    emu::setLastVehicle(wagon);

    emu::runFrame();

    const std::vector<std::string> markers = markersNow();
    // Eight records give 16 markers, less the one non-finite end: 15.
    ASSERT_EQ(markers.size(), 15u);
    // Index 6 is the fourth record's finite first end, and index 7 is already the fifth record's,
    // so every later marker shifts down by one.
    EXPECT_EQ(markers[6], "1300,0,0@250"); // the fourth record's finite end only
    EXPECT_EQ(markers[7], "1400,0,0@250");
    // The last two markers belong to the eighth record, faint because the player stands at its
    // first end.
    EXPECT_EQ(markers[13], "1700,0,0@75");
    EXPECT_EQ(markers[14], "1700,500,0@75");
    completePrompt();
    EXPECT_EQ(where(player()), "1700,500,0");
    // The wagon stays put, which shows the eighth record is still counted at position 7.
    EXPECT_EQ(where(wagon), "1710,0,0");

    // The seventh record, position 6: its teleport takes the wagon along.
    standAt({1600.0f, 0.0f, 0.0f});
    // The wagon is put back 10 east of the player at the seventh record.
    emu::placeEntity(wagon, {1610.0f, 0.0f, 0.0f});
    emu::runFrame();
    completePrompt();
    EXPECT_EQ(where(player()), "1600,500,0");
    // The wagon is brought along and placed 3.0 east of the arrival point.
    EXPECT_EQ(where(wagon), "1603,500,0");

    // At the fourth record's finite end: no prompt.
    standAt({1300.0f, 0.0f, 0.0f});
    emu::runFrame();
    // The record with a non-finite end is never near, even at its finite end.
    EXPECT_FALSE(promptShows());
}

// ==== the creation keys =================================================================

TEST(CreationKeys, tHeldBeforeLeftCtrlStartsTheWizardWhenCtrlGoesDown) {
    support::WorkingFolder folder;
    startWithRecords({});
    emu::pressKey(vk::t);
    emu::runFrames(3);
    // T is not even asked about while left CTRL is up.
    EXPECT_EQ(keyQueriesOf(vk::t), 0);
    EXPECT_TRUE(emu::host().texts.empty());

    // The held T is first seen once CTRL is down, and counts as a fresh press.
    emu::pressKey(vk::leftControl);
    emu::runFrame();

    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
}

TEST(CreationKeys, tTappedWhileCtrlIsUpIsNeverSeen) {
    support::WorkingFolder folder;
    startWithRecords({});
    // A press and release inside the CTRL-up frames, which poll only CTRL.
    emu::tapKey(vk::t);
    emu::runFrames(2);
    emu::pressKey(vk::leftControl);
    emu::runFrames(3);
    // Three frames with CTRL held and T up start nothing.
    EXPECT_TRUE(emu::host().texts.empty());

    // Its latch was never set: the first press with CTRL held starts the wizard.
    emu::pressKey(vk::t);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
}

TEST(CreationKeys, rightCtrlIsNoCreationKey) {
    support::WorkingFolder folder;
    startWithRecords({});
    emu::pressKey(vk::rightControl);
    emu::pressKey(vk::t);

    emu::runFrames(3);

    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_EQ(keyQueriesOf(vk::t), 0);
    EXPECT_EQ(keyQueriesOf(vk::rightControl), 0);
    // Left CTRL is polled once per frame, and nothing else is asked while it is up.
    EXPECT_EQ(keyQueriesOf(vk::leftControl), 3);
}

TEST(CreationKeys, tStaysLatchedAfterTheWizardEnds) {
    struct Row {
        const char* label;
        bool saves; // else the first title is left empty
    };
    const Row rows[] = {{"after a save", true}, {"after an empty title", false}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts with an empty portals folder, so the saved portal and the earlier rows
        // leave nothing behind.
        startInEmptyPortalsFolder();
        if (row.saves) {
            ASSERT_NO_FATAL_FAILURE(
                runWizardToSave(WizardRun{{10.0f, 0.0f, 1.0f}, {20.0f, 0.0f, 1.0f}}));
        } else {
            // An empty first title makes the wizard end with its invalid-input message.
            emu::queueTypedText("");
            startWizard();
            pressSpotKey();
            ASSERT_TRUE(runUntilMessage(messages::invalidInput));
        }
        standAt({500.0f, 500.0f, 0.0f}); // away from every title
        emu::runFrames(2);
        // Clears the records so the text checks below see only what the key presses cause.
        emu::clearRecords();

        // T together with left CTRL: still latched from the wizard's last capture.
        emu::pressKey(vk::leftControl);
        emu::pressKey(vk::t);
        emu::runFrames(3);
        EXPECT_TRUE(emu::host().texts.empty());
        // Both keys come up in the same frame. CTRL is up, so T is not polled and its latch is not
        // cleared here.
        emu::releaseKey(vk::leftControl);
        emu::releaseKey(vk::t);
        emu::runFrame();

        // T before left CTRL: the same.
        emu::pressKey(vk::t);
        emu::runFrame();
        emu::pressKey(vk::leftControl);
        emu::runFrames(3);
        EXPECT_TRUE(emu::host().texts.empty());

        // CTRL held while T comes up clears the latch; the next T press starts the wizard.
        emu::releaseKey(vk::t);
        emu::runFrame();
        EXPECT_TRUE(emu::host().texts.empty());
        emu::pressKey(vk::t);
        emu::runFrame();
        EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
        // Cancels the wizard with Y and releases every key, so the next row starts with no key
        // down.
        emu::pressKey(vk::y);
        emu::runFrame();
        emu::releaseKey(vk::y);
        emu::releaseKey(vk::t);
        emu::releaseKey(vk::leftControl);
    }
}

// ==== guards ============================================================================

TEST(PortalTick, tickThatThrowsCostsOnlyItsFrame) {
    support::WorkingFolder folder;
    startWithRecords({millPortal()});
    standAt({1003.0f, 20.0f, 5.0f}); // within 4.5: the title is projected
    // Every world-to-screen call throws from now on, so each tick fails where it projects the
    // title.
    emu::host().throwingNative = hashes::worldToScreen;

    emu::runFrames(3);

    // The throw is contained inside the frame: no fault is recorded and the script keeps running.
    EXPECT_TRUE(emu::host().fault.empty());
    EXPECT_TRUE(emu::isScriptRunning());
    // Markers come after the projection in the tick, so no frame gets that far.
    EXPECT_TRUE(emu::host().markers.empty());
    // The failed frame still ends by switching the prompt off.
    EXPECT_EQ(promptCallsInFrame(frameNow()),
              (std::vector<std::uint64_t>{hashes::setPromptEnabled, hashes::setPromptVisible}));

    emu::host().throwingNative = 0;
    // With the native restored, the next frame draws the title and both markers, at 250 because
    // 3.0 is outside the near radius.
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Mill"});
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@250", "1000,120,5@250"}));
}

TEST(PortalTick, wizardThatThrowsCostsOnlyItsFrame) {
    support::WorkingFolder folder;
    makePortalsFolder();
    support::writePortalFile("mill.ini", millPortal());
    startClean();
    emu::host().throwingNative = hashes::openKeyboard;
    emu::queueTypedText("Camp");
    startWizard();
    pressSpotKey();
    emu::runFrames(pauseFrames); // the keyboard would open in the last of these

    // The throwing frame loses the rest of its tick, markers included.
    EXPECT_TRUE(emu::host().markers.empty());
    emu::runFrame();
    EXPECT_TRUE(emu::host().fault.empty());
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@250", "1000,120,5@250"}));
    // The first-title message is the only objective posted; nothing follows the failed keyboard.
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::firstTitle});

    // The next CTRL+T starts a fresh run.
    emu::host().throwingNative = 0;
    startWizard();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
}

TEST(PortalTick, failureOutOfTheRuntimeStopsTheScriptQuietly) {
    support::WorkingFolder folder;
    makePortalsFolder();
    emu::resetHost();
    resetPluginState();
    // The prompt registration at start-up throws once the script is attached.
    emu::host().throwingNative = hashes::beginPrompt;
    handleModuleEvent(emu::pluginModule(), processAttach);

    // The failure does not leave the runtime; the script is stopped instead.
    EXPECT_NO_THROW(emu::runFrame());

    EXPECT_TRUE(emu::host().fault.empty());
    EXPECT_TRUE(emu::isScriptFinished());
}

TEST(PortalTick, failedStartUpLoadStillRegistersThePrompt) {
    // No portals folder, and posting the missing-folder message fails.
    support::WorkingFolder folder;
    emu::resetHost();
    resetPluginState();
    // Posting an objective throws, so posting the missing-folder message fails during the start-up
    // load.
    emu::host().throwingNative = hashes::setObjectiveText;
    handleModuleEvent(emu::pluginModule(), processAttach);

    emu::runFrames(2);

    EXPECT_TRUE(emu::host().fault.empty());
    EXPECT_TRUE(emu::isScriptRunning());
    // The load failing does not stop the prompt from being registered; the script keeps running
    // with an empty list.
    EXPECT_TRUE(emu::host().prompt.registered);
    EXPECT_EQ(portalCount(pluginState().portals), 0u);
}
