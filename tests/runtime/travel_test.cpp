// Travel as the game sees it: the arrival turned to the heading an end was made facing (the
// character, what carries it, the camera), per-portal companions, the travel rules of [travel]
// (a fare, a rest, the law, a fight, a mission) with their messages, calls and log lines, and
// the actions at a hub taking the portal the prompt names.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace scenario;

namespace {

// The first end of camp.ini, and the point where each ride starts.
constexpr emu::Vec3 campEnd{1000.0f, 20.0f, 5.0f};
// The second end, 100 north of the camp, where each allowed trip arrives.
constexpr emu::Vec3 townEnd{1000.0f, 120.0f, 5.0f};

// Portals/camp.ini from the camp (first end) to the town (second end), with `extra` lines in
// its section.
void writeCamp(const std::string& extra = "") {
    // Removes the whole folder so each call leaves camp.ini as the only record.
    std::filesystem::remove_all("Portals");
    makePortalsFolder();
    // Values are written with six decimals and CRLF line ends. Any `extra` lines follow title2
    // inside the same [portal] section.
    support::writeFile("Portals/camp.ini", "[portal]\r\nx=1000.000000\r\ny=20.000000\r\n"
                                           "z=5.000000\r\nx2=1000.000000\r\ny2=120.000000\r\n"
                                           "z2=5.000000\r\ntitle=Camp\r\ntitle2=Town\r\n" +
                                               extra);
}

// The index in the whole call log of the last call of `hash`; -1 when none.
long lastIndexOf(std::uint64_t hash) {
    // Scans from the end of the log, so the index belongs to the latest call. Paired with
    // firstIndexOf, it checks that every call of one hash follows every call of another.
    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    for (std::size_t i = calls.size(); i > 0; --i) {
        if (calls[i - 1].hash == hash) {
            return static_cast<long>(i - 1);
        }
    }
    return -1;
}

long firstIndexOf(std::uint64_t hash) {
    const std::vector<emu::NativeCallRecord>& calls = emu::host().calls;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].hash == hash) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// The natives the travel rules ask; ruleHashesInOrder and the per-frame check use this set.
const std::set<std::uint64_t> travelRuleHashes = {hashes::moneyGetCashBalance,
                                                  hashes::moneyDecrementCashBalance,
                                                  hashes::isPlayerWantedLevelGreater,
                                                  hashes::isLawIncidentActive,
                                                  hashes::isPedInCombat,
                                                  hashes::getMissionFlag};
const std::set<std::uint64_t> headingHashes = {hashes::getEntityHeading, hashes::setEntityHeading,
                                               hashes::setGameplayCamRelativeHeading};

// Counts calls of any listed hash over the whole log, not a single frame.
std::size_t callsOfAny(const std::set<std::uint64_t>& wanted) {
    return static_cast<std::size_t>(
        std::count_if(emu::host().calls.begin(), emu::host().calls.end(),
                      [&](const emu::NativeCallRecord& call) { return wanted.count(call.hash); }));
}

enum class Ride { onFoot, onHorse, inWagon };

struct Riders {
    // Stays zero unless the ride uses a horse; the same holds for the wagon.
    emu::Handle horse = 0;
    emu::Handle wagon = 0;
};

// The player at the camp's end on foot, on a horse or in a wagon.
Riders rideAtCamp(Ride ride) {
    Riders riders;
    standAt(campEnd);
    if (ride == Ride::onHorse) {
        // The horse is added at the end itself and the player is put on it, so both travel from
        // the same point.
        riders.horse = emu::addMount(campEnd);
        emu::mountOn(player(), riders.horse);
    } else if (ride == Ride::inWagon) {
        riders.wagon = emu::addVehicle(campEnd);
        emu::boardVehicle(player(), riders.wagon);
    }
    return riders;
}

// The camp's portal at start-up, the player at its first end as `ride` says, the prompt shown,
// the teleport in one frame unless `fade`; then the prompt completed. Returns the frame of the
// press's tick.
std::uint64_t travelFromCamp(const std::string& extra, Ride ride, bool fade, Riders& riders) {
    writeCamp(extra);
    startClean();
    // Set after start-up so it overrides whatever the settings file gave.
    pluginState().settings.arrivalFade = fade;
    riders = rideAtCamp(ride);
    // One frame to show the prompt, then the records are cleared, so the log holds only the press
    // and what follows it.
    emu::runFrame();
    emu::clearRecords();
    completePrompt();
    const std::uint64_t frame = frameNow();
    if (fade) {
        // With the fade, the arrival takes up to 200 frames; one more frame after the screen
        // clears lets the fade-in finish.
        EXPECT_TRUE(emu::runUntil([] { return emu::isScreenClear(); }, 200));
        emu::runFrame();
    }
    return frame;
}

} // namespace

