// The left CTRL+T wizard as the game and the disk see it: the instruction texts and the
// messages frame by frame, the pauses, the keys, the character lookups, the file written
// byte for byte, every way out, and the typed names and titles made safe.

#include "creation/wizard.h"
#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>

using namespace scenario;

namespace {

// Spots recorded at (10.5, -20.25, 3.0) and (100, 200, 51), titled Camp and Town.
const WizardRun campAndTown{{10.5f, -20.25f, 3.0f}, {100.0f, 200.0f, 51.0f}};
// Each z in the expected file is 1.0 below the height recorded at the key press (3.0 becomes 2.0,
// 51.0 becomes 50.0), while x and y are kept. The CRLF line ends, six decimals and key order are
// the exact bytes a save of this run must produce.
const std::string campAndTownFile = "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                                    "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                                    "title=Camp\r\ntitle2=Town\r\nheading=0.000000\r\n"
                                    "heading2=0.000000\r\n";

// Two ends 100 apart along y at the same height, titled Mill and Ridge. Tests write it into
// Portals either before start-up, so the first load sees it, or after, so only a reload brings it
// in.
const support::PortalFields millPortal{
    {1000.0f, 20.0f, 5.0f}, {1000.0f, 120.0f, 5.0f}, "Mill", "Ridge"};

// Lists the bare names directly in `folder`, without going into subfolders.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration order is unspecified, so the names are sorted to let tests compare them
    // with a fixed, sorted vector.
    std::sort(names.begin(), names.end());
    return names;
}

// No native call and no key query in any frame from `first` to `last`.
void expectIdle(std::uint64_t first, std::uint64_t last) {
    // Both bounds are inclusive. When `first` is greater than `last` nothing is checked, which
    // happens when a pause ends on the very next frame.
    for (std::uint64_t frame = first; frame <= last; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(callsInFrame(frame).empty());
        // Each frame scans the whole key-query log, so a query recorded in any frame of the range
        // fails the check.
        for (const emu::KeyQuery& query : emu::host().keyQueries) {
            EXPECT_NE(query.frame, frame);
        }
    }
}

// Keeps the host's log order, so a test can check which key was asked about first as well as how
// many queries there were.
std::vector<emu::KeyQuery> keyQueriesInFrame(std::uint64_t frame) {
    std::vector<emu::KeyQuery> queries;
    for (const emu::KeyQuery& query : emu::host().keyQueries) {
        if (query.frame == frame) {
            queries.push_back(query);
        }
    }
    return queries;
}

// Returns hashes.size() when the hash is absent. An EXPECT_LT therefore fails if its left hash is
// missing, but passes when only its right hash is missing and the left one is present.
std::size_t indexOf(const std::vector<std::uint64_t>& hashes, std::uint64_t hash) {
    return static_cast<std::size_t>(std::find(hashes.begin(), hashes.end(), hash) - hashes.begin());
}

// Lets files grow to `bytes` at most while it lives; a write past the limit fails with
// EFBIG instead of raising SIGXFSZ.
struct FileSizeLimit {
    // The limits in force before the object, kept so the destructor can put them back.
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;

    // Only the soft limit is lowered. The hard limit is copied from `previous`, so raising the
    // soft limit back in the destructor stays permitted.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        // SIGXFSZ is ignored for the object's lifetime. A write beyond the limit then returns an
        // error instead of ending the test process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, in the reverse order of the constructor.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // Copying is deleted so that only one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

} // namespace

// ==== a whole run =======================================================================

TEST(CreationWizard, writesThePairAndReloadsItInTheSameFrame) {
    // Each test builds its own WorkingFolder, and all the relative paths below, such as
    // "Portals/camp.ini", are resolved against the working folder.
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();

    // Runs the whole wizard with campAndTown's spots, titles and file name, and stops at the save
    // frame.
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(campAndTown));

    EXPECT_EQ(support::readFile("Portals/camp.ini"), campAndTownFile);
    // The save frame posts exactly one message: the saved message carrying the file name.
    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{messages::withPath(messages::saved, "camp.ini")});
    // The tick went on over the reloaded list: the player stands 1.0 above the second end.
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"10.5,-20.25,2@75", "100,200,50@75"}));
    // Only the title of the end the player stands at is drawn, and the prompt shows there. This
    // proves the reloaded portal is live within the same tick.
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Town"});
    EXPECT_TRUE(promptShows());
    // The full message history in order: each title request, each confirmation, the file-name
    // request, then the result.
    EXPECT_EQ(
        emu::objectiveTexts(),
        (std::vector<std::string>{messages::firstTitle, messages::firstSaved, messages::secondTitle,
                                  messages::secondSaved, messages::fileName,
                                  messages::withPath(messages::saved, "camp.ini")}));
}

