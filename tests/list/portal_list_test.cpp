// The portal list as the player meets it: opened and closed with its chord (left CTRL + K, RB
// + A), its pages of rows in the order they were measured in when it opened, its controls read
// by the game's menu controls in keyboard and pad frames alike and kept from the game in every
// open frame, the GPS route and its clearing, favourites written in one step, travel from the
// list, its sounds, and the guards that keep it shut.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace scenario;
using emu::PadButton;

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr emu::Vec3 origin{0.0f, 0.0f, 0.0f};
// Every second end stands 100 km north: the first end is the nearer.
constexpr float farNorth = 100000.0f;

const char* const footerKeys = messages::listFooterKeys;
const char* const footerKeysTravel = messages::listFooterKeysTravel;
const char* const footerPad = messages::listFooterPad;
const char* const footerPadTravel = messages::listFooterPadTravel;

// The list's controls in every open frame, as the game's hashes.
const std::uint64_t listControls[] = {
    controls::frontendCancel, controls::frontendPauseAlternate, controls::frontendAccept,
    controls::gameMenuOption, controls::gameMenuExtraOption,    controls::frontendUp,
    controls::frontendDown,   controls::frontendLeft,           controls::frontendRight,
};

// Record i of `count`: titles "A<i>" and "B<i>", its first end `distance(i)` east of the
// origin, its second 100 km north; file "p<i>.ini".
PortalRecord laidRecord(std::size_t i, float distance) {
    PortalRecord record;
    record.first.position = WorldPosition{distance, 0.0f, 0.0f};
    record.second.position = WorldPosition{0.0f, farNorth, 0.0f};
    record.first.title = keepTitle("A" + std::to_string(i));
    record.second.title = keepTitle("B" + std::to_string(i));
    return record;
}

void layRecords(std::size_t count, const std::function<float(std::size_t)>& distance,
                const std::set<std::size_t>& favourites = {}) {
    clearPortals(pluginState().portals);
    for (std::size_t i = 0; i < count; ++i) {
        PortalRecord record = laidRecord(i, distance(i));
        record.favourite = favourites.count(i) != 0;
        appendPortal(pluginState().portals, record, "p" + std::to_string(i) + ".ini");
    }
}

void openWithKeys() {
    chord(vk::k);
}

// The key down for a frame, which the list reads, and up in the next, so that the same key may
// be pressed again.
void press(int key) {
    emu::pressKey(key);
    emu::runFrame();
    emu::releaseKey(key);
    emu::runFrame();
}

void pressButton(PadButton button) {
    emu::pressPadButton(button);
    emu::runFrame();
    emu::releasePadButton(button);
    emu::runFrame();
}

bool listShows() {
    return !emu::host().rects.empty();
}

std::string headerNow() {
    return emu::host().texts.empty() ? std::string() : emu::host().texts.front().text;
}

// This frame's list texts between the header and the footer.
std::vector<std::string> rowsNow() {
    std::vector<std::string> texts = textsNow();
    if (texts.size() < 2) {
        return {};
    }
    return std::vector<std::string>(texts.begin() + 1, texts.end() - 1);
}

std::vector<std::string> soundsPlayed() {
    std::vector<std::string> names;
    for (const emu::PlayedSound& sound : emu::host().sounds) {
        EXPECT_EQ(sound.soundSet, gameValues::hudShopSoundSet);
        names.push_back(sound.name);
    }
    return names;
}

// How many of the list's controls were kept from the game in the frame (the pad's chord keeps
// accept from it too, in the frames RB is held).
std::size_t listDisablesInFrame(std::uint64_t frame) {
    std::set<std::uint64_t> disabled;
    for (const emu::NativeCallRecord& call : callsOfInFrame(hashes::disableControlAction, frame)) {
        for (std::uint64_t control : listControls) {
            if (call.args[1] == control) {
                disabled.insert(control);
            }
        }
    }
    return disabled.size();
}

void startAtOrigin() {
    std::filesystem::remove_all("Portals");
    makePortalsFolder();
    startClean();
    standAt(origin);
}

} // namespace

// ==== pages, rows and order ===============================================================