// ==== the heading of an end =============================================================

// An end with a heading turns the character, then what carries it, once and after every move,
// and sets the camera behind (0.0, 1.0); an end without one makes none of these calls, so its
// frame is the one without heading call for call.
TEST(ArrivalHeading, endsWithAndWithoutHeadingOnFootOnHorseInAWagon) {
    struct Row {
        const char* label;
        std::string line; // in the file, "" for none
        bool turned;
        // The heading expected after the turn, taken into 0 up to 360.
        float heading;
    };
    // Worked normalisation: -90 becomes 270, 450 becomes 90, 720 becomes 0. A heading for the
    // first end, an infinity or a word gives the arrival end no heading.
    const Row rows[] = {
        {"no heading", "", false, 0.0f},
        {"90 degrees", "heading2=90.000000\r\n", true, 90.0f},
        {"-90 is 270", "heading2=-90\r\n", true, 270.0f},
        {"450 is 90", "heading2=450\r\n", true, 90.0f},
        {"720 is 0", "heading2=720\r\n", true, 0.0f},
        {"the other end's heading is not this one's", "heading=45\r\n", false, 0.0f},
        {"infinity: none", "heading2=inf\r\n", false, 0.0f},
        {"not a number: none", "heading2=north\r\n", false, 0.0f},
    };
    const Ride rides[] = {Ride::onFoot, Ride::onHorse, Ride::inWagon};
    support::WorkingFolder folder;
    for (const Ride ride : rides) {
        // The frame's natives without heading, to compare each heading's frame with.
        Riders riders;
        // The same ride with no heading line gives the baseline frame each turned frame is
        // compared against.
        const std::uint64_t plainFrame = travelFromCamp("", ride, false, riders);
        const std::vector<std::uint64_t> plain = hashesInFrame(plainFrame);
        // Stops the plug-in so the next run starts from a fresh start-up.
        support::stopPlugin();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.label) + (ride == Ride::onFoot    ? ", on foot"
                                                   : ride == Ride::onHorse ? ", on a horse"
                                                                           : ", in a wagon"));
            const std::uint64_t frame = travelFromCamp(row.line, ride, false, riders);
            const emu::Handle carrier = ride == Ride::onHorse   ? riders.horse
                                        : ride == Ride::inWagon ? riders.wagon
                                                                : player();
            EXPECT_EQ(where(carrier), pointText(townEnd));
            if (!row.turned) {
                // With no heading, the press frame matches the baseline call for call, and no
                // heading native appears anywhere in the log.
                EXPECT_EQ(hashesInFrame(frame), plain);
                EXPECT_EQ(callsOfAny(headingHashes), 0u);
                support::stopPlugin();
                continue;
            }
            // The frame is today's, then the turn: the character, whether it rides or sits in
            // something, that carrier, and the camera.
            std::vector<std::uint64_t> expected = plain;
            expected.insert(expected.end(),
                            {hashes::playerPed, hashes::setEntityHeading, hashes::isPedOnMount});
            if (ride == Ride::onHorse) {
                expected.push_back(hashes::mountOfPed);
            }
            expected.push_back(hashes::isPedInAnyVehicle);
            if (ride == Ride::inWagon) {
                expected.push_back(hashes::vehiclePedIsUsing);
            }
            if (ride != Ride::onFoot) {
                // The carrier's heading is set only when there is one; on foot the player's
                // heading is the only turn.
                expected.push_back(hashes::setEntityHeading);
            }
            expected.push_back(hashes::setGameplayCamRelativeHeading);
            EXPECT_EQ(hashesInFrame(frame), expected);
            std::vector<std::vector<std::uint64_t>> turns;
            for (const emu::NativeCallRecord& call : emu::callsOf(hashes::setEntityHeading)) {
                turns.push_back(call.args);
            }
            std::vector<std::vector<std::uint64_t>> expectedTurns = {
                {player(), emu::floatSlot(row.heading)}};
            if (ride != Ride::onFoot) {
                expectedTurns.push_back({carrier, emu::floatSlot(row.heading)});
            }
            EXPECT_EQ(turns, expectedTurns);
            // Every heading set comes after the last position set, so the moves cannot undo the
            // turn.
            EXPECT_GT(firstIndexOf(hashes::setEntityHeading), lastIndexOf(hashes::setEntityCoords));
            // The camera is set to a relative heading of 0.0 with 1.0 as its second argument.
            EXPECT_EQ(emu::callsOf(hashes::setGameplayCamRelativeHeading).at(0).args,
                      (std::vector<std::uint64_t>{emu::floatSlot(0.0f), emu::floatSlot(1.0f)}));
            EXPECT_EQ(emu::headingOf(player()), row.heading);
            EXPECT_EQ(emu::headingOf(carrier), row.heading);
            support::stopPlugin();
        }
    }
}

