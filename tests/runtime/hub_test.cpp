// Where the prompt leads, as the game sees it: the teleport prompt's text naming the far end,
// and where several portals meet (a hub) the "Next destination" prompt on the game's page
// control, the choice it cycles, and the teleport to the chosen end; titles of ends that
// nearly coincide drawn once or stacked; "[prompt] destination = off".

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>

using namespace scenario;

namespace {

// Three portals meet at (1000, 0, 0): the first ends of the town's and the mill's, and the
// second end of the fort's. Their far ends: Town, Mill, Fort.
const emu::Vec3 hub{1000.0f, 0.0f, 0.0f};
const emu::Vec3 town{1000.0f, 300.0f, 0.0f};
const emu::Vec3 mill{1300.0f, 0.0f, 0.0f};
const emu::Vec3 fort{700.0f, 0.0f, 0.0f};

support::PortalFields toTown() {
    return support::PortalFields{hub, town, "Crossing", "Town"};
}
support::PortalFields toMill() {
    return support::PortalFields{{1000.3f, 0.0f, 0.0f}, mill, "Crossing", "Mill"};
}
support::PortalFields fromFort() {
    return support::PortalFields{fort, {1000.0f, 0.3f, 0.0f}, "Fort", "Crossing"};
}
std::vector<support::PortalFields> threeAtTheCrossing() {
    return {toTown(), toMill(), fromFort()};
}

constexpr auto pageNext = static_cast<std::uint32_t>(gameValues::pageNextControlHash);

std::string teleportTo(const std::string& title) {
    return std::string(messages::teleportTo) + title;
}

// The "Next destination" prompt, once registered; null before.
const emu::PromptState* nextPrompt() {
    return emu::promptOnControl(pageNext);
}

bool nextShows() {
    const emu::PromptState* next = nextPrompt();
    return next != nullptr && next->enabled && next->visible;
}

// Q pressed; the next frame's tick sees the completion.
void chooseNext() {
    emu::pressControl(pageNext);
    emu::runFrame();
}

// Runs frames until the screen is clear and the player stands still after a teleport.
void finishArrival() {
    ASSERT_TRUE(emu::runUntil([] { return emu::isScreenClear(); }, 200));
    // The arrival's last frame: it looks whether the fade in took.
    emu::runFrame();
}

std::vector<std::uint64_t> promptTextCallsInFrame(std::uint64_t frame) {
    std::vector<std::uint64_t> prompts;
    for (const emu::NativeCallRecord& call : callsOfInFrame(hashes::setPromptText, frame)) {
        prompts.push_back(call.args[0]);
    }
    return prompts;
}

} // namespace

// ==== the text of each place ============================================================

TEST(Destinations, promptNamesWhereItLeadsAtEachPlace) {
    const std::string fortyOne = "Abcdefghijklmnopqrstuvwxyz0123456789Abcde"; // 41 characters
    // 41 characters of two bytes each: cut by characters, never inside one.
    std::string wide;
    for (int i = 0; i < 41; ++i) {
        wide += "\xC3\xA9"; // U+00E9
    }
    support::PortalFields unnamed = toTown();
    unnamed.title2 = "";
    support::PortalFields longName = toTown();
    longName.title2 = fortyOne;
    support::PortalFields fortyExactly = toTown();
    fortyExactly.title2 = fortyOne.substr(0, 40);
    support::PortalFields wideName = toTown();
    wideName.title2 = wide;
    support::PortalFields broken = toMill();
    broken.second.y = std::numeric_limits<float>::quiet_NaN();
    // Both ends within reach: the portal offers its second end, as the prompt always has.
    const support::PortalFields bothInReach{hub, {1001.0f, 0.0f, 0.0f}, "Near", "Beside"};

    struct Row {
        const char* label;
        std::vector<support::PortalFields> portals;
        bool destination; // [prompt] destination
        std::string text;
        bool hub;
    };
    const Row rows[] = {
        {"a single end", {toTown()}, true, teleportTo("Town"), false},
        {"a single end of the far end's side", {fromFort()}, true, teleportTo("Fort"), false},
        {"a far end without a title", {unnamed}, true, messages::teleport, false},
        {"a title of 41 characters",
         {longName},
         true,
         teleportTo(fortyOne.substr(0, 39) + messages::ellipsis),
         false},
        {"a title of 40 characters",
         {fortyExactly},
         true,
         teleportTo(fortyOne.substr(0, 40)),
         false},
        {"41 two-byte characters",
         {wideName},
         true,
         teleportTo(wide.substr(0, 78) + messages::ellipsis),
         false},
        {"a hub of two", {toTown(), toMill()}, true, teleportTo("Town (1/2)"), true},
        {"a hub of three", threeAtTheCrossing(), true, teleportTo("Town (1/3)"), true},
        {"a hub with both ends of one portal",
         {bothInReach, toMill()},
         true,
         teleportTo("Beside (1/2)"),
         true},
        {"a hub beside a record with a non-finite end",
         {broken, toTown(), fromFort()},
         true,
         teleportTo("Town (1/2)"),
         true},
        {"destination off at a single end", {toTown()}, false, messages::teleport, false},
        {"destination off at a hub", {toTown(), toMill()}, false, teleportTo("Town (1/2)"), true},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(row.portals);
        pluginState().settings.promptDestination = row.destination;
        standAt(hub);

        emu::runFrame();

        EXPECT_TRUE(promptShows());
        EXPECT_EQ(emu::host().prompt.label, row.text);
        EXPECT_EQ(nextShows(), row.hub);
        if (row.hub) {
            ASSERT_NE(nextPrompt(), nullptr);
            EXPECT_EQ(nextPrompt()->texts, std::vector<std::string>{messages::nextDestination});
        } else {
            EXPECT_EQ(nextPrompt(), nullptr);
        }
        support::stopPlugin();
    }
}