TEST(PortalListRows, eachFolderShowsItsPagesInOrder) {
    struct Row {
        const char* name;
        std::size_t count;
        std::function<float(std::size_t)> distance;
        std::set<std::size_t> favourites;
        std::vector<std::string> firstPage; // rows; empty: not checked
        std::vector<int> keys;              // pressed after opening, in order
        std::string header;                 // after the keys
        std::string lastRowShown;           // after the keys; empty: not checked
    };
    const auto down100 = [](std::size_t count) {
        return [count](std::size_t i) { return 100.0f * static_cast<float>(count - i); };
    };
    const Row rows[] = {
        {"one",
         1,
         [](std::size_t) { return 350.4f; },
         {},
         {"A0 - B0   350 m"},
         {},
         "Portals 1 of 1",
         ""},
        {"eight, a page turned stays on the one page",
         8,
         down100(8),
         {},
         {"A7 - B7   100 m", "A6 - B6   200 m", "A5 - B5   300 m", "A4 - B4   400 m",
          "A3 - B3   500 m", "A2 - B2   600 m", "A1 - B1   700 m", "A0 - B0   800 m"},
         {vk::right},
         "Portals 1-8 of 8",
         "A0 - B0   800 m"},
        {"nine, with a favourite; up from the first wraps to the last",
         9,
         down100(9),
         {3},
         {"* A3 - B3   600 m", "A8 - B8   100 m", "A7 - B7   200 m", "A6 - B6   300 m",
          "A5 - B5   400 m", "A4 - B4   500 m", "A2 - B2   700 m", "A1 - B1   800 m"},
         {vk::up},
         "Portals 9 of 9",
         "A0 - B0   900 m"},
        {"nine: down from the last wraps to the first",
         9,
         down100(9),
         {},
         {},
         {vk::up, vk::down},
         "Portals 1-8 of 9",
         "A1 - B1   800 m"},
        {"twenty-three, two pages on",
         23,
         down100(23),
         {20},
         {"* A20 - B20   300 m", "A22 - B22   100 m", "A21 - B21   200 m", "A19 - B19   400 m",
          "A18 - B18   500 m", "A17 - B17   600 m", "A16 - B16   700 m", "A15 - B15   800 m"},
         {vk::right, vk::right},
         "Portals 17-23 of 23",
         "A0 - B0   2.3 km"},
        {"twenty-three: a page back from the first is the last",
         23,
         down100(23),
         {},
         {},
         {vk::left},
         "Portals 17-23 of 23",
         "A0 - B0   2.3 km"},
        {"a thousand: up from the first is the last page",
         1000,
         [](std::size_t i) { return 5.0f * static_cast<float>(i) + 5.0f; },
         {999},
         {"* A999 - B999   5.0 km", "A0 - B0   5 m", "A1 - B1   10 m", "A2 - B2   15 m",
          "A3 - B3   20 m", "A4 - B4   25 m", "A5 - B5   30 m", "A6 - B6   35 m"},
         {vk::up},
         "Portals 993-1000 of 1000",
         "A998 - B998   5.0 km"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtOrigin();
        layRecords(row.count, row.distance, row.favourites);
        openWithKeys();
        ASSERT_TRUE(listShows());
        if (!row.firstPage.empty()) {
            EXPECT_EQ(rowsNow(), row.firstPage);
        }
        EXPECT_EQ(textsNow().back(), footerKeys);
        for (int key : row.keys) {
            press(key);
        }
        EXPECT_EQ(headerNow(), row.header);
        if (!row.lastRowShown.empty()) {
            EXPECT_EQ(rowsNow().back(), row.lastRowShown);
        }
        support::stopPlugin();
    }
}

// A portal with an end that is not a number is measured by its other end; one with neither
// comes last, with no distance. No portal at all: the hint's text in the one row.
TEST(PortalListRows, endsThatAreNotNumbersAndNoPortals) {
    support::WorkingFolder folder;
    startAtOrigin();
    openWithKeys();
    EXPECT_EQ(textsNow(), (std::vector<std::string>{messages::listEmptyHeader, messages::noPortals,
                                                    footerKeys}));
    EXPECT_EQ(emu::host().rects.size(), 1u) << "the panel, no highlight";
    press(vk::down);
    press(vk::enter);
    EXPECT_TRUE(emu::host().sounds.empty());
    EXPECT_EQ(emu::host().gps.starts, 0);
    support::stopPlugin();

    startAtOrigin();
    layRecords(3, [](std::size_t i) { return i == 2 ? 50.0f : 10.0f; });
    PortalList& list = pluginState().portals;
    list.records[0].first.position = WorldPosition{notANumber, 0.0f, 0.0f};
    list.records[0].second.position = WorldPosition{0.0f, notANumber, 0.0f};
    list.records[1].first.position = WorldPosition{notANumber, 0.0f, 0.0f};
    list.records[1].second.position = WorldPosition{0.0f, 700.0f, 0.0f};
    openWithKeys();
    EXPECT_EQ(rowsNow(),
              (std::vector<std::string>{"A2 - B2   50 m", "A1 - B1   700 m", "A0 - B0"}));
    press(vk::up);
    press(vk::enter);
    EXPECT_EQ(emu::objectiveTexts().back(), messages::with("A0 - B0", messages::noEndToGoTo));
    EXPECT_TRUE(listShows()) << "still open";
    support::stopPlugin();
}

TEST(PortalListRows, distancesInMetresThenKilometres) {
    struct Row {
        float metres;
        const char* text;
    };
    const Row rows[] = {{6.0f, "6 m"},        {350.4f, "350 m"},   {999.4f, "999 m"},
                        {999.5f, "1.0 km"},   {1000.0f, "1.0 km"}, {1234.0f, "1.2 km"},
                        {15049.0f, "15.0 km"}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        startAtOrigin();
        layRecords(1, [&row](std::size_t) { return row.metres; });
        openWithKeys();
        EXPECT_EQ(rowsNow(), std::vector<std::string>{std::string("A0 - B0   ") + row.text});
        support::stopPlugin();
    }
}

// The order is the one measured at the open: walking does not change it; the panel and the
// highlight stand behind the text, the highlight on the selected row.
TEST(PortalListRows, orderStaysWhileThePlayerWalksAndTheHighlightFollows) {
    support::WorkingFolder folder;
    startAtOrigin();
    layRecords(3, [](std::size_t i) { return 100.0f * static_cast<float>(i + 1); });
    openWithKeys();
    const std::vector<std::string> before = rowsNow();
    standAt(emu::Vec3{0.0f, 300.0f, 0.0f});
    press(vk::down);
    EXPECT_EQ(rowsNow(), before);
    ASSERT_EQ(emu::host().rects.size(), 2u);
    const emu::DrawnRect& panel = emu::host().rects[0];
    const emu::DrawnRect& highlight = emu::host().rects[1];
    EXPECT_EQ(panel.colour, (std::array<std::int32_t, 4>{0, 0, 0, 128}));
    EXPECT_LT(panel.width * panel.height, 1.0f);
    // The second row is selected: its text starts inside the highlight.
    const float rowTop = emu::host().texts[2].y;
    EXPECT_GE(rowTop, highlight.y - highlight.height / 2.0f - 0.001f);
    EXPECT_LT(rowTop, highlight.y + highlight.height / 2.0f);
    support::stopPlugin();
}

// ==== controls, frames and chords ========================================================

// Every control the list reads is kept from the game in every frame it is open, the frames it
// opens and closes in among them, and in no other; keys and pad alike.
TEST(PortalListControls, disabledInEveryOpenFrameOnly) {
    struct Row {
        const char* name;
        std::function<void()> open;
        std::function<void()> move;
        std::function<void()> close;
        const char* footer;
    };
    const Row rows[] = {
        {"keys", [] { chord(vk::k); }, [] { press(vk::down); }, [] { press(vk::backspace); },
         footerKeys},
        {"keys, closed by the chord", [] { chord(vk::k); }, [] { press(vk::down); },
         [] { chord(vk::k); }, footerKeys},
        {"keys, closed by Escape", [] { chord(vk::k); }, [] { press(vk::down); },
         [] { press(vk::escape); }, footerKeys},
        {"pad", [] { padChord(PadButton::a); }, [] { pressButton(PadButton::down); },
         [] { pressButton(PadButton::b); }, footerPad},
        {"pad, closed by the chord", [] { padChord(PadButton::a); },
         [] { pressButton(PadButton::down); }, [] { padChord(PadButton::a); }, footerPad},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtOrigin();
        layRecords(3, [](std::size_t i) { return 100.0f * static_cast<float>(i + 1); });
        const std::uint64_t start = frameNow();
        emu::runFrame();
        row.open();
        EXPECT_EQ(textsNow().back(), row.footer);
        row.move();
        EXPECT_EQ(headerNow(), "Portals 1-3 of 3");
        // The closing press's frame; the frame after it is closed.
        const std::uint64_t closing = frameNow() + 1;
        row.close();
        emu::runFrames(2);
        EXPECT_FALSE(listShows());
        EXPECT_FALSE(emu::host().pauseMenuActive) << "Escape kept from the game";
        for (std::uint64_t frame = start + 1; frame <= frameNow(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame - start));
            // Open from the chord's first frame to the closing press's.
            const bool open = frame >= start + 2 && frame <= closing;
            EXPECT_EQ(listDisablesInFrame(frame), open ? std::size(listControls) : 0u);
        }
        support::stopPlugin();
    }
}