// Behind the fade the turn comes with the moves, in the dark: once, before the screen returns.
TEST(ArrivalHeading, behindTheFadeTheTurnIsMadeOnceWithTheMoves) {
    support::WorkingFolder folder;
    Riders riders;
    travelFromCamp("heading2=135.5\r\n", Ride::onHorse, true, riders);
    EXPECT_EQ(where(riders.horse), pointText(townEnd));
    // Two heading sets (player and horse) and one camera set: the turn happens once, not again
    // after the fade.
    EXPECT_EQ(emu::callsOf(hashes::setEntityHeading).size(), 2u);
    EXPECT_EQ(emu::callsOf(hashes::setGameplayCamRelativeHeading).size(), 1u);
    // The turn falls in the same frame as the last move, while the screen is still dark.
    EXPECT_EQ(emu::callsOf(hashes::setEntityHeading).front().frame,
              emu::callsOf(hashes::setEntityCoords).back().frame);
    // The camera is set before the screen fades back in.
    EXPECT_LT(lastIndexOf(hashes::setGameplayCamRelativeHeading),
              lastIndexOf(hashes::doScreenFadeIn));
    EXPECT_EQ(emu::headingOf(riders.horse), 135.5f);
    EXPECT_EQ(emu::host().camera.relativeHeadingSets, 1);
    support::stopPlugin();
}

// The wizard keeps the way the player faces at each press, taken into 0 up to 360; a move of
// an end keeps its new heading too.
TEST(ArrivalHeading, wizardStoresTheHeadingOfEachSpot) {
    support::WorkingFolder folder;
    std::filesystem::remove_all("Portals");
    makePortalsFolder();
    startClean();
    emu::queueTypedText("Camp");
    emu::queueTypedText("Town");
    // The third keyboard entry is the file name, which gives camp.ini.
    emu::queueTypedText("camp");
    standAt({10.5f, -20.25f, 3.0f});
    // 90 is already within 0 to 360 and is kept as 90.
    emu::turnEntity(player(), 90.0f);
    startWizard();
    pressSpotKey();
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    standAt({100.0f, 200.0f, 51.0f});
    // -160.25 is stored as 360 - 160.25 = 199.75.
    emu::turnEntity(player(), -160.25f);
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
    pressSpotKey();
    ASSERT_NO_FATAL_FAILURE(finishSave());
    // Each saved z is 1.0 below where the player was placed: 3.0 is stored as 2.0, and 51.0 as
    // 50.0.
    EXPECT_EQ(support::readFile("Portals/camp.ini"),
              "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n"
              "y2=200.000000\r\nz2=50.000000\r\ntitle=Camp\r\ntitle2=Town\r\n"
              "heading=90.000000\r\nheading2=199.750000\r\n");
    const PortalRecord& record = portalAt(pluginState().portals, 0);
    // The first end's heading is flagged present; the second end's value is checked as read back
    // from the list.
    EXPECT_TRUE(record.first.hasHeading);
    EXPECT_EQ(record.second.heading, 199.75f);
    support::stopPlugin();
}

// ==== a spot on an existing end ===========================================================

// A spot marked where an end already stands opens the title keyboard on that end's title (the
// keyboard's default-text slot), so a hub keeps one name; elsewhere it opens empty.
TEST(HubNames, aSpotOnAnEndOpensTheKeyboardOnItsTitle) {
    support::WorkingFolder folder;
    writeCamp();
    startClean();
    // The first spot away from every end, the second on the town's end.
    emu::queueTypedText("Mill");
    emu::queueKeptDefault();
    emu::queueTypedText("mill");
    standAt({500.0f, 500.0f, 1.0f});
    startWizard();
    pressSpotKey();
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    // The first spot is far from every end, so the keyboard opened with no default text.
    EXPECT_EQ(emu::host().keyboard.defaultText, "");
    // 0.5 east of the town's end and 1.0 above it still counts as on that end.
    standAt(offset(townEnd, 0.5f, 0.0f, 1.0f));
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
    pressSpotKey();
    ASSERT_NO_FATAL_FAILURE(finishSave());
    // Three keyboard openings: two titles and the file name.
    EXPECT_EQ(emu::host().keyboard.opened, 3);
    ASSERT_EQ(portalCount(pluginState().portals), 2u);
    bool found = false;
    // The list order of the two records is not assumed; the new record is found by its file name.
    for (std::size_t i = 0; i < 2; ++i) {
        if (portalFileNameAt(pluginState().portals, i) == "mill.ini") {
            found = true;
            // The kept default carries the existing end's title "Town" into the new portal.
            EXPECT_STREQ(portalAt(pluginState().portals, i).second.title, "Town");
        }
    }
    EXPECT_TRUE(found);
    support::stopPlugin();
}