// Follows one run frame by frame. Each step lands exactly pauseFrames after the previous one, and
// every frame in between makes no native call and no key query.
TEST(CreationWizard, pausesLast150FramesAndTheSaveEndsInOneFrame) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    // Queued answers are consumed in order by each keyboard opening: first title, second title,
    // file name.
    emu::queueTypedText("Camp");
    emu::queueTypedText("Town");
    emu::queueTypedText("camp");
    standAt(campAndTown.firstSpot);
    startWizard();

    const std::uint64_t firstSpot = pressSpotKey();
    EXPECT_EQ(objectivesInFrame(firstSpot), std::vector<std::string>{messages::firstTitle});

    emu::runFrames(pauseFrames);
    const std::uint64_t firstTitle = frameNow();
    // Confirms that pauseFrames is 150. The title keyboard opens in the first frame after the
    // pause, not during it.
    EXPECT_EQ(firstTitle, firstSpot + 150);
    expectIdle(firstSpot + 1, firstTitle - 1);
    // The queued text completes at once, so the keyboard opens, its result is read and the
    // confirmation is posted all in the same frame.
    EXPECT_EQ(callsOfInFrame(hashes::openKeyboard, firstTitle).size(), 1u);
    EXPECT_EQ(objectivesInFrame(firstTitle), std::vector<std::string>{messages::firstSaved});

    // The pause after the first spot's message comes before the second loop's first frame.
    emu::runFrames(pauseFrames - 1);
    expectIdle(firstTitle + 1, frameNow());
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionSecond});

    standAt(campAndTown.secondSpot);
    const std::uint64_t secondSpot = pressSpotKey();
    EXPECT_EQ(objectivesInFrame(secondSpot), std::vector<std::string>{messages::secondTitle});

    emu::runFrames(pauseFrames);
    const std::uint64_t secondTitle = frameNow();
    expectIdle(secondSpot + 1, secondTitle - 1);
    EXPECT_EQ(callsOfInFrame(hashes::openKeyboard, secondTitle).size(), 1u);
    EXPECT_EQ(objectivesInFrame(secondTitle), std::vector<std::string>{messages::secondSaved});

    emu::runFrames(pauseFrames);
    const std::uint64_t askName = frameNow();
    expectIdle(secondTitle + 1, askName - 1);
    // The frame that asks for the file name opens no keyboard yet. That keyboard opens one pause
    // later, in the save frame.
    EXPECT_TRUE(callsOfInFrame(hashes::openKeyboard, askName).empty());
    EXPECT_EQ(objectivesInFrame(askName), std::vector<std::string>{messages::fileName});

    emu::runFrames(pauseFrames);
    const std::uint64_t saved = frameNow();
    expectIdle(askName + 1, saved - 1);
    // The name is read, the file written, the message posted, the list reloaded and the tick
    // finished, all in this one frame.
    EXPECT_EQ(callsOfInFrame(hashes::openKeyboard, saved).size(), 1u);
    EXPECT_EQ(objectivesInFrame(saved),
              std::vector<std::string>{messages::withPath(messages::saved, "camp.ini")});
    EXPECT_EQ(markersNow().size(), 2u);
    const std::vector<std::uint64_t> hashes = hashesInFrame(saved);
    // Call order inside the save frame: the saved message, then the reload's tick switches the
    // prompt on, then the markers are drawn.
    EXPECT_LT(indexOf(hashes, hashes::setObjectiveText), indexOf(hashes, hashes::setPromptEnabled));
    EXPECT_LT(indexOf(hashes, hashes::setPromptEnabled), indexOf(hashes, hashes::drawMarker));
}

// Checks the native calls of each press frame. The player's character is looked up once, at the
// first press. The second press reuses that handle even after the player's ped has changed.
TEST(CreationWizard, spotIsReadInTheFrameOfItsKeyPressThroughOneCharacterLookup) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText("Camp");
    emu::queueTypedText("Town");
    emu::queueTypedText("camp");
    standAt(campAndTown.firstSpot);
    startWizard();
    const emu::Handle character = player();

    // The press's frame: the device of the last input (the keyboard: T is tested), the
    // lookup (player id, then its character), the position, the way the character faces, and
    // only then the message asking for the title.
    const std::uint64_t firstPress = pressSpotKey();
    // Native calls in the order they were made during the press frame, so indexes 1 to 4 match the
    // hashes listed below.
    const std::vector<emu::NativeCallRecord> pressCalls = callsInFrame(firstPress);
    EXPECT_EQ(hashesInFrame(firstPress),
              (std::vector<std::uint64_t>{hashes::isUsingKeyboardAndMouse, hashes::playerId,
                                          hashes::playerPedOfId, hashes::entityCoords,
                                          hashes::getEntityHeading, hashes::createVarString,
                                          hashes::setObjectiveText, hashes::showObjectiveText,
                                          hashes::clearObjectiveText}));
    ASSERT_EQ(pressCalls.size(), 9u);
    // The player-id call takes no arguments.
    EXPECT_TRUE(pressCalls[1].args.empty());
    EXPECT_EQ(pressCalls[2].args, std::vector<std::uint64_t>{7});
    // The ped lookup returns the character handle that the position and heading calls use as their
    // first argument.
    EXPECT_EQ(pressCalls[2].result[0], character);
    EXPECT_EQ(pressCalls[3].args, (std::vector<std::uint64_t>{character, 1, 1}));
    EXPECT_EQ(pressCalls[4].args, (std::vector<std::uint64_t>{character}));

    // The title's frame reads no position any more.
    emu::runFrames(pauseFrames);
    // The title frame holds only the keyboard calls and the message calls: no device question and
    // no position read.
    EXPECT_EQ(hashesInFrame(frameNow()),
              (std::vector<std::uint64_t>{hashes::openKeyboard, hashes::keyboardStatus,
                                          hashes::keyboardResult, hashes::keyboardResult,
                                          hashes::createVarString, hashes::setObjectiveText,
                                          hashes::showObjectiveText, hashes::clearObjectiveText}));

    // Another ped becomes the player's; the recorded character walks to the second spot.
    emu::host().playerPed = emu::addPed({500.0f, 500.0f, 0.0f});
    emu::placeEntity(character, campAndTown.secondSpot);
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
    const std::uint64_t secondPress = pressSpotKey();
    // Unlike the first press, this press has no player-id or ped lookup calls.
    EXPECT_EQ(hashesInFrame(secondPress),
              (std::vector<std::uint64_t>{hashes::isUsingKeyboardAndMouse, hashes::entityCoords,
                                          hashes::getEntityHeading, hashes::createVarString,
                                          hashes::setObjectiveText, hashes::showObjectiveText,
                                          hashes::clearObjectiveText}));
    EXPECT_EQ(callsOfInFrame(hashes::entityCoords, secondPress).at(0).args,
              (std::vector<std::uint64_t>{character, 1, 1}));
    EXPECT_EQ(callsOfInFrame(hashes::getEntityHeading, secondPress).at(0).args,
              (std::vector<std::uint64_t>{character}));
    ASSERT_TRUE(runUntilMessage(messages::secondSaved));
    // The second title frame reads no position either.
    EXPECT_TRUE(callsOfInFrame(hashes::entityCoords, frameNow()).empty());

    ASSERT_NO_FATAL_FAILURE(finishSave());
    // Across the whole run, the player id and the player's ped are each asked for exactly once.
    EXPECT_EQ(emu::callsOf(hashes::playerId).size(), 1u);
    EXPECT_EQ(emu::callsOf(hashes::playerPedOfId).size(), 1u);
    EXPECT_EQ(support::readFile("Portals/camp.ini"), campAndTownFile);
}