TEST(Destinations, destinationOffAtASingleEndCallsWhatTheGameAlwaysSaw) {
    // No text is set, on arrival or after: every frame is the one the game always saw.
    const std::vector<std::uint64_t> expected = hashesOfAFrameAtAnEnd();
    support::WorkingFolder folder;
    startWithRecords({toTown()});
    pluginState().settings.promptDestination = false;
    standAt(hub);
    const std::uint64_t prompt = emu::host().prompt.handle;

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        emu::runFrame();
        EXPECT_EQ(hashesInFrame(frameNow()), expected);
    }
    const auto asked = callsOfInFrame(hashes::isPromptCompleted, frameNow());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, (std::vector<std::uint64_t>{prompt, 0}));
    EXPECT_EQ(emu::host().prompt.texts, std::vector<std::string>{messages::teleport});
    EXPECT_TRUE(emu::host().laterPrompts.empty());
}

TEST(Destinations, standingStillSetsTheTextOnce) {
    struct Row {
        const char* label;
        std::vector<support::PortalFields> portals;
    };
    const Row rows[] = {{"a single end", {toTown()}}, {"a hub", threeAtTheCrossing()}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(row.portals);
        standAt(hub);

        emu::runFrames(100);

        const auto texts = emu::callsOf(hashes::setPromptText);
        const std::uint64_t prompt = emu::host().prompt.handle;
        std::size_t teleportTexts = 0;
        for (const emu::NativeCallRecord& call : texts) {
            teleportTexts += call.args[0] == prompt ? 1u : 0u;
        }
        EXPECT_EQ(teleportTexts, 1u);
        EXPECT_EQ(emu::host().prompt.texts.size(), 2u); // the registration's, then this one
        support::stopPlugin();
    }
}

TEST(Destinations, textIsSetAgainOnlyWhereTheDestinationChanges) {
    support::WorkingFolder folder;
    startWithRecords(
        {toTown(),
         support::PortalFields{{2000.0f, 0.0f, 0.0f}, {2000.0f, 300.0f, 0.0f}, "Farm", "Lake"}});
    const std::uint64_t prompt = emu::host().prompt.handle;
    standAt(hub);
    emu::runFrame();
    EXPECT_EQ(promptTextCallsInFrame(frameNow()), std::vector<std::uint64_t>{prompt});

    // Away from every end, then back: the prompt still names the town.
    standAt({1500.0f, 0.0f, 0.0f});
    emu::runFrames(3);
    standAt(hub);
    emu::runFrame();
    EXPECT_TRUE(promptTextCallsInFrame(frameNow()).empty());

    standAt({2000.0f, 0.0f, 0.0f});
    emu::runFrame();
    EXPECT_EQ(promptTextCallsInFrame(frameNow()), std::vector<std::uint64_t>{prompt});
    EXPECT_EQ(emu::host().prompt.label, teleportTo("Lake"));
}