// ==== companions by the portal's file ====================================================

TEST(Companions, thePortalsFileOverridesFolderOrder) {
    struct Row {
        const char* label;
        std::string line;
        int companionPortals;
        bool wagonComes;
    };
    // companionPortals covers the portals first in the list (camp.ini is first, so 7 covers it and
    // 0 does not). "on" and "off" in the file override this in either direction, regardless of
    // letter case; any other word is ignored.
    const Row rows[] = {
        {"folder order takes the first", "", 7, true},
        {"off where folder order would take it", "companions=off\r\n", 7, false},
        {"on where folder order would not", "companions=on\r\n", 0, true},
        {"ON in any case", "companions=ON\r\n", 0, true},
        {"a word neither on nor off leaves folder order", "companions=maybe\r\n", 0, false},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        writeCamp(row.line);
        startClean();
        teleportInOneFrame();
        // Set after start-up, over what the settings file gave.
        pluginState().settings.companionPortals = row.companionPortals;
        // The last vehicle waits 5.0 east of the camp's end, close enough to be taken along.
        const emu::Handle wagon = emu::addVehicle(offset(campEnd, 5.0f, 0.0f, 0.0f));
        emu::setLastVehicle(wagon);
        standAt(campEnd);
        emu::runFrame();
        completePrompt();
        EXPECT_EQ(where(player()), pointText(townEnd));
        // A wagon that comes along arrives 3.0 east of the town's end; otherwise it stays where it
        // waited.
        EXPECT_EQ(where(wagon), row.wagonComes ? pointText(offset(townEnd, 3.0f, 0.0f, 0.0f))
                                               : pointText(offset(campEnd, 5.0f, 0.0f, 0.0f)));
        support::stopPlugin();
    }
}

// ==== the travel rules ====================================================================
namespace {

struct Standing {
    // Cash in cents. Rows written as {100} set only this field and leave the rest zero or false.
    std::int64_t cashCents = 0;
    int wantedLevel = 0;
    bool lawIncident = false;
    bool inCombat = false;
    bool onMission = false;
};

void setStanding(const Standing& standing) {
    emu::PlayerStanding& now = emu::host().standing;
    now.cashCents = standing.cashCents;
    now.wantedLevel = standing.wantedLevel;
    now.lawIncident = standing.lawIncident;
    now.inCombat = standing.inCombat;
    now.onMission = standing.onMission;
}

// Portals.ini with these [travel] lines, the camp's portal, the player at its first end.
void startWithTravel(const std::string& travel, const Standing& standing) {
    writeCamp();
    // Removes any Portals.ini from the previous row, so a row with no [travel] lines runs on the
    // defaults.
    std::filesystem::remove_all("Portals.ini");
    if (!travel.empty()) {
        support::writeFile("Portals.ini", "[travel]\r\n" + travel);
    }
    startClean();
    // Travel happens in the frame of completion, which keeps the rule calls, the move and the
    // message in a single frame.
    teleportInOneFrame();
    setStanding(standing);
    standAt(campEnd);
    // One frame to show the prompt; clearing afterwards leaves only the press in the log.
    emu::runFrame();
    emu::clearRecords();
}

// Rule calls in the order made over the whole log, repeats kept, so the order in which rules are
// asked can be compared.
std::vector<std::uint64_t> ruleHashesInOrder() {
    std::vector<std::uint64_t> asked;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        if (travelRuleHashes.count(call.hash) != 0) {
            asked.push_back(call.hash);
        }
    }
    return asked;
}

} // namespace