// Moving, closing, and the sounds; with [list] sounds = off none is played.
TEST(PortalListControls, movesAndClosesWithTheirSounds) {
    for (const bool sounds : {true, false}) {
        SCOPED_TRACE(sounds ? "sounds on" : "sounds off");
        support::WorkingFolder folder;
        if (!sounds) {
            support::writeFile("Portals.ini", "[list]\r\nsounds = off\r\n");
        }
        startAtOrigin();
        layRecords(10, [](std::size_t i) { return 100.0f * static_cast<float>(i + 1); });
        openWithKeys();
        press(vk::down);
        press(vk::up);
        press(vk::right);
        press(vk::left);
        press(vk::backspace);
        EXPECT_FALSE(listShows());
        const std::vector<std::string> expected = {gameValues::soundNavDown, gameValues::soundNavUp,
                                                   gameValues::soundNavDown, gameValues::soundNavUp,
                                                   gameValues::soundBack};
        EXPECT_EQ(soundsPlayed(), sounds ? expected : std::vector<std::string>{});
        if (sounds) {
            support::expectCalls(
                emu::callsOf(hashes::playSoundFrontend),
                {{hashes::playSoundFrontend,
                  {support::textSlot("NAV_DOWN"), support::textSlot("HUD_SHOP_SOUNDSET"), 1, 0}},
                 {hashes::playSoundFrontend,
                  {support::textSlot("NAV_UP"), support::textSlot("HUD_SHOP_SOUNDSET"), 1, 0}},
                 {hashes::playSoundFrontend,
                  {support::textSlot("NAV_DOWN"), support::textSlot("HUD_SHOP_SOUNDSET"), 1, 0}},
                 {hashes::playSoundFrontend,
                  {support::textSlot("NAV_UP"), support::textSlot("HUD_SHOP_SOUNDSET"), 1, 0}},
                 {hashes::playSoundFrontend,
                  {support::textSlot("BACK"), support::textSlot("HUD_SHOP_SOUNDSET"), 1, 0}}});
        }
        support::stopPlugin();
    }
}