// A title edited in its file and the folder reloaded while the player is away: the prompt
// names the new title when the player comes back. Every reload frees the list's titles and
// makes them anew, and the allocator hands the same storage out again (with glibc's, after
// four reloads the same buffer to the same end), so what was named is compared by its text.
TEST(Destinations, aTitleEditedAndReloadedWhileAwayIsNamedAnew) {
    for (const int reloads : {2, 4, 6, 8}) {
        SCOPED_TRACE(std::to_string(reloads) + " reloads");
        support::WorkingFolder folder;
        makePortalsFolder();
        support::writePortalFile("camp.ini", toTown());
        startClean();
        standAt(hub);
        emu::runFrame();
        ASSERT_EQ(emu::host().prompt.label, teleportTo("Town"));

        standAt({1500.0f, 0.0f, 0.0f});
        for (int i = 1; i <= reloads; ++i) {
            support::PortalFields edited = toTown();
            edited.title2 = "Tow" + std::to_string(i);
            support::writePortalFile("camp.ini", edited);
            chord(vk::f5);
        }
        standAt(hub);
        emu::runFrame();

        EXPECT_EQ(emu::host().prompt.label, teleportTo("Tow" + std::to_string(reloads)));
        support::stopPlugin();
    }
}

// ==== the hub's choice ==================================================================

TEST(Destinations, nextDestinationIsRegisteredOnlyAtTheFirstHub) {
    support::WorkingFolder folder;
    makePortalsFolder();
    support::startPlugin();
    // The start registered the teleport prompt alone.
    EXPECT_EQ(emu::callsOf(hashes::beginPrompt).size(), 1u);
    useRecords(threeAtTheCrossing());
    emu::clearRecords();
    standAt(hub);

    emu::runFrame();

    const auto begun = emu::callsOf(hashes::beginPrompt);
    ASSERT_EQ(begun.size(), 1u);
    ASSERT_NE(nextPrompt(), nullptr);
    const std::uint64_t next = nextPrompt()->handle;
    EXPECT_NE(next, emu::host().prompt.handle);
    // Registered as the teleport prompt is: begin, control, text, standard mode, end.
    const auto controls = emu::callsOf(hashes::setPromptControl);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].args,
              (std::vector<std::uint64_t>{next, gameValues::pageNextControlHash}));
    const auto modes = emu::callsOf(hashes::setPromptStandardMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].args, (std::vector<std::uint64_t>{next, 1}));
    EXPECT_EQ(emu::callsOf(hashes::endPrompt).size(), 1u);
    EXPECT_TRUE(nextPrompt()->registered);
    EXPECT_TRUE(nextPrompt()->standardMode);

    // Off the hub it goes off; back at it, it comes back without a second registration.
    standAt(town);
    emu::runFrame();
    EXPECT_FALSE(nextShows());
    EXPECT_TRUE(promptShows());
    standAt(hub);
    emu::runFrame();
    EXPECT_TRUE(nextShows());
    EXPECT_EQ(emu::callsOf(hashes::beginPrompt).size(), 1u);
}

TEST(Destinations, nextDestinationCyclesAndWraps) {
    support::WorkingFolder folder;
    startWithRecords(threeAtTheCrossing());
    standAt(hub);
    emu::runFrame();
    ASSERT_EQ(emu::host().prompt.label, teleportTo("Town (1/3)"));

    const char* expected[] = {"Mill (2/3)", "Fort (3/3)", "Town (1/3)", "Mill (2/3)"};
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        chooseNext();
        EXPECT_EQ(emu::host().prompt.label, teleportTo(text));
        EXPECT_TRUE(nextShows());
    }
    EXPECT_EQ(nextPrompt()->completionsReported, 4);
    // One frame more: the choice is kept, the text not set again.
    emu::runFrame();
    EXPECT_EQ(emu::host().prompt.label, teleportTo("Mill (2/3)"));
    EXPECT_TRUE(promptTextCallsInFrame(frameNow()).empty());
}

TEST(Destinations, comingBackToTheHubStartsAtTheFirstDestination) {
    support::WorkingFolder folder;
    startWithRecords(threeAtTheCrossing());
    standAt(hub);
    emu::runFrame();
    chooseNext();
    chooseNext();
    ASSERT_EQ(emu::host().prompt.label, teleportTo("Fort (3/3)"));

    standAt({1010.0f, 0.0f, 0.0f});
    emu::runFrames(2);
    EXPECT_FALSE(promptShows());
    EXPECT_FALSE(nextShows());
    // Q away from the hub does nothing.
    emu::pressControl(pageNext);
    emu::runFrame();
    standAt(hub);
    emu::runFrame();

    EXPECT_EQ(emu::host().prompt.label, teleportTo("Town (1/3)"));
    EXPECT_TRUE(nextShows());
}