// Each rule is asked in the frame the prompt completes, in order, the fare last; the first that
// refuses speaks, as the frame's last message, and nothing is charged; an allowed trip with a
// fare is charged once the player has arrived.
TEST(TravelRules, settingAndStateGiveTheOutcome) {
    using H = std::vector<std::uint64_t>;
    const std::string refuseAll = "wanted=refuse\r\ncombat=refuse\r\nmissions=refuse\r\n";
    struct Row {
        const char* label;
        std::string travel;
        Standing standing;
        bool travels;
        std::string message; // the frame's last, "" for none
        // Each rule is asked only when its setting is on, in the order law, fight, mission, then
        // fare. The first refusal stops the asking.
        H asked;             // the rules' natives, in order
        std::int64_t cashAfter;
        std::string logReason; // after "refused: ", "" when it travels
    };
    // Worked cases. "cost = $2.5" with spaces and a dollar sign reads as 250 cents, and 250 in
    // hand is exactly enough, leaving 0. A law incident is asked only when the wanted check
    // passes. When the fight refuses, cash is never asked, so 100 cents stay.
    const Row rows[] = {
        {"all off: nothing asked", "", {100}, true, "", {}, 100, ""},
        {"the shipped values: nothing asked",
         "cost=0.00\r\ncooldown=0\r\nwanted=allow\r\ncombat=allow\r\nmissions=allow\r\n",
         {100, 3, true, true, true},
         true,
         "",
         {},
         100,
         ""},
        {"a fare with enough cash",
         "cost=2.50\r\n",
         {1000},
         true,
         "Paid $2.50",
         {hashes::moneyGetCashBalance, hashes::moneyDecrementCashBalance},
         750,
         ""},
        {"a fare with exactly enough",
         "cost = $2.5\r\n",
         {250},
         true,
         "Paid $2.50",
         {hashes::moneyGetCashBalance, hashes::moneyDecrementCashBalance},
         0,
         ""},
        {"a fare with too little",
         "cost=2.50\r\n",
         {249},
         false,
         "Not enough money: $2.50 to travel",
         {hashes::moneyGetCashBalance},
         249,
         "not enough money ($2.50 to travel, $2.49 in hand)"},
        {"wanted, refused",
         "wanted=refuse\r\n",
         {0, 1},
         false,
         messages::refusedWanted,
         {hashes::isPlayerWantedLevelGreater},
         0,
         "the player is wanted by the law"},
        {"a law incident, refused",
         "wanted=refuse\r\n",
         {0, 0, true},
         false,
         messages::refusedWanted,
         {hashes::isPlayerWantedLevelGreater, hashes::isLawIncidentActive},
         0,
         "the player is wanted by the law"},
        {"not wanted: both asked, allowed",
         "wanted=refuse\r\n",
         {0},
         true,
         "",
         {hashes::isPlayerWantedLevelGreater, hashes::isLawIncidentActive},
         0,
         ""},
        {"wanted, allowed", "wanted=allow\r\n", {0, 2, true}, true, "", {}, 0, ""},
        {"in a fight, refused",
         "combat=refuse\r\n",
         {0, 0, false, true},
         false,
         messages::refusedCombat,
         {hashes::isPedInCombat},
         0,
         "the player is in a fight"},
        {"in a fight, allowed", "combat=allow\r\n", {0, 0, false, true}, true, "", {}, 0, ""},
        {"on a mission, refused",
         "missions=refuse\r\n",
         {0, 0, false, false, true},
         false,
         messages::refusedMission,
         {hashes::getMissionFlag},
         0,
         "a mission is running"},
        {"on a mission, allowed",
         "missions=allow\r\n",
         {0, 0, false, false, true},
         true,
         "",
         {},
         0,
         ""},
        {"wanted and in a fight: the law speaks first",
         refuseAll,
         {0, 1, false, true, true},
         false,
         messages::refusedWanted,
         {hashes::isPlayerWantedLevelGreater},
         0,
         "the player is wanted by the law"},
        {"in a fight and too poor: the fight speaks, no money asked",
         "cost=5\r\n" + refuseAll,
         {100, 0, false, true},
         false,
         messages::refusedCombat,
         {hashes::isPlayerWantedLevelGreater, hashes::isLawIncidentActive, hashes::isPedInCombat},
         100,
         "the player is in a fight"},
        {"every rule on and nothing against: the fare last",
         "cost=0.01\r\n" + refuseAll,
         {100},
         true,
         "Paid $0.01",
         {hashes::isPlayerWantedLevelGreater, hashes::isLawIncidentActive, hashes::isPedInCombat,
          hashes::getMissionFlag, hashes::moneyGetCashBalance, hashes::moneyDecrementCashBalance},
         99,
         ""},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startWithTravel(row.travel, row.standing);
        completePrompt();
        const std::uint64_t frame = frameNow();
        // The player is at the town after an allowed trip, and still at the camp after a refusal.
        EXPECT_EQ(where(player()), pointText(row.travels ? townEnd : campEnd));
        const std::vector<std::string> posted = objectivesInFrame(frame);
        if (row.message.empty()) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_FALSE(posted.empty());
            // The rule's message must be the last objective of the press frame, whatever came
            // before it.
            EXPECT_EQ(posted.back(), row.message);
        }
        EXPECT_EQ(ruleHashesInOrder(), row.asked);
        EXPECT_EQ(emu::host().standing.cashCents, row.cashAfter);
        // Nothing is asked in the frames before or after the press.
        for (const emu::NativeCallRecord& call : emu::host().calls) {
            if (travelRuleHashes.count(call.hash) != 0) {
                EXPECT_EQ(call.frame, frame);
            }
        }
        for (const emu::NativeCallRecord& call : emu::callsOf(hashes::moneyGetCashBalance)) {
            // The cash balance is asked with no arguments.
            EXPECT_TRUE(call.args.empty());
        }
        for (const emu::NativeCallRecord& call : emu::callsOf(hashes::moneyDecrementCashBalance)) {
            // The decrement carries the fare in cents, for example 1000 - 750 = 250, and comes
            // after the last move.
            EXPECT_EQ(call.args, (std::vector<std::uint64_t>{static_cast<std::uint64_t>(
                                     row.standing.cashCents - row.cashAfter)}));
            EXPECT_GT(firstIndexOf(hashes::moneyDecrementCashBalance),
                      lastIndexOf(hashes::setEntityCoords));
        }
        for (const emu::NativeCallRecord& call : emu::callsOf(hashes::isPlayerWantedLevelGreater)) {
            // The wanted check compares the player's level against 0.
            EXPECT_EQ(call.args, (std::vector<std::uint64_t>{emu::host().playerId, 0}));
        }
        for (const emu::NativeCallRecord& call : emu::callsOf(hashes::isLawIncidentActive)) {
            EXPECT_EQ(call.args, (std::vector<std::uint64_t>{emu::host().playerId}));
        }
        for (const emu::NativeCallRecord& call : emu::callsOf(hashes::isPedInCombat)) {
            // The fight check is asked about the player's character, with 0 as its second
            // argument.
            EXPECT_EQ(call.args, (std::vector<std::uint64_t>{player(), 0}));
        }
        const std::vector<std::string> refused = support::logTextsStartingWith("Teleport from ");
        if (row.logReason.empty()) {
            EXPECT_TRUE(refused.empty());
            const std::vector<std::string> done = support::logTextsStartingWith("Teleported ");
            ASSERT_EQ(done.size(), 1u);
            // The success log mentions the fare exactly when the posted message is the paid
            // message.
            const bool paid = done[0].find("; paid $") != std::string::npos;
            EXPECT_EQ(paid, row.message.rfind(messages::paid, 0) == 0) << done[0];
        } else {
            // The refusal log names both titles, both ends with two decimals, the file, and the
            // reason.
            EXPECT_EQ(refused,
                      std::vector<std::string>{"Teleport from \"Camp\" (1000.00, 20.00, 5.00) to "
                                               "\"Town\" (1000.00, 120.00, 5.00) through camp.ini "
                                               "refused: " +
                                               row.logReason});
        }
        support::stopPlugin();
    }
}