// While open no prompt shows and the other chords do nothing; markers still stand.
TEST(PortalListControls, promptsOffAndOtherChordsInertWhileOpen) {
    support::WorkingFolder folder;
    startAtOrigin();
    layRecords(2, [](std::size_t i) { return i == 0 ? 0.0f : 100.0f; });
    emu::runFrame();
    EXPECT_TRUE(promptShows()) << "at the first portal's end";
    openWithKeys();
    EXPECT_FALSE(promptShows());
    EXPECT_FALSE(markersNow().empty());
    chord(vk::t);
    chord(vk::del);
    EXPECT_FALSE(wizardInstructionShown());
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_TRUE(listShows());
    press(vk::backspace);
    emu::runFrame();
    EXPECT_TRUE(promptShows());
    support::stopPlugin();
}

// The list stays shut over the pause menu and while a delete awaits its confirmation, and
// closes when the pause menu comes up; a chord made inside the wizard or an arrival opens
// nothing afterwards.
TEST(PortalListControls, guardsKeepItShut) {
    struct Row {
        const char* name;
        std::function<void()> during; // the chord made in here, or before it
        bool openFirst;
    };
    const Row rows[] = {
        {"pause menu up",
         [] {
             emu::host().pauseMenuActive = true;
             chord(vk::k);
         },
         false},
        {"a delete awaiting its confirmation",
         [] {
             standAt(emu::Vec3{0.0f, 0.0f, 0.0f});
             chord(vk::del);
             chord(vk::k);
         },
         false},
        {"the pause menu comes up while open",
         [] {
             emu::host().pauseMenuActive = true;
             emu::runFrame();
         },
         true},
        {"the wizard",
         [] {
             startWizard();
             chord(vk::k);
             chord(vk::y);
         },
         false},
        {"an arrival",
         [] {
             standAt(emu::Vec3{0.0f, 0.0f, 0.0f});
             emu::runFrame();
             completePrompt();
             chord(vk::k);
             emu::runFrames(200);
         },
         false},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtOrigin();
        support::writePortalFile(
            "camp.ini",
            support::PortalFields{{0.0f, 0.0f, 0.0f}, {0.0f, 900.0f, 0.0f}, "Camp", "Town"});
        chord(vk::f5);
        standAt(emu::Vec3{50.0f, 0.0f, 0.0f});
        if (row.openFirst) {
            openWithKeys();
            ASSERT_TRUE(listShows());
        }
        row.during();
        emu::runFrames(2);
        EXPECT_FALSE(listShows());
        EXPECT_FALSE(pluginState().list.open);
        support::stopPlugin();
    }
}