// The spot is taken from where the player stood at the key press. Moving the player afterwards,
// during the pauses and the keyboard input, does not change the written file.
TEST(CreationWizard, spotIsWhereTWasPressedNotWhereThePlayerRodeOn) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText("Camp");
    emu::queueTypedText("Town");
    emu::queueTypedText("camp");
    standAt(campAndTown.firstSpot);
    startWizard();
    // The second standAt below happens after the position read, so it cannot reach the file.
    pressSpotKey();
    // The player rides on during the pause and the keyboard; the spot stays where T was.
    standAt({-1.0f, -1.0f, -1.0f});
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    standAt(campAndTown.secondSpot);
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
    pressSpotKey();
    standAt({-2.0f, -2.0f, -2.0f});
    ASSERT_NO_FATAL_FAILURE(finishSave());

    EXPECT_EQ(support::readFile("Portals/camp.ini"), campAndTownFile);
}

// ==== the keys inside the wizard ========================================================

TEST(CreationWizard, startingPressRecordsNothingAndRecordingFrameDrawsNoInstruction) {
    // CTRL+T starts the wizard in the frame it is pressed, and the same press does not record a
    // spot. T must be released and pressed again before a spot is recorded.
    support::WorkingFolder folder;
    makePortalsFolder();
    support::writePortalFile("mill.ini", millPortal);
    startClean();
    // Standing at the mill's first end would make the tick fade these markers and draw the title.
    // Seeing 250 markers and no title below shows the tick is suspended.
    standAt({1000.0f, 20.0f, 5.0f}); // at the mill: the tick would draw its title and markers
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::t);
    emu::runFrame();
    ASSERT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});

    // T held on: each frame draws the instruction and records nothing; the tick is suspended
    // (the mill's markers show as for a player away from it, without its title).
    for (int i = 0; i < 10; ++i) {
        emu::runFrame();
        EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
        // Alpha 250 is the marker strength for a player who is not at that portal. This is the
        // opposite of the faint 75 drawn when the player stands at it.
        EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@250", "1000,120,5@250"}));
    }
    emu::releaseKey(vk::t);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
    EXPECT_TRUE(emu::objectiveTexts().empty());

    emu::pressKey(vk::t);
    emu::runFrame();

    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::firstTitle});
    // The recording frame draws no instruction text at all.
    EXPECT_TRUE(emu::host().texts.empty());
    // Only T was asked about in the recording frame: no CTRL or Y test follows it.
    const auto queries = keyQueriesInFrame(frameNow());
    // Only one key query is made in the recording frame, and it is synchronous. Once T is found
    // pressed, the CTRL and Y checks are skipped.
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_FALSE(queries[0].async);
    EXPECT_EQ(queries[0].virtualKey, 0x54);
}

// ==== the portals in sight while a spot is awaited =====================================

namespace {
// The five natives of the wizard's instruction line, centred at (0.5, 0.9), the first of
// them at `first` in the log.
std::vector<support::ExpectedCall> instructionCalls(std::size_t first, const char* text) {
    // The same value is used for every colour component.
    constexpr std::uint64_t opaque = 0xFF;
    constexpr std::uint64_t scale0342 = 0x3EAF1AA0;
    return {
        {hashes::setTextColor, {opaque, opaque, opaque, opaque}},
        {hashes::setTextScale, {scale0342, scale0342}},
        {hashes::setTextCentre, {1}},
        {hashes::createVarString,
         {10, support::textSlot(gameValues::literalString), support::textSlot(text)}},
        {hashes::displayText,
         {support::resultOfCall(first + 3), emu::floatSlot(0.5f), emu::floatSlot(0.9f)}},
    };
}

// Each frame's first call while the pad is on: which device the player used last.
const support::ExpectedCall deviceQuestion{hashes::isUsingKeyboardAndMouse, {0}};

// Builds the expected drawMarker call from the slots markerSlots computes for the position and
// alpha, with each slot matched exactly.
support::ExpectedCall markerCall(emu::Vec3 at, std::uint64_t alpha) {
    const std::vector<std::uint64_t> slots = markerSlots(at, alpha);
    return {hashes::drawMarker, std::vector<support::ExpectedSlot>(slots.begin(), slots.end())};
}

// Joins groups of expected calls into one log in the order the frame makes them.
void append(std::vector<support::ExpectedCall>& calls,
            const std::vector<support::ExpectedCall>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
}
} // namespace

