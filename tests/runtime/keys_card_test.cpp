// The keys a player can discover in the game: the card drawn while the modifier is held for
// a second of game time (where the player stands and the chords that do something there),
// the message after a load that found no portal, and "[help] hints = off", with which the
// game sees exactly the natives it saw before either existed.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace scenario;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 fortFirst{2000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 farAway{-500.0f, -500.0f, 0.0f};

// More than a second of game time, and well under one.
constexpr int framesPastASecond = 70;
constexpr int framesWithinASecond = 40;

const std::string campBytes = "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
                              "x2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
                              "title=Camp\r\ntitle2=Town\r\n";
const std::string fortBytes = "[portal]\r\nx=2000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
                              "x2=2000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
                              "title=Fort\r\ntitle2=Ford\r\n";

// The card's action lines, as the player reads them with the keys as shipped.
const char* const createLine = "CTRL + T: create";
const char* const deleteLine = "CTRL + Delete: delete";
const char* const renameLine = "CTRL + F2: rename";
const char* const moveLine = "CTRL + F3: move";
const char* const reloadLine = "CTRL + F5: reload";
const char* const undoLine = "CTRL + Z: undo";
const char* const listLine = "CTRL + K: list";

void startOnCampAndFort() {
    std::filesystem::remove_all("Portals");
    support::writeFile("Portals/camp.ini", campBytes);
    support::writeFile("Portals/fort.ini", fortBytes);
    startClean();
}

void holdModifier(int frames) {
    emu::pressKey(vk::leftControl);
    emu::runFrames(frames);
}

// A frame of the card would draw its create line.
bool cardDrawnWithin(int frames) {
    return runUntilDrawn(createLine, frames);
}

} // namespace

// ==== the card ============================================================================

TEST(KeysCard, drawnAfterASecondWithTheActionsThatCountThere) {
    struct Row {
        const char* name;
        std::function<void()> before;
        emu::Vec3 at;
        std::vector<std::string> texts; // this frame's: the card, then any title
    };
    const Row rows[] = {
        {"away from every end",
         [] {},
         farAway,
         {"-500.00, -500.00, -1.00", createLine, reloadLine, listLine}},
        {"at a portal end",
         [] {},
         campFirst,
         {"1000.00, 20.00, 4.00", createLine, deleteLine, renameLine, moveLine, reloadLine,
          listLine, "Camp"}},
        {"away, with a delete to undo",
         [] {
             standAt(fortFirst);
             chord(vk::del);
             chord(vk::del);
         },
         farAway,
         {"-500.00, -500.00, -1.00", createLine, reloadLine, undoLine, listLine}},
        {"at a portal end, with a delete to undo",
         [] {
             standAt(fortFirst);
             chord(vk::del);
             chord(vk::del);
         },
         campFirst,
         {"1000.00, 20.00, 4.00", createLine, deleteLine, renameLine, moveLine, reloadLine,
          undoLine, listLine, "Camp"}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startOnCampAndFort();
        row.before();
        standAt(row.at);
        holdModifier(framesPastASecond);
        EXPECT_EQ(textsNow(), row.texts);
        // At the card's corner, its lines one under the other.
        ASSERT_GE(emu::host().texts.size(), 3u);
        EXPECT_FALSE(emu::host().texts[0].centred);
        EXPECT_EQ(emu::host().texts[0].x, emu::host().texts[1].x);
        EXPECT_LT(emu::host().texts[0].y, emu::host().texts[1].y);
        // Gone with the modifier.
        emu::releaseKey(vk::leftControl);
        emu::runFrame();
        EXPECT_FALSE(runUntilDrawn(createLine, 2));
        support::stopPlugin();
    }
}

TEST(KeysCard, notDrawnWithinTheSecond) {
    support::WorkingFolder folder;
    startOnCampAndFort();
    standAt(farAway);
    emu::pressKey(vk::leftControl);
    EXPECT_FALSE(cardDrawnWithin(framesWithinASecond));
    EXPECT_TRUE(cardDrawnWithin(framesPastASecond - framesWithinASecond));
    support::stopPlugin();
}

// A chord pressed in the hold's first second: the player knew the key, and no card shows
// until the modifier is let go and held again.
TEST(KeysCard, aChordWithinTheSecondShowsNoCardUntilHeldAgain) {
    support::WorkingFolder folder;
    startOnCampAndFort();
    standAt(farAway);
    emu::pressKey(vk::leftControl);
    emu::runFrames(10);
    emu::pressKey(vk::f5);
    emu::runFrame();
    emu::releaseKey(vk::f5);
    EXPECT_FALSE(cardDrawnWithin(3 * framesPastASecond));

    emu::releaseKey(vk::leftControl);
    emu::runFrame();
    emu::pressKey(vk::leftControl);
    EXPECT_TRUE(cardDrawnWithin(framesPastASecond));
    support::stopPlugin();
}

// The modifier held all through the wizard, a move, the keyboard or an arrival: no card
// then, nor once it ends while the modifier is still held.
TEST(KeysCard, neverDuringTheWizardAMoveTheKeyboardOrAnArrival) {
    struct Row {
        const char* name;
        emu::Vec3 at;
        std::function<void()> start; // with left CTRL down
        std::function<void()> end;
    };
    const Row rows[] = {
        {"the wizard", farAway, [] { emu::pressKey(vk::t); },
         [] {
             emu::releaseKey(vk::t);
             emu::pressKey(vk::y);
         }},
        {"a move", campFirst, [] { emu::pressKey(vk::f3); },
         [] {
             emu::releaseKey(vk::f3);
             emu::pressKey(vk::y);
         }},
        {"the keyboard", campFirst,
         [] {
             emu::queueTypedText("Later", 3 * framesPastASecond);
             emu::pressKey(vk::f2);
         },
         [] { emu::releaseKey(vk::f2); }},
        {"an arrival", campFirst, [] { emu::pressPromptControl(); }, [] {}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startOnCampAndFort();
        standAt(row.at);
        emu::runFrame();
        emu::pressKey(vk::leftControl);
        row.start();
        EXPECT_FALSE(cardDrawnWithin(2 * framesPastASecond));
        row.end();
        EXPECT_FALSE(cardDrawnWithin(2 * framesPastASecond));
        emu::releaseKey(vk::y);
        emu::releaseKey(vk::leftControl);
        emu::runFrames(2);
        support::stopPlugin();
    }
}

// ==== the message after a load with no portal ===============================================

TEST(NoPortalsHint, followsTheLoadsOwnMessageNamingTheKeysInForce) {
    struct Row {
        const char* name;
        std::string settings; // Portals.ini; empty: none
        bool folder;          // an empty Portals folder, else none
        int modifier;
        std::vector<std::string> atStart;
        std::vector<std::string> afterReload;
    };
    const Row rows[] = {
        {"an empty folder",
         "",
         true,
         vk::leftControl,
         {messages::noPortals},
         {messages::with(messages::loaded, "0"), messages::noPortals}},
        {"no folder",
         "",
         false,
         vk::leftControl,
         {messages::portalsMissing, messages::noPortals},
         {messages::portalsMissing, messages::noPortals}},
        {"rebound keys",
         "[keys]\r\nmodifier = Left Shift\r\ncreate = F6\r\n",
         true,
         vk::leftShift,
         {messages::noPortalsRebound},
         {messages::with(messages::loaded, "0"), messages::noPortalsRebound}},
        {"rebound keys and a problem, shown last",
         "[keys]\r\nmodifier = Left Shift\r\ncreate = F6\r\ndelete = F25\r\n",
         true,
         vk::leftShift,
         {messages::noPortalsRebound, messages::settingsBadKey},
         {messages::with(messages::loaded, "0"), messages::noPortalsRebound,
          messages::settingsBadKey}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        if (!row.settings.empty()) {
            support::writeFile("Portals.ini", row.settings);
        }
        if (row.folder) {
            makePortalsFolder();
        }
        support::startPlugin();
        EXPECT_EQ(emu::objectiveTexts(), row.atStart);
        emu::clearRecords();
        chord(vk::f5, row.modifier);
        EXPECT_EQ(emu::objectiveTexts(), row.afterReload);
        support::stopPlugin();
    }
}

// Only the loads the player meets at start or asks for: an edit that leaves no portal says
// only what it did.
TEST(NoPortalsHint, notAfterDeletingTheLastPortal) {
    support::WorkingFolder folder;
    support::writeFile("Portals/camp.ini", campBytes);
    startClean();
    standAt(campFirst);
    chord(vk::del);
    chord(vk::del);
    ASSERT_EQ(portalCount(pluginState().portals), 0u);
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::with(messages::confirmDelete, "Camp - Town"),
                                        messages::deleted}));
    support::stopPlugin();
}