// Behind the fade the fare is taken once, after the moves, when the player has arrived.
TEST(TravelRules, behindTheFadeTheFareIsTakenOnceOnArrival) {
    support::WorkingFolder folder;
    // 5000 cents in hand; the fare is 1234 cents.
    startWithTravel("cost=12.34\r\n", Standing{5000});
    pluginState().settings.arrivalFade = true;
    completePrompt();
    // While the screen is dark nothing is charged.
    EXPECT_TRUE(emu::callsOf(hashes::moneyDecrementCashBalance).empty()) << "still in the dark";
    ASSERT_TRUE(emu::runUntil([] { return emu::isScreenClear(); }, 200));
    emu::runFrames(3);
    EXPECT_EQ(where(player()), pointText(townEnd));
    ASSERT_EQ(emu::callsOf(hashes::moneyDecrementCashBalance).size(), 1u);
    EXPECT_EQ(emu::callsOf(hashes::moneyDecrementCashBalance)[0].args,
              std::vector<std::uint64_t>{1234});
    // The fare is charged only after the fade-in, once the player has arrived.
    EXPECT_GT(firstIndexOf(hashes::moneyDecrementCashBalance), lastIndexOf(hashes::doScreenFadeIn));
    EXPECT_EQ(emu::host().standing.cashCents, 5000 - 1234);
    // The paid message is the only objective of the whole trip.
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{"Paid $12.34"});
    support::stopPlugin();
}

// The rest runs on game time from the arrival, counted forward only: a press before its end
// tells the seconds left, rounded up; one after it travels.
TEST(TravelRules, cooldownCountsGameTimeFromTheArrival) {
    support::WorkingFolder folder;
    startWithTravel("cooldown=30\r\n", Standing{});
    completePrompt();
    EXPECT_EQ(where(player()), pointText(townEnd));
    // One frame at the town, then a press straight back while the 30 s rest has barely begun.
    emu::runFrame();
    // Straight back: the portals rest.
    completePrompt();
    EXPECT_EQ(where(player()), pointText(townEnd));
    // The remaining rest is rounded up, so a press at the very start still reads 30 s.
    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{std::string(messages::restBefore) + "30 s"});
    // 18 s of game time later, and the clock set back meanwhile, which counts nothing.
    emu::runFrames(9 * 60);
    // Setting the clock back counts as no time passing; only forward steps reduce the rest.
    emu::host().gameTimerBase -= 100000;
    emu::runFrames(9 * 60);
    completePrompt();
    // 18 s of the 30 have passed, which leaves 12 s.
    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{std::string(messages::restBefore) + "12 s"});
    // 12 more seconds end the rest, so this press travels back to the camp with no message.
    emu::runFrames(12 * 60);
    completePrompt();
    EXPECT_EQ(where(player()), pointText(campEnd));
    EXPECT_TRUE(objectivesInFrame(frameNow()).empty());
    support::stopPlugin();
}