// While a spot is awaited, the wizard draws its instruction and the loaded portals itself, because
// the tick is suspended. Around the pauses and the keyboard it draws nothing. A cancel hands the
// same frame back to the tick.
TEST(CreationWizard, portalsStayInSightWhileASpotIsAwaited) {
    const emu::Vec3 millStart{1000.0f, 20.0f, 5.0f};
    const emu::Vec3 millEnd{1000.0f, 120.0f, 5.0f};
    const emu::Vec3 ford{-50.0f, 0.0f, 1.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    support::WorkingFolder folder;
    // The second record's far end is "nan": like the tick, the wizard draws no marker there.
    startWithRecords(
        {{millStart, millEnd, "Mill", "Ridge"}, {ford, {nan, 0.0f, 0.0f}, "Ford", "X"}});
    // The prompt handle is captured now so the expected calls can name it as their first argument.
    const std::uint64_t prompt = emu::host().prompt.handle;
    emu::queueTypedText("Camp");
    // At the mill's first end: the tick draws its title, faint markers and the prompt.
    standAt(offset(millStart, 0.0f, 0.0f, 1.0f));
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    ASSERT_EQ(textsNow(), std::vector<std::string>{"Mill"});
    // Every portal as for a player at none of them, in list order.
    const std::vector<support::ExpectedCall> away = {
        markerCall(millStart, 250), markerCall(millEnd, 250), markerCall(ford, 250)};

    // CTRL+T's frame: the tick's device question, the prompt goes off, then the first
    // instruction and the markers; the wizard asks nothing more in the tick's frame.
    emu::clearRecords();
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::t);
    emu::runFrame();
    // The tick asks which device was used and then turns its prompt off. Only after that does the
    // wizard draw, which is why the instruction's calls start at index 3.
    std::vector<support::ExpectedCall> expected = {deviceQuestion,
                                                   {hashes::setPromptEnabled, {prompt, 0}},
                                                   {hashes::setPromptVisible, {prompt, 0}}};
    append(expected, instructionCalls(3, messages::instructionFirst));
    append(expected, away);
    {
        SCOPED_TRACE("the frame of CTRL+T");
        support::expectCallLog(expected);
    }
    EXPECT_FALSE(promptShows());

    // Each frame that waits: the device of the last input (the keyboard), the instruction,
    // then the markers; no title, no prompt.
    emu::releaseKey(vk::leftControl);
    emu::releaseKey(vk::t);
    // The instruction calls start at index 1 here, after the single device question.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("waiting for the first spot, frame " + std::to_string(i));
        emu::clearRecords();
        emu::runFrame();
        expected = {deviceQuestion};
        append(expected, instructionCalls(1, messages::instructionFirst));
        append(expected, away);
        support::expectCallLog(expected);
        // The player is still at the mill's end, and completing its prompt now does nothing.
        emu::pressPromptControl();
        EXPECT_FALSE(emu::host().prompt.completionPending);
    }

    // The recording frame draws neither the instruction nor a marker.
    const emu::Vec3 spot{30.0f, 40.0f, 8.0f};
    standAt(spot);
    // The recorded spot is 1.0 above where its marker will be drawn.
    const std::uint64_t recorded = pressSpotKey();
    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_TRUE(callsOfInFrame(hashes::drawMarker, recorded).empty());

    // The pauses and the keyboard draw nothing; the second loop's first frame, at the mill's
    // other end, draws the second instruction, the portals, and the first spot faint, 1.0
    // below where the player stood.
    emu::clearRecords();
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    // No markers are drawn from the recording through the title keyboard, and none during the
    // second pause either.
    EXPECT_TRUE(emu::callsOf(hashes::drawMarker).empty());
    emu::runFrames(pauseFrames - 1);
    EXPECT_TRUE(emu::callsOf(hashes::drawMarker).empty());
    standAt(offset(millEnd, 0.0f, 0.0f, 1.0f));
    emu::clearRecords();
    emu::runFrame();
    expected = {deviceQuestion};
    append(expected, instructionCalls(1, messages::instructionSecond));
    append(expected, away);
    // The first spot follows the loaded portals as a faint marker at z = 8 − 1 = 7.
    expected.push_back(markerCall(offset(spot, 0.0f, 0.0f, -1.0f), 75));
    {
        SCOPED_TRACE("waiting for the second spot");
        support::expectCallLog(expected);
    }

    // A cancel's frame: the instruction and the markers before it; then the tick, with its
    // title, its faint markers and the prompt, in the same frame.
    emu::clearRecords();
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::y);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
    // The wizard's four markers come first: three at 250, then the recorded spot at 75. The tick
    // follows with the mill faint, because the player stands at its end, and Ford at 250. Ford's
    // near end therefore appears twice.
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@250", "1000,120,5@250",
                                                      "-50,0,1@250", "30,40,7@75", "1000,20,5@75",
                                                      "1000,120,5@75", "-50,0,1@250"}));
    const std::vector<std::uint64_t> hashes = hashesInFrame(frameNow());
    EXPECT_LT(indexOf(hashes, hashes::displayText), indexOf(hashes, hashes::drawMarker));
    EXPECT_LT(indexOf(hashes, hashes::drawMarker), indexOf(hashes, hashes::setObjectiveText));
    // The wizard's instruction and then the tick's title of the end the player stands at, Ridge,
    // both drawn in this one frame.
    EXPECT_EQ(textsNow(), (std::vector<std::string>{messages::instructionSecond, "Ridge"}));
    EXPECT_TRUE(promptShows());
}

// A key held down records at most one spot. The second spot needs T to be seen released and then
// pressed again.
TEST(CreationWizard, onePressRecordsOneSpot) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText("Camp");
    emu::queueTypedText("Town");
    startWizard();

    // T goes down and stays down through the title and both pauses.
    emu::pressKey(vk::t);
    emu::runFrame();
    ASSERT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::firstTitle});
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
    // Twenty more frames with T still down after the second instruction appears: no second title
    // is asked for.
    emu::runFrames(20);
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionSecond});
    EXPECT_EQ(emu::objectiveTexts().size(), 2u);

    emu::releaseKey(vk::t);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts().size(), 2u);
    emu::pressKey(vk::t);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts().back(), messages::secondTitle);
}

// A cancel during the first loop still draws that frame's instruction and markers before posting
// the message. Nothing else follows: no keyboard and no file.
TEST(CreationWizard, cancelInTheFirstLoopDrawsTheInstructionFirst) {
    support::WorkingFolder folder;
    makePortalsFolder();
    support::writePortalFile("mill.ini", millPortal);
    startClean();
    startWizard();
    emu::runFrames(3);

    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::y);
    emu::runFrame();

    const std::uint64_t cancelled = frameNow();
    EXPECT_EQ(objectivesInFrame(cancelled), std::vector<std::string>{messages::creationCancelled});
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
    const std::vector<std::uint64_t> hashes = hashesInFrame(cancelled);
    EXPECT_LT(indexOf(hashes, hashes::displayText), indexOf(hashes, hashes::setObjectiveText));
    // The wizard's markers with its instruction, then the tick's, which goes on in the same
    // frame.
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@250", "1000,120,5@250",
                                                      "1000,20,5@250", "1000,120,5@250"}));

    // 400 frames is longer than two pauses, so a late title request or save would show up here.
    emu::runFrames(400);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
    EXPECT_TRUE(emu::callsOf(hashes::openKeyboard).empty());
    EXPECT_EQ(folderEntries("Portals"), std::vector<std::string>{"mill.ini"});
}

// Cancelling after the first spot and title writes nothing. The only keyboard opened is the one
// for the first title.
TEST(CreationWizard, cancelInTheSecondLoopDiscardsTheFirstSpot) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText("Camp");
    startWizard();
    pressSpotKey();
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));

    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::y);
    emu::runFrame();

    EXPECT_EQ(objectivesInFrame(frameNow()), std::vector<std::string>{messages::creationCancelled});
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionSecond});
    emu::runFrames(400);
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::firstTitle, messages::firstSaved,
                                        messages::creationCancelled}));
    EXPECT_EQ(emu::callsOf(hashes::openKeyboard).size(), 1u);
    EXPECT_TRUE(folderEntries("Portals").empty());
}