// ==== hints off ===========================================================================

// With "[help] hints = off" the start posts the load's message alone, and a held modifier
// asks the game nothing more than a frame without it: not even the timer.
TEST(HintsOff, theGameSeesWhatItSawBefore) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[help]\r\nhints = off\r\n");
    support::startPlugin();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::portalsMissing});
    EXPECT_EQ(emu::callsOf(hashes::setObjectiveText).size(), 1u);
    EXPECT_EQ(emu::callsOf(hashes::getGameTimer).size(), 0u);

    emu::runFrame();
    const std::vector<emu::NativeCallRecord> idle = callsInFrame(frameNow());
    emu::pressKey(vk::leftControl);
    for (int i = 0; i < 2 * framesPastASecond; ++i) {
        emu::runFrame();
        const std::vector<emu::NativeCallRecord> held = callsInFrame(frameNow());
        ASSERT_EQ(held.size(), idle.size()) << "frame " << i;
        for (std::size_t call = 0; call < held.size(); ++call) {
            EXPECT_EQ(held[call].hash, idle[call].hash);
            EXPECT_EQ(held[call].args, idle[call].args);
        }
    }
    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_EQ(emu::callsOf(hashes::getGameTimer).size(), 0u);

    // A reload of the empty folder: the count alone.
    emu::releaseKey(vk::leftControl);
    emu::runFrame();
    makePortalsFolder();
    emu::clearRecords();
    chord(vk::f5);
    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::loaded, "0")});
    support::stopPlugin();
}

// With the hints on, the same held modifier asks the timer: the one native it adds.
TEST(HintsOn, aHeldModifierAsksTheGameTimer) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    standAt(farAway);
    emu::runFrame();
    EXPECT_EQ(emu::callsOf(hashes::getGameTimer).size(), 0u);
    emu::pressKey(vk::leftControl);
    emu::runFrame();
    EXPECT_EQ(callsOfInFrame(hashes::getGameTimer, frameNow()).size(), 1u);
    support::stopPlugin();
}