TEST(Destinations, teleportGoesToTheChosenDestinationWithItsCompanions) {
    // Companions travel through the first two portals only: the town's and the mill's.
    struct Row {
        const char* label;
        int presses;
        emu::Vec3 destination;
        bool wagonComes;
        bool fade;
    };
    const Row rows[] = {
        {"first, in one frame", 0, town, true, false},
        {"second, in one frame", 1, mill, true, false},
        {"third, in one frame", 2, fort, false, false},
        {"wrapped to the first, in one frame", 3, town, true, false},
        {"second, behind the fade", 1, mill, true, true},
        {"third, behind the fade", 2, fort, false, true},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(threeAtTheCrossing());
        pluginState().settings.companionPortals = 2;
        pluginState().settings.arrivalFade = row.fade;
        standAt(hub);
        const emu::Handle wagon = emu::addVehicle({1005.0f, 0.0f, 0.0f});
        emu::setLastVehicle(wagon);
        emu::runFrame();
        for (int i = 0; i < row.presses; ++i) {
            chooseNext();
        }

        completePrompt();
        if (row.fade) {
            ASSERT_NO_FATAL_FAILURE(finishArrival());
            EXPECT_EQ(emu::host().loading.fadeOuts, 1);
        }

        EXPECT_EQ(where(player()), pointText(row.destination));
        const emu::Vec3 beside = offset(row.destination, 3.0f, 0.0f, 0.0f);
        EXPECT_EQ(where(wagon), row.wagonComes ? pointText(beside) : "1005,0,0");
        const auto moves = emu::callsOf(hashes::setEntityCoords);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().args, moveSlots(player(), row.destination));
        // At the far end the hub's prompt is gone and the prompt names the way back.
        emu::runFrame();
        EXPECT_FALSE(nextShows());
        EXPECT_EQ(emu::host().prompt.label, teleportTo("Crossing"));
        support::stopPlugin();
    }
}

TEST(Destinations, nextPromptIsOffThroughTheArrivalAndTheWizard) {
    support::WorkingFolder folder;
    startWithRecords(threeAtTheCrossing());
    standAt(hub);
    emu::runFrame();
    chooseNext();
    ASSERT_TRUE(nextShows());

    emu::pressPromptControl();
    emu::runFrame();
    // The arrival is under way: the frames wait inside the tick with both prompts off.
    emu::runFrames(5);
    EXPECT_FALSE(promptShows());
    EXPECT_FALSE(nextShows());
    ASSERT_NO_FATAL_FAILURE(finishArrival());
    EXPECT_EQ(where(player()), pointText(mill));

    standAt(hub);
    emu::runFrame();
    ASSERT_TRUE(nextShows());
    startWizard();
    EXPECT_FALSE(nextShows());
    EXPECT_FALSE(promptShows());
}

// ==== titles drawn near each other =====================================================

TEST(Destinations, titlesAtOnePlaceAreDrawnOnceOrStacked) {
    struct Row {
        const char* label;
        std::vector<support::PortalFields> portals;
        std::vector<std::string> texts;
    };
    support::PortalFields otherName = toMill();
    otherName.title = "Ferry";
    support::PortalFields apart = toMill();
    apart.first.x = 1000.5f; // 0.5 apart: not closer than 0.5
    const Row rows[] = {
        {"three equal titles", threeAtTheCrossing(), {"Crossing"}},
        {"two titles", {toTown(), otherName}, {"Crossing", "Ferry"}},
        {"three ends, two titles", {toTown(), otherName, fromFort()}, {"Crossing", "Ferry"}},
        {"equal titles 0.5 apart", {toTown(), apart}, {"Crossing", "Crossing"}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithRecords(row.portals);
        standAt(hub);

        emu::runFrame();

        EXPECT_EQ(textsNow(), row.texts);
        std::set<std::pair<float, float>> points;
        for (const emu::DrawnText& text : emu::host().texts) {
            EXPECT_TRUE(points.insert({text.x, text.y}).second)
                << "\"" << text.text << "\" drawn over another title";
        }
        support::stopPlugin();
    }
}

TEST(Destinations, stackedTitlesStandOneLineApart) {
    support::PortalFields otherName = toMill();
    otherName.title = "Ferry";
    support::WorkingFolder folder;
    startWithRecords({toTown(), otherName});
    standAt(hub);

    emu::runFrame();

    const auto& texts = emu::host().texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].x, texts[0].x);
    // One line of text at the scale the titles are drawn with, 0.342.
    EXPECT_NEAR(texts[1].y - texts[0].y, 0.029f, 0.003f);
    EXPECT_EQ(callsOfInFrame(hashes::worldToScreen, frameNow()).size(), 1u);
}