// Y alone is never queried. The wizard asks about Y only while left CTRL is held.
TEST(CreationWizard, yCancelsOnlyWithLeftCtrlHeld) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    startWizard();

    // The frame in which the Y press is first seen.
    const std::uint64_t pressed = frameNow() + 1;
    emu::pressKey(vk::y);
    emu::runFrames(5);
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
    for (const emu::KeyQuery& query : emu::host().keyQueries) {
        // Any Y query from the press frame on fails this check. Queries from earlier frames are
        // allowed.
        EXPECT_TRUE(query.frame < pressed || query.virtualKey != vk::y);
    }

    // Y already down when CTRL goes down: its entry is clear, so the first frame cancels.
    emu::pressKey(vk::leftControl);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
}

// A run started while CTRL and Y are still held from a cancel does not cancel again until Y has
// been released and then pressed with CTRL held.
TEST(CreationWizard, yStillHeldFromACancelDoesNotCancelTheNextRun) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    startWizard();
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::y);
    emu::runFrame();
    ASSERT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});

    // CTRL and Y stay down; a fresh T press starts the next run.
    emu::pressKey(vk::t);
    emu::runFrame();
    ASSERT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});
    emu::releaseKey(vk::t);
    emu::runFrames(5);
    // Still just the first cancel message, even though CTRL and Y are held through these frames.
    EXPECT_EQ(emu::objectiveTexts().size(), 1u);
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirst});

    // Y must be seen up with CTRL held before it cancels again.
    emu::releaseKey(vk::y);
    emu::runFrame();
    // Releasing Y is a frame with no cancel. The next press of Y is the one that cancels.
    EXPECT_EQ(emu::objectiveTexts().size(), 1u);
    emu::pressKey(vk::y);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::creationCancelled, messages::creationCancelled}));
}

// ==== the other ways out ================================================================

TEST(CreationWizard, emptyTitleEndsTheRunWithoutWriting) {
    // One row per title prompt and per kind of empty answer. A cancelled keyboard posts its own
    // message before the invalid-input message.
    struct Row {
        const char* label;
        bool atSecondTitle;
        bool cancelled; // the keyboard backed out of, rather than confirmed empty
        std::vector<std::string> messages;
        std::vector<std::string> lastFrame;
    };
    const std::string invalid = messages::invalidInput;
    const Row rows[] = {
        {"first typed empty", false, false, {messages::firstTitle, invalid}, {invalid}},
        {"first cancelled",
         false,
         true,
         {messages::firstTitle, messages::cancelledInput, invalid},
         {messages::cancelledInput, invalid}},
        {"second typed empty",
         true,
         false,
         {messages::firstTitle, messages::firstSaved, messages::secondTitle, invalid},
         {invalid}},
        {"second cancelled",
         true,
         true,
         {messages::firstTitle, messages::firstSaved, messages::secondTitle,
          messages::cancelledInput, invalid},
         {messages::cancelledInput, invalid}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts again from an empty Portals folder with fresh records.
        startInEmptyPortalsFolder();
        if (row.atSecondTitle) {
            // For the second-title rows, the first title must be answered before the empty one.
            emu::queueTypedText("Camp");
        }
        if (row.cancelled) {
            emu::queueCancelledInput();
        } else {
            emu::queueTypedText("");
        }
        startWizard();
        pressSpotKey();
        if (row.atSecondTitle) {
            ASSERT_TRUE(runUntilDrawn(messages::instructionSecond));
            pressSpotKey();
        }

        // Runs until the invalid-input message is posted, which ends the run.
        ASSERT_TRUE(runUntilMessage(invalid));

        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        EXPECT_EQ(objectivesInFrame(frameNow()), row.lastFrame);
        // The tick goes on in the same frame and switches the prompt off.
        EXPECT_EQ(hashesInFrame(frameNow()).back(), hashes::setPromptVisible);
        // The first spot was read at its key press, before any title.
        EXPECT_EQ(emu::callsOf(hashes::playerId).size(), 1u);
        // Nothing further happens, and the folder stays empty.
        emu::runFrames(400);
        EXPECT_EQ(emu::objectiveTexts(), row.messages);
        EXPECT_TRUE(folderEntries("Portals").empty());
    }
}

// An empty or cancelled file name ends the run after both titles, with no write and no reload.
TEST(CreationWizard, emptyFileNameCancelsWithoutWritingOrReloading) {
    struct Row {
        const char* label;
        bool cancelled;
        std::vector<std::string> lastFrame;
    };
    const std::string invalid = messages::invalidInput;
    const Row rows[] = {
        {"typed empty", false, {invalid}},
        {"cancelled", true, {messages::cancelledInput, invalid}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startInEmptyPortalsFolder();
        // Only a reload would bring this file in.
        support::writePortalFile("mill.ini", millPortal);
        WizardRun run = campAndTown;
        run.fileName = "";
        run.cancelFileName = row.cancelled;

        ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));

        EXPECT_EQ(objectivesInFrame(frameNow()), row.lastFrame);
        EXPECT_EQ(emu::objectiveTexts().back(), invalid);
        EXPECT_EQ(folderEntries("Portals"), std::vector<std::string>{"mill.ini"});
        EXPECT_EQ(portalCount(pluginState().portals), 0u);
        EXPECT_TRUE(emu::host().markers.empty());
        // Three keyboards: the two titles and the file name. No keyboard opens again after an
        // empty name.
        EXPECT_EQ(emu::callsOf(hashes::openKeyboard).size(), 3u);
    }
}

// With no Portals folder at start-up, the run still reaches the file-name prompt without creating
// the folder. The save then creates it and writes the file.
TEST(CreationWizard, missingFolderIsMadeJustBeforeTheWrite) {
    support::WorkingFolder folder;
    support::startPlugin();
    ASSERT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::portalsMissing, messages::noPortals}));
    emu::clearRecords();

    ASSERT_NO_FATAL_FAILURE(runWizardToFileName(campAndTown));
    // Up to the name prompt, the folder still does not exist.
    EXPECT_FALSE(std::filesystem::exists("Portals"));
    ASSERT_NO_FATAL_FAILURE(finishSave());

    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{messages::withPath(messages::saved, "camp.ini")});
    EXPECT_EQ(folderEntries("Portals"), std::vector<std::string>{"camp.ini"});
    EXPECT_EQ(support::readFile("Portals/camp.ini"), campAndTownFile);
    // The reload after the save finds the new file and loads the pair, shown here as two faint
    // markers.
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"10.5,-20.25,2@75", "100,200,50@75"}));
}