// ==== route ================================================================================

TEST(PortalListRoute, setsTheGpsToTheNearerEndAndClearsIt) {
    support::WorkingFolder folder;
    startAtOrigin();
    clearPortals(pluginState().portals);
    PortalRecord camp;
    camp.first.position = WorldPosition{0.0f, 900.0f, 2.0f};
    camp.second.position = WorldPosition{300.0f, 0.0f, 4.0f};
    camp.first.title = keepTitle("Town");
    camp.second.title = keepTitle("Camp");
    appendPortal(pluginState().portals, camp, "camp.ini");
    PortalRecord mill = laidRecord(1, 500.0f);
    appendPortal(pluginState().portals, mill, "mill.ini");
    const emu::Vec3 player{10.0f, 20.0f, 1.0f};
    standAt(player);

    openWithKeys();
    emu::clearRecords();
    press(vk::enter);
    support::expectCalls({emu::callsOf(hashes::clearGpsMultiRoute)[0],
                          emu::callsOf(hashes::startGpsMultiRoute)[0],
                          emu::callsOf(hashes::addPointToGpsMultiRoute)[0],
                          emu::callsOf(hashes::addPointToGpsMultiRoute)[1],
                          emu::callsOf(hashes::setGpsMultiRouteRender)[0]},
                         {{hashes::clearGpsMultiRoute, {}},
                          {hashes::startGpsMultiRoute, {gameValues::colorYellow, 1, 1}},
                          {hashes::addPointToGpsMultiRoute,
                           {emu::floatSlot(10.0f), emu::floatSlot(20.0f), emu::floatSlot(1.0f), 0}},
                          {hashes::addPointToGpsMultiRoute,
                           {emu::floatSlot(300.0f), emu::floatSlot(0.0f), emu::floatSlot(4.0f), 0}},
                          {hashes::setGpsMultiRouteRender, {1}}});
    // In that order, one after the other.
    std::vector<std::uint64_t> routeHashes;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        if (call.hash == hashes::clearGpsMultiRoute || call.hash == hashes::startGpsMultiRoute ||
            call.hash == hashes::addPointToGpsMultiRoute ||
            call.hash == hashes::setGpsMultiRouteRender) {
            routeHashes.push_back(call.hash);
        }
    }
    EXPECT_EQ(routeHashes, (std::vector<std::uint64_t>{
                               hashes::clearGpsMultiRoute, hashes::startGpsMultiRoute,
                               hashes::addPointToGpsMultiRoute, hashes::addPointToGpsMultiRoute,
                               hashes::setGpsMultiRouteRender}));
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::routeTo, "Camp")});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{gameValues::soundSelect});
    EXPECT_TRUE(emu::host().gps.rendered);
    emu::runFrame();
    EXPECT_FALSE(listShows()) << "closed";

    // Accept again on the same row: cleared.
    openWithKeys();
    press(vk::enter);
    EXPECT_FALSE(emu::host().gps.started);
    EXPECT_EQ(emu::objectiveTexts().back(), messages::routeCleared);

    // Another route replaces it; reaching its end within 1.5 clears it, once.
    openWithKeys();
    press(vk::enter);
    EXPECT_TRUE(emu::host().gps.started);
    const int clears = emu::host().gps.clears;
    standAt(emu::Vec3{300.0f, 1.4f, 4.0f});
    emu::runFrames(3);
    EXPECT_FALSE(emu::host().gps.started);
    EXPECT_EQ(emu::host().gps.clears, clears + 1);
    support::stopPlugin();
}