// The prompt names the fare after the place, also at a hub.
TEST(TravelRules, thePromptNamesTheFare) {
    support::WorkingFolder folder;
    startWithTravel("cost=2.50\r\n", Standing{});
    emu::runFrame();
    // The fare follows the destination in parentheses, in dollars with two decimals.
    EXPECT_EQ(emu::host().prompt.label, "Teleport to Town ($2.50)");
    // Two portals sharing the camp end turn it into a hub with two choices.
    useRecords({support::PortalFields{campEnd, townEnd, "Camp", "Town"},
                support::PortalFields{campEnd, {2000.0f, 0.0f, 0.0f}, "Camp", "Mill"}});
    emu::runFrame();
    emu::pressControl(static_cast<std::uint32_t>(gameValues::pageNextControlHash));
    emu::runFrame();
    // At a hub the position comes first and the fare last.
    EXPECT_EQ(emu::host().prompt.label, "Teleport to Mill (2/2) ($2.50)");
    support::stopPlugin();
}

// [travel] values a player may get wrong keep their defaults and say why.
TEST(TravelRules, badValuesKeepTheDefaults) {
    struct Row {
        const char* line;
        std::string problem;
    };
    const Row rows[] = {
        {"cost=2.505", "Portals.ini: \"2.505\" is not an amount in dollars for cost; using 0.00"},
        {"cost=ten", "Portals.ini: \"ten\" is not an amount in dollars for cost; using 0.00"},
        {"cost=-1", "Portals.ini: \"-1\" is not an amount in dollars for cost; using 0.00"},
        {"cost=10000.01",
         "Portals.ini: \"10000.01\" is out of range for cost (0 to 10000); using 0.00"},
        {"cooldown=3601",
         "Portals.ini: \"3601\" is out of range for cooldown (0 to 3600); using 0"},
        {"wanted=yes", "Portals.ini: \"yes\" is not refuse or allow for wanted; using allow"},
        {"combat=never", "Portals.ini: \"never\" is not refuse or allow for combat; using allow"},
        {"missions=", "Portals.ini: \"\" is not refuse or allow for missions; using allow"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // One bad line per file, so each row yields exactly one problem.
        support::writeFile("Portals.ini", std::string("[travel]\r\n") + row.line + "\r\n");
        const SettingsRead read = readSettingsFile("./Portals.ini");
        EXPECT_EQ(read.problems, std::vector<std::string>{row.problem});
        const Settings defaults;
        EXPECT_EQ(read.values.travelCostCents, defaults.travelCostCents);
        EXPECT_EQ(read.values.travelCooldownSeconds, defaults.travelCooldownSeconds);
        // Every refuse flag stays off, which is the allow default.
        EXPECT_FALSE(read.values.refuseWanted || read.values.refuseInCombat ||
                     read.values.refuseOnMission);
    }
    // Both maxima are inclusive, and REFUSE is accepted in capitals.
    support::writeFile("Portals.ini",
                       "[travel]\r\ncost=10000\r\ncooldown=3600\r\nwanted=REFUSE\r\n");
    const SettingsRead read = readSettingsFile("./Portals.ini");
    EXPECT_TRUE(read.problems.empty());
    // 10000 dollars is stored as 1000000 cents.
    EXPECT_EQ(read.values.travelCostCents, 1000000);
    EXPECT_EQ(read.values.travelCooldownSeconds, 3600);
    EXPECT_TRUE(read.values.refuseWanted);
    // One line for each value that differs from its default, with the default shown beside it.
    EXPECT_EQ(
        describeChangedSettings(read.values),
        (std::vector<std::string>{"cost = 10000.00 (default 0.00)", "cooldown = 3600 (default 0)",
                                  "wanted = refuse (default allow)"}));
}

// ==== the actions at a hub ==================================================================
namespace {
// Three portals meet at the crossing: town.ini and mill.ini by their first ends, fort.ini by
// its second.
constexpr emu::Vec3 crossing{1000.0f, 0.0f, 0.0f};

// Town's and mill's first ends and fort's second end all lie within 0.3 of the crossing, so
// standing there puts the player at a hub of three.
void writeCrossing() {
    std::filesystem::remove_all("Portals");
    makePortalsFolder();
    support::writePortalFile(
        "town.ini", support::PortalFields{crossing, {1000.0f, 300.0f, 0.0f}, "Crossing", "Town"});
    support::writePortalFile(
        "mill.ini",
        support::PortalFields{{1000.3f, 0.0f, 0.0f}, {1300.0f, 0.0f, 0.0f}, "Crossing", "Mill"});
    support::writePortalFile(
        "fort.ini",
        support::PortalFields{{700.0f, 0.0f, 0.0f}, {1000.0f, 0.3f, 0.0f}, "Fort", "Crossing"});
}

// The plug-in started at the crossing, and Q pressed until the prompt names the mill.
void chooseTheMill() {
    writeCrossing();
    startClean();
    standAt(crossing);
    emu::runFrame();
    // Presses the next-destination control up to three times, stopping once the prompt names the
    // mill.
    for (int i = 0; i < 3 && emu::host().prompt.label != "Teleport to Mill (2/3)" &&
                    emu::host().prompt.label.rfind("Teleport to Mill", 0) != 0;
         ++i) {
        emu::pressControl(static_cast<std::uint32_t>(gameValues::pageNextControlHash));
        emu::runFrame();
    }
    // The label must begin with the mill's choice, whatever its position in the hub.
    ASSERT_EQ(emu::host().prompt.label.rfind("Teleport to Mill (", 0), 0u)
        << emu::host().prompt.label;
    // Clears the records so each action's messages and texts start empty.
    emu::clearRecords();
}

// Reads the bytes of all three files before an action, so it can be checked which ones changed.
std::map<std::string, std::string> filesBefore() {
    std::map<std::string, std::string> files;
    for (const char* name : {"town.ini", "mill.ini", "fort.ini"}) {
        files[name] = support::readFile(std::string("Portals/") + name);
    }
    return files;
}

// Every file but mill.ini as it was.
void expectOnlyTheMillChanged(const std::map<std::string, std::string>& before) {
    for (const auto& [name, bytes] : before) {
        if (name != "mill.ini") {
            EXPECT_EQ(support::readFile("Portals/" + name), bytes) << name;
        }
    }
}
} // namespace

TEST(HubActions, deleteRenameAndMoveTakeThePortalThePromptNames) {
    support::WorkingFolder folder;
    {
        SCOPED_TRACE("delete");
        ASSERT_NO_FATAL_FAILURE(chooseTheMill());
        const auto before = filesBefore();
        // The first delete chord only asks for confirmation, naming both titles of the chosen
        // portal.
        chord(vk::del);
        EXPECT_EQ(
            emu::objectiveTexts(),
            std::vector<std::string>{std::string(messages::confirmDelete) + "Crossing - Mill"});
        chord(vk::del);
        EXPECT_EQ(emu::objectiveTexts().back(), messages::deleted);
        // The second chord moves mill.ini into the deleted subfolder instead of erasing it.
        EXPECT_FALSE(std::filesystem::exists("Portals/mill.ini"));
        EXPECT_TRUE(std::filesystem::exists("Portals/deleted/mill.ini"));
        expectOnlyTheMillChanged(before);
        support::stopPlugin();
    }
    {
        SCOPED_TRACE("rename");
        ASSERT_NO_FATAL_FAILURE(chooseTheMill());
        const auto before = filesBefore();
        emu::queueTypedText("Mill Road");
        // The rename chord opens the keyboard on the title of the mill's end at the hub,
        // "Crossing", and the typed text replaces it.
        chord(vk::f2);
        emu::runFrames(2);
        ASSERT_FALSE(emu::objectiveTexts().empty());
        EXPECT_EQ(emu::objectiveTexts().back(), messages::with(messages::renamed, "Mill Road"));
        // The default text shows that the end the player stands at was renamed, not the far end.
        EXPECT_EQ(emu::host().keyboard.defaultText, "Crossing");
        EXPECT_NE(support::readFile("Portals/mill.ini").find("title=Mill Road\r\n"),
                  std::string::npos);
        expectOnlyTheMillChanged(before);
        support::stopPlugin();
    }
    {
        SCOPED_TRACE("move");
        ASSERT_NO_FATAL_FAILURE(chooseTheMill());
        const auto before = filesBefore();
        // The move chord shows the moving instruction for the end at the hub; the spot key then
        // fixes its new place.
        chord(vk::f3);
        EXPECT_EQ(textsNow(), std::vector<std::string>{messages::moving("Crossing")});
        standAt({1010.0f, 5.0f, 1.0f});
        pressSpotKey();
        emu::runFrame();
        EXPECT_EQ(emu::objectiveTexts().back(), messages::moved);
        // The mill's first end x changes from 1000.3 to 1010, and the other files keep their
        // bytes.
        EXPECT_EQ(support::readFile("Portals/mill.ini").find("x=1000.300000"), std::string::npos);
        EXPECT_NE(support::readFile("Portals/mill.ini").find("x=1010.000000\r\n"),
                  std::string::npos);
        expectOnlyTheMillChanged(before);
        support::stopPlugin();
    }
}