// The reload after the failed save finds no folder either, and says nothing of it: the
// failure stays the last message, the one the player reads.
TEST(CreationWizard, folderThatCannotBeMadeIsReportedByTheSaveAlone) {
    // A file named Portals stands where the folder would go.
    support::WorkingFolder folder;
    // A plain file where the folder would go makes the folder impossible to create.
    support::writeFile("Portals", "not a folder");
    startClean();

    ASSERT_NO_FATAL_FAILURE(runWizardToSave(campAndTown));

    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{messages::withPath(messages::notSaved, "camp.ini")});
    // The blocking file's contents are left as they were.
    EXPECT_EQ(support::readFile("Portals"), "not a folder");
    EXPECT_TRUE(emu::host().markers.empty());
    EXPECT_EQ(portalCount(pluginState().portals), 0u);
}

// A taken name posts a notice and asks again. Repeating the same name, in any letter case,
// replaces the taken file; any other name is checked again. A cancel or an empty answer writes
// nothing.
TEST(CreationWizard, takenFileNameIsAskedAgainAndReplacedOnlyByTheSameName) {
    struct Row {
        const char* label;
        std::string typed;
        // The answers given after the first "already exists"; std::nullopt stands for a cancelled
        // keyboard.
        std::vector<std::optional<std::string>> laterNames;
        std::vector<std::string> messagesAfterTheName; // from the first "already exists" on
        std::vector<std::string> entries;
        std::string campBytes; // Portals/camp.ini afterwards
        std::string savedFile; // the new pair's file, empty when none
    };
    const std::string oldCamp = support::portalFileBytes(
        "1.000000", "2.000000", "3.000000", "4.000000", "5.000000", "6.000000", "Old", "Older");
    const std::string campExists = messages::fileExists("camp.ini");
    const std::string millExists = messages::fileExists("mill.ini");
    const std::string invalid = messages::invalidInput;
    // In the CAMP rows, existing camp.ini counts as taken because the comparison ignores case. The
    // notice and the saved message use the typed spelling, but the file replaced is the existing
    // camp.ini.
    const Row rows[] = {
        {"same name again",
         "camp",
         {"camp"},
         {campExists, messages::withPath(messages::saved, "camp.ini")},
         {"camp.ini", "mill.ini"},
         campAndTownFile,
         "camp.ini"},
        {"same name in other letters",
         "camp",
         {"CAMP"},
         {campExists, messages::withPath(messages::saved, "camp.ini")},
         {"camp.ini", "mill.ini"},
         campAndTownFile,
         "camp.ini"},
        {"taken in other letters only, then the same: that file is replaced",
         "CAMP",
         {"camp"},
         {messages::fileExists("CAMP.ini"), messages::withPath(messages::saved, "CAMP.ini")},
         {"camp.ini", "mill.ini"},
         campAndTownFile,
         "camp.ini"},
        {"taken in other letters, then the same",
         "Camp",
         {"cAMP"},
         {messages::fileExists("Camp.ini"), messages::withPath(messages::saved, "Camp.ini")},
         {"Camp.ini", "camp.ini", "mill.ini"},
         oldCamp,
         "Camp.ini"},
        {"a new name",
         "camp",
         {"creek"},
         {campExists, messages::withPath(messages::saved, "creek.ini")},
         {"camp.ini", "creek.ini", "mill.ini"},
         oldCamp,
         "creek.ini"},
        {"a new name that is taken too",
         "camp",
         {"mill", "Mill"},
         {campExists, millExists, messages::withPath(messages::saved, "mill.ini")},
         {"camp.ini", "mill.ini"},
         oldCamp,
         "mill.ini"},
        {"cancelled",
         "camp",
         {std::nullopt},
         {campExists, messages::cancelledInput, invalid},
         {"camp.ini", "mill.ini"},
         oldCamp,
         ""},
        {"typed empty", "camp", {""}, {campExists, invalid}, {"camp.ini", "mill.ini"}, oldCamp, ""},
        {"the taken name made safe first",
         "c\\a\\mp",
         {"C_A_MP"},
         {messages::fileExists("c_a_mp.ini"), messages::withPath(messages::saved, "c_a_mp.ini")},
         {"c_a_mp.ini", "camp.ini", "mill.ini"},
         oldCamp,
         "c_a_mp.ini"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startInEmptyPortalsFolder();
        // Both existing files are written before start-up, so the first load already has them.
        support::writeFile("Portals/camp.ini", oldCamp);
        support::writePortalFile("mill.ini", millPortal);
        if (row.typed == "Camp") {
            // A folder that tells letter cases apart can hold both.
            support::writeFile("Portals/Camp.ini", oldCamp);
        }
        // The typed backslashes are made safe to c_a_mp before the name is checked, so this file
        // is what makes the name taken.
        if (row.typed.find('\\') != std::string::npos) {
            support::writeFile("Portals/c_a_mp.ini", oldCamp);
        }
        WizardRun run = campAndTown;
        run.fileName = row.typed;
        run.laterNames = row.laterNames;
        ASSERT_NO_FATAL_FAILURE(runWizardToFileName(run));
        // Marks where this row's messages begin, so only the messages from the name onward are
        // compared.
        const std::size_t before = emu::objectiveTexts().size();

        // The name's frame posts the question; the keyboard opens again after the pause.
        emu::runFrames(pauseFrames);
        const std::uint64_t asked = frameNow();
        EXPECT_EQ(objectivesInFrame(asked), std::vector<std::string>{row.messagesAfterTheName[0]});
        EXPECT_EQ(callsOfInFrame(hashes::openKeyboard, asked).size(), 1u);
        // One frame short of the next pause: no keyboard opens yet.
        emu::runFrames(pauseFrames - 1);
        EXPECT_TRUE(callsOfInFrame(hashes::openKeyboard, frameNow()).empty());
        ASSERT_NO_FATAL_FAILURE(finishSave());

        const std::vector<std::string> all = emu::objectiveTexts();
        EXPECT_EQ(
            std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            row.messagesAfterTheName);
        EXPECT_EQ(folderEntries("Portals"), row.entries);
        EXPECT_EQ(support::readFile("Portals/camp.ini"), row.campBytes);
        if (row.savedFile.empty()) {
            EXPECT_EQ(portalCount(pluginState().portals), 0u) << "no reload after a cancel";
        } else {
            EXPECT_EQ(support::readFile("Portals/" + row.savedFile), campAndTownFile);
            // Each file in Portals loads as one portal, so after the reload the portal count
            // equals the number of files.
            EXPECT_EQ(portalCount(pluginState().portals), row.entries.size());
        }
        // The three keyboards of a run, plus one for each later answer.
        EXPECT_EQ(emu::callsOf(hashes::openKeyboard).size(), 3u + row.laterNames.size());
    }
}

// A folder standing at the file's path makes the write fail. The failure is reported, and the
// reload still runs, bringing in mill.ini.
TEST(CreationWizard, refusedWriteIsReportedAndTheReloadFollows) {
    // A folder stands where the file would go.
    support::WorkingFolder folder;
    std::filesystem::create_directories("Portals/camp.ini");
    startClean();
    // Written after start-up: only a reload brings it in.
    support::writePortalFile("mill.ini", millPortal);
    // The name is taken (by the folder): the player insists on it.
    WizardRun run = campAndTown;
    // The folder makes camp.ini count as taken, so the same name is given again to insist on it.
    run.laterNames = {"camp"};

    ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));

    EXPECT_EQ(objectivesInFrame(frameNow()),
              std::vector<std::string>{messages::withPath(messages::notSaved, "camp.ini")});
    EXPECT_TRUE(std::filesystem::is_directory("Portals/camp.ini"));
    const std::vector<std::string> markers = markersNow();
    // The mill's 250 marker is present, which shows the reload ran despite the refused write.
    EXPECT_NE(std::find(markers.begin(), markers.end(), "1000,20,5@250"), markers.end());
}