// ==== favourites =============================================================================

namespace {
const std::string favouriteCamp = "[portal]\r\nx=100.000000\r\ny=0.000000\r\nz=0.000000\r\n"
                                  "x2=0.000000\r\ny2=100000.000000\r\nz2=0.000000\r\n"
                                  "title=Camp\r\ntitle2=Town\r\n; my note\r\ncolour=red\r\n";
const std::string nearMill = "[portal]\r\nx=50.000000\r\ny=0.000000\r\nz=0.000000\r\n"
                             "x2=0.000000\r\ny2=100000.000000\r\nz2=0.000000\r\n"
                             "title=Mill\r\ntitle2=Ridge\r\n";

void startWithCampAndMill() {
    std::filesystem::remove_all("Portals");
    support::writeFile("Portals/camp.ini", favouriteCamp);
    support::writeFile("Portals/mill.ini", nearMill);
    startClean();
    standAt(origin);
}
} // namespace

TEST(PortalListFavourite, toggledInTheFileWithItsOtherKeysKept) {
    support::WorkingFolder folder;
    startWithCampAndMill();
    openWithKeys();
    EXPECT_EQ(rowsNow(), (std::vector<std::string>{"Mill - Ridge   50 m", "Camp - Town   100 m"}));
    press(vk::down);
    press(vk::space);
    EXPECT_EQ(emu::objectiveTexts().back(), messages::with("Camp - Town", messages::isFavourite));
    EXPECT_EQ(support::readFile("Portals/camp.ini"), favouriteCamp + "favourite=1\r\n");
    emu::runFrame();
    EXPECT_EQ(rowsNow(),
              (std::vector<std::string>{"* Camp - Town   100 m", "Mill - Ridge   50 m"}));
    EXPECT_EQ(headerNow(), "Portals 1-2 of 2");
    press(vk::down);
    press(vk::down);
    press(vk::space);
    EXPECT_EQ(emu::objectiveTexts().back(),
              messages::with("Camp - Town", messages::noLongerFavourite));
    EXPECT_EQ(support::readFile("Portals/camp.ini"), favouriteCamp);
    support::stopPlugin();
}

// A favourite written by hand counts in any of its words; the toggle takes the key away.
TEST(PortalListFavourite, handWrittenWordsCount) {
    for (const char* word : {"on", "1", "yes", "YES"}) {
        SCOPED_TRACE(word);
        support::WorkingFolder folder;
        support::writeFile("Portals/camp.ini", favouriteCamp + "favourite = " + word + "\r\n");
        support::writeFile("Portals/mill.ini", nearMill);
        startClean();
        standAt(origin);
        openWithKeys();
        EXPECT_EQ(rowsNow().front(), "* Camp - Town   100 m");
        press(vk::space);
        EXPECT_EQ(support::readFile("Portals/camp.ini"), favouriteCamp);
        support::stopPlugin();
    }
}