// A write cut short by the file-size limit removes the file only if this save created it. A file
// that existed before is left in place.
TEST(CreationWizard, halfWrittenFileIsRemovedOnlyWhenTheSaveCreatedIt) {
    struct Row {
        const char* label;
        bool existed;
    };
    const Row rows[] = {{"new file", false}, {"existing file", true}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Clears the previous row's files.
        std::filesystem::remove_all("Portals");
        makePortalsFolder();
        if (row.existed) {
            support::writeFile("Portals/camp.ini",
                               support::portalFileBytes("1.000000", "2.000000", "3.000000",
                                                        "4.000000", "5.000000", "6.000000", "Old",
                                                        "Older"));
        }
        startClean();
        WizardRun run = campAndTown;
        if (row.existed) {
            run.laterNames = {"camp"}; // replace it
        }
        ASSERT_NO_FATAL_FAILURE(runWizardToFileName(run));

        {
            // Room for the section line and the first key only.
            FileSizeLimit limit(30);
            ASSERT_NO_FATAL_FAILURE(finishSave());
        }

        EXPECT_EQ(objectivesInFrame(frameNow()),
                  std::vector<std::string>{messages::withPath(messages::notSaved, "camp.ini")});
        EXPECT_EQ(std::filesystem::exists("Portals/camp.ini"), row.existed);
        // The reload after the failure loads the one file left: 1 when it existed before, 0
        // otherwise.
        EXPECT_EQ(portalCount(pluginState().portals), row.existed ? 1u : 0u);
    }
}

// While the keyboard waits for input, each frame only polls its status. It draws no instruction,
// no marker and no title, even at the mill.
TEST(CreationWizard, keyboardOpenForFramesDrawsNothing) {
    support::WorkingFolder folder;
    makePortalsFolder();
    support::writePortalFile("mill.ini", millPortal);
    startClean();
    standAt({1000.0f, 20.0f, 5.0f});
    // The second argument makes the keyboard stay open for a number of frames before the typed
    // text comes back.
    emu::queueTypedText("Camp", 10);
    startWizard();
    pressSpotKey();
    emu::runFrames(pauseFrames);
    ASSERT_EQ(emu::callsOf(hashes::openKeyboard).size(), 1u);

    // Nine frames of status polling only; the text comes back in the frame after.
    for (int i = 0; i < 9; ++i) {
        emu::runFrame();
        EXPECT_TRUE(emu::host().texts.empty());
        EXPECT_TRUE(emu::host().markers.empty());
        EXPECT_EQ(hashesInFrame(frameNow()), std::vector<std::uint64_t>{hashes::keyboardStatus});
    }
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts().back(), messages::firstSaved);
}

// ==== typed names and titles ============================================================