// A link is replaced by a plain file, the file it led to untouched; a read-only file and one
// gone since the load fail with the message, the file as it was.
TEST(PortalListFavourite, linkReadOnlyAndVanishedFiles) {
    support::WorkingFolder folder;
    {
        SCOPED_TRACE("a link");
        support::writeFile("elsewhere.ini", favouriteCamp);
        std::filesystem::create_directories("Portals");
        std::filesystem::create_symlink(std::filesystem::absolute("elsewhere.ini"),
                                        "Portals/camp.ini");
        startClean();
        standAt(origin);
        openWithKeys();
        press(vk::space);
        EXPECT_EQ(emu::objectiveTexts().back(),
                  messages::with("Camp - Town", messages::isFavourite));
        EXPECT_FALSE(std::filesystem::is_symlink("Portals/camp.ini"));
        EXPECT_EQ(support::readFile("Portals/camp.ini"), favouriteCamp + "favourite=1\r\n");
        EXPECT_EQ(support::readFile("elsewhere.ini"), favouriteCamp);
        support::stopPlugin();
    }
    {
        SCOPED_TRACE("read-only");
        startWithCampAndMill();
        std::filesystem::permissions("Portals/camp.ini", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        openWithKeys();
        press(vk::down);
        press(vk::space);
        EXPECT_EQ(emu::objectiveTexts().back(),
                  messages::withPath(messages::notFavourite, "camp.ini"));
        EXPECT_EQ(support::readFile("Portals/camp.ini"), favouriteCamp);
        EXPECT_TRUE(listShows()) << "still open";
        std::filesystem::permissions("Portals/camp.ini", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        support::stopPlugin();
    }
    {
        SCOPED_TRACE("vanished");
        startWithCampAndMill();
        openWithKeys();
        std::filesystem::remove("Portals/mill.ini");
        press(vk::space);
        EXPECT_EQ(emu::objectiveTexts().back(),
                  messages::withPath(messages::notFavourite, "mill.ini"));
        EXPECT_FALSE(std::filesystem::exists("Portals/mill.ini"));
        emu::runFrame();
        EXPECT_EQ(rowsNow(), std::vector<std::string>{"Camp - Town   100 m"});
        support::stopPlugin();
    }
}

// ==== travel =================================================================================

TEST(PortalListTravel, offDoesNothingOnTravelsAndARefusalKeepsItOpen) {
    struct Row {
        const char* name;
        const char* settings;
        bool screenDark;
        bool travels;
    };
    const Row rows[] = {
        {"off", "", false, false},
        {"on", "[list]\r\ntravel = on\r\n[teleport]\r\nfade = off\r\n", false, true},
        {"on, behind the fade", "[list]\r\ntravel = on\r\n", false, true},
        {"on, the screen the game's dark", "[list]\r\ntravel = on\r\n", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile("Portals.ini", row.settings);
        startWithCampAndMill();
        openWithKeys();
        EXPECT_EQ(textsNow().back(), row.travels || row.screenDark ? footerKeysTravel : footerKeys);
        emu::host().loading.screenDark = row.screenDark;
        press(vk::f);
        emu::runFrames(300);
        const emu::Vec3 at = emu::positionOf(player());
        EXPECT_EQ(at.x == 50.0f, row.travels) << where(player());
        EXPECT_EQ(pluginState().list.open, !row.travels);
        support::stopPlugin();
    }
}

// On the pad the footer names the pad's buttons, travel among them when on.
TEST(PortalListTravel, padFooterNamesTravel) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[list]\r\ntravel = on\r\n");
    startWithCampAndMill();
    padChord(PadButton::a);
    EXPECT_EQ(textsNow().back(), footerPadTravel);
    support::stopPlugin();
}

// Rows show titles as every other place does: control bytes left out, the game's formatting
// mark as '-', cut at 40 characters.
TEST(PortalListRows, titlesAreShownCleaned) {
    support::WorkingFolder folder;
    startAtOrigin();
    clearPortals(pluginState().portals);
    PortalRecord record = laidRecord(0, 20.0f);
    record.first.title = keepTitle("Camp\x01~red~");
    record.second.title = keepTitle(std::string(50, 'x'));
    appendPortal(pluginState().portals, record, "camp.ini");
    openWithKeys();
    EXPECT_EQ(rowsNow(), std::vector<std::string>{"Camp-red- - " + std::string(39, 'x') +
                                                  messages::ellipsis + "   20 m"});
    support::stopPlugin();
}