TEST(PortalFileName, typedNameBecomesOneFileNameInThePortalsFolder) {
    struct Row {
        const char* label;
        std::string typed;
        std::string expected;
    };
    // Device names match in any case, alone or before a dot. COM and LPT followed by 0–9 or the
    // superscript bytes ¹²³ count, as do CONIN$ and CONOUT$. Longer names do not.
    const Row rows[] = {
        {"plain", "Camp", "Camp"},
        {"empty", "", ""},
        {"spaces and dots kept", "my camp.v2", "my camp.v2"},
        {"already ends in .ini", "camp.ini", "camp.ini"},
        {"every refused character", "\\/:*?\"<>|", "_________"},
        {"up a folder", "../camp", ".._camp"},
        {"drive and folders", "C:\\Windows\\x", "C__Windows_x"},
        {"control bytes",
         "a\x01"
         "b\tc\nd\re\x1f",
         "a_b_c_d_e_"},
        {"byte 127 and high bytes kept", "a\x7f\xe9", "a\x7f\xe9"},
        {"CON", "CON", "_CON"},
        {"con", "con", "_con"},
        {"Prn", "Prn", "_Prn"},
        {"aux", "aux", "_aux"},
        {"NUL", "NUL", "_NUL"},
        {"COM1", "COM1", "_COM1"},
        {"com9", "com9", "_com9"},
        {"LPT1", "LPT1", "_LPT1"},
        {"lpt9", "lpt9", "_lpt9"},
        {"before a dot", "con.backup", "_con.backup"},
        {"before .ini", "Nul.ini", "_Nul.ini"},
        {"COM0", "COM0", "_COM0"},
        {"lpt0", "lpt0", "_lpt0"},
        {"COM superscript one", "COM\xB9", "_COM\xB9"},
        {"com superscript two", "com\xB2", "_com\xB2"},
        {"COM superscript three", "COM\xB3.ini", "_COM\xB3.ini"},
        {"LPT superscript one", "LPT\xB9", "_LPT\xB9"},
        {"Lpt superscript two", "Lpt\xB2", "_Lpt\xB2"},
        {"LPT superscript three", "LPT\xB3 ", "_LPT\xB3 "},
        {"CONIN$", "CONIN$", "_CONIN$"},
        {"conout$", "conout$.txt", "_conout$.txt"},
        {"COM superscript four is no device", "COM\xB4", "COM\xB4"},
        {"CONIN is no device", "CONIN", "CONIN"},
        {"COM10 is no device", "COM10", "COM10"},
        {"CONSOLE is no device", "CONSOLE", "CONSOLE"},
        {"device inside a name", "icon", "icon"},
        {"LPT alone", "LPT", "LPT"},
        {"240 bytes kept", std::string(240, 'n'), std::string(240, 'n')},
        {"241 bytes cut", std::string(241, 'n'), std::string(240, 'n')},
        {"300 bytes cut", std::string(300, 'x'), std::string(240, 'x')},
        {"refused and long", std::string(250, '?'), std::string(240, '_')},
        {"device and long", "con." + std::string(300, 'a'), "_con." + std::string(235, 'a')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(safePortalFileName(row.typed), row.expected);
    }
}

// Names typed into the wizard, once made safe and with ".ini" appended, land as exactly one file
// inside Portals.
TEST(PortalFileName, typedNamesThroughTheWizardStayInTheFolder) {
    struct Row {
        const char* label;
        std::string typed;
        std::string fileName;
    };
    const Row rows[] = {
        {"slash", "a/b", "a_b.ini"},
        {"up two folders", "..\\..\\evil", ".._.._evil.ini"},
        {"device", "con", "_con.ini"},
        {"suffix typed", "camp.ini", "camp.ini.ini"},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startInEmptyPortalsFolder();
        WizardRun run = campAndTown;
        run.fileName = row.typed;

        ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));

        EXPECT_EQ(objectivesInFrame(frameNow()),
                  std::vector<std::string>{messages::withPath(messages::saved, row.fileName)});
        // Beside the folder only the plug-in's own log, and from the second start on the one
        // before.
        std::vector<std::string> ownEntries = {"Portals", "Portals.log"};
        // Compares addresses to find the first row. Every later row starts the plug-in again,
        // which keeps the previous log beside the new one.
        if (&row != &rows[0]) {
            ownEntries.push_back("Portals.previous.log");
        }
        // The working folder holds nothing written outside Portals except the plug-in's logs.
        EXPECT_EQ(folderEntries("."), ownEntries);
        EXPECT_EQ(folderEntries("Portals"), std::vector<std::string>{row.fileName});
        EXPECT_EQ(support::readFile("Portals/" + row.fileName), campAndTownFile);
        EXPECT_EQ(markersNow().size(), 2u);
    }
}

// In a title, each byte from 1 to 31 becomes a space, so typed text cannot break the title's line
// in the file. Byte 127, high bytes and '=' are kept.
TEST(PortalTitle, controlBytesBecomeSpaces) {
    struct Row {
        const char* label;
        std::string typed;
        std::string expected;
    };
    const Row rows[] = {
        {"plain", "Camp", "Camp"},
        {"carriage return", "A\rB", "A B"},
        {"line feed", "line\nbreak", "line break"},
        {"a section smuggled in", "x\r\n[other]\r\ny=1", "x  [other]  y=1"},
        {"tab", "tab\there", "tab here"},
        {"bytes 1 and 31",
         "\x01"
         "a\x1f",
         " a "},
        {"byte 127, high bytes and '=' kept", "a=\x7f\xe9", "a=\x7f\xe9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(safePortalTitle(row.typed), row.expected);
    }
}

// The line breaks of a typed title become spaces, so the file gets no extra section or key. The
// reload reads back the same flattened title.
TEST(PortalTitle, typedLineBreaksStayOnTheTitleLine) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    WizardRun run = campAndTown;
    run.firstTitle = "Camp\r\n[evil]\r\nx=999";
    run.secondTitle = "To\x01wn";

    ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));

    EXPECT_EQ(support::readFile("Portals/camp.ini"),
              "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n"
              "y2=200.000000\r\nz2=50.000000\r\ntitle=Camp  [evil]  x=999\r\ntitle2=To wn\r\n"
              "heading=0.000000\r\nheading2=0.000000\r\n");
    // The player stands at the second end after the save, so its flattened title is the one drawn.
    EXPECT_EQ(textsNow(), std::vector<std::string>{"To wn"});
    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    // The reloaded pair keeps the first title, spaces included.
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "Camp  [evil]  x=999");
}

// A title with a blank at either end, or enclosed in matching quotes, is written inside double
// quotes. A quote at one end only is written as is. Every case reads back as typed, after control
// bytes become blanks.
TEST(PortalTitle, blanksAndQuotesOfATypedTitleReadBackAsTyped) {
    struct Row {
        const char* label;
        std::string typed;
        std::string line;   // the title line in the file
        std::string loaded; // the title as the reload reads it back
    };
    const Row rows[] = {
        {"plain", "Camp", "title=Camp", "Camp"},
        {"blanks at both ends", " Camp ", "title=\" Camp \"", " Camp "},
        {"a blank at the end", "Camp ", "title=\"Camp \"", "Camp "},
        {"in double quotes", "\"Camp\"", "title=\"\"Camp\"\"", "\"Camp\""},
        {"in single quotes", "'Camp'", "title=\"'Camp'\"", "'Camp'"},
        {"a quote at one end only", "\"Camp", "title=\"Camp", "\"Camp"},
        {"a tab at the end becomes a blank", "Camp\t", "title=\"Camp \"", "Camp "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh working folder for each row, so each save starts with an empty Portals folder.
        support::WorkingFolder folder;
        makePortalsFolder();
        startClean();
        WizardRun run = campAndTown;
        run.firstTitle = row.typed;

        ASSERT_NO_FATAL_FAILURE(runWizardToSave(run));

        EXPECT_EQ(support::readFile("Portals/camp.ini"),
                  "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n"
                  "y2=200.000000\r\nz2=50.000000\r\n" +
                      row.line + "\r\ntitle2=Town\r\nheading=0.000000\r\nheading2=0.000000\r\n");
        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        // The loaded title keeps its blanks and inner quotes; only the enclosing quotes added by
        // the save are removed.
        EXPECT_EQ(std::string(portalAt(pluginState().portals, 0).first.title), row.loaded);
    }
}
