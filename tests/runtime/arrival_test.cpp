// The arrival behind the screen fade as the game sees it, frame by frame: the fade out, the
// world loaded at the far end, the moves, the ground settling around the player, the fade
// in; each wait's limit in game time; the screen the game already has dark; what the log
// says of a limit reached; and that no way through leaves the screen dark.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace scenario;

namespace {

// The player stands at the Mill and arrives at the Ridge.
const emu::Vec3 mill{1000.0f, 20.0f, 5.0f};
const emu::Vec3 ridge{1000.0f, 120.0f, 5.0f};
constexpr std::uint64_t fadeMillis = 500;
constexpr std::uint64_t slotFifty = 0x42480000; // 50.0f
// Game time of one frame, rounded up to the game timer's whole milliseconds.
constexpr std::int32_t frameMillis = 17;

support::PortalFields millToRidge() {
    return support::PortalFields{mill, ridge, "Mill", "Ridge"};
}

// How many frames each thing the arrival waits for takes in the emulated game; -1 never.
struct Loading {
    int fadeOut;
    int scene;
    int collision;
    int aroundPlayer;
};

// What else the game does: a load scene of its own already running, a refused start, and
// how many fade ins do not take.
struct Game {
    bool otherScene = false;
    bool startRefused = false;
    int fadeInsIgnored = 0;
};

void setLoading(Loading loading) {
    emu::WorldLoading& world = emu::host().loading;
    world.fadeOutFrames = loading.fadeOut;
    world.sceneFrames = loading.scene;
    world.collisionFrames = loading.collision;
    world.aroundEntityFrames = loading.aroundPlayer;
}

// The log's lines about arrivals that reached a limit, without their time of day.
std::vector<std::string> loggedLines() {
    return support::logTextsStartingWith("Teleport to (");
}

std::string logLineFor(const char* what) {
    return std::string("Teleport to (1000.00, 120.00, 5.00): ") + what;
}

// The plug-in started with the one portal, the player at the Mill with the prompt showing,
// the log kept here and the call log empty.
void standAtMill(Loading loading) {
    startWithRecords({millToRidge()});
    setLoading(loading);
    standAt(mill);
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    emu::clearRecords();
}

// --- Expected calls ---------------------------------------------------------------------
std::vector<std::uint64_t> pointSlots(emu::Vec3 at) {
    return {emu::floatSlot(at.x), emu::floatSlot(at.y), emu::floatSlot(at.z)};
}

support::ExpectedCall call(std::uint64_t hash, const std::vector<std::uint64_t>& slots = {}) {
    support::ExpectedCall expected{hash, {}};
    for (std::uint64_t slot : slots) {
        expected.slots.emplace_back(slot);
    }
    return expected;
}

std::vector<support::ExpectedCall> askFadedOut() {
    return {call(hashes::getGameTimer), call(hashes::isScreenFadedOut)};
}

std::vector<support::ExpectedCall> startLoading() {
    std::vector<std::uint64_t> sphere = pointSlots(ridge);
    sphere.push_back(slotFifty);
    sphere.push_back(0);
    return {call(hashes::requestCollisionAtCoord, pointSlots(ridge)),
            call(hashes::isLoadSceneActive), call(hashes::loadSceneStartSphere, sphere)};
}

// The collision requested where a load scene is already running: none started.
std::vector<support::ExpectedCall> startLoadingBeside() {
    return {call(hashes::requestCollisionAtCoord, pointSlots(ridge)),
            call(hashes::isLoadSceneActive)};
}

// A frame of the world's wait with no scene of the arrival's own: collision alone asked.
std::vector<support::ExpectedCall> askCollision() {
    return {call(hashes::getGameTimer), call(hashes::requestCollisionAtCoord, pointSlots(ridge)),
            call(hashes::hasCollisionLoadedAtCoord, pointSlots(ridge))};
}

std::vector<support::ExpectedCall> askLoaded(bool sceneLoaded) {
    std::vector<support::ExpectedCall> calls = {
        call(hashes::getGameTimer), call(hashes::requestCollisionAtCoord, pointSlots(ridge)),
        call(hashes::isLoadSceneLoaded)};
    if (sceneLoaded) {
        calls.push_back(call(hashes::hasCollisionLoadedAtCoord, pointSlots(ridge)));
    }
    return calls;
}

// The ground around the player: asked at once after the moves, then once a frame.
std::vector<support::ExpectedCall> groundQuestion() {
    return {call(hashes::playerPed), call(hashes::hasCollisionLoadedAroundEntity, {player()})};
}

std::vector<support::ExpectedCall> askGround() {
    std::vector<support::ExpectedCall> calls = {call(hashes::getGameTimer)};
    for (const support::ExpectedCall& question : groundQuestion()) {
        calls.push_back(question);
    }
    return calls;
}

std::vector<support::ExpectedCall> fadeIn() {
    return {call(hashes::doScreenFadeIn, {fadeMillis})};
}

// The frame after a fade in: the screen asked whether it is still fully dark.
std::vector<support::ExpectedCall> askScreenBack() {
    return askFadedOut();
}

std::vector<support::ExpectedCall> stopLoading() {
    return {call(hashes::loadSceneStop)};
}

// The one-frame teleport with no companion about: the vehicle and mount asked after, then the
// player moved to the Ridge.
std::vector<support::ExpectedCall> moves() {
    const std::uint64_t none = 0;
    const std::vector<std::uint64_t> coordsOfPlayer = {player(), 1, 1};
    const std::vector<std::uint64_t> coordsOfNone = {none, 1, 1};
    // From the player at the Mill to "no entity", which stands at the origin.
    std::vector<std::uint64_t> toNone = pointSlots(mill);
    for (std::uint64_t slot : pointSlots({0.0f, 0.0f, 0.0f})) {
        toNone.push_back(slot);
    }
    toNone.push_back(1);
    std::vector<std::uint64_t> move = {player()};
    for (std::uint64_t slot : pointSlots(ridge)) {
        move.push_back(slot);
    }
    for (std::uint64_t slot : {0u, 0u, 1u, 0u}) {
        move.push_back(slot);
    }
    return {call(hashes::playerPed),
            call(hashes::entityCoords, coordsOfPlayer),
            call(hashes::playersLastVehicle),
            call(hashes::entityCoords, coordsOfNone),
            call(hashes::distanceBetween, toNone),
            call(hashes::playerPed),
            call(hashes::entityCoords, coordsOfPlayer),
            call(hashes::playerPed),
            call(hashes::lastMountOfPed, {player()}),
            call(hashes::entityCoords, coordsOfNone),
            call(hashes::distanceBetween, toNone),
            call(hashes::playerPed),
            call(hashes::isPedOnMount, {player()}),
            call(hashes::isPedInAnyVehicle, {player(), 0}),
            call(hashes::setEntityCoords, move)};
}

// The completion frame from the prompt's answer on: the screen asked once, the end found, the
// prompt switched off and the fade out begun.
std::vector<support::ExpectedCall> completion() {
    const std::uint64_t prompt = emu::host().prompt.handle;
    std::vector<std::uint64_t> atMill = pointSlots(mill);
    for (std::uint64_t slot : pointSlots(mill)) {
        atMill.push_back(slot);
    }
    atMill.push_back(1);
    return {call(hashes::isPromptCompleted, {prompt, 0}),
            call(hashes::isScreenFadedOut),
            call(hashes::playerPed),
            call(hashes::entityCoords, {player(), 1, 1}),
            call(hashes::distanceBetween, atMill),
            call(hashes::getGameTimer),
            call(hashes::setPromptEnabled, {prompt, 0}),
            call(hashes::setPromptVisible, {prompt, 0}),
            call(hashes::doScreenFadeOut, {fadeMillis})};
}

std::vector<support::ExpectedCall>
joined(std::initializer_list<std::vector<support::ExpectedCall>> parts) {
    std::vector<support::ExpectedCall> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A stretch of frames that each make the same calls.
struct Frames {
    int count;
    std::vector<support::ExpectedCall> calls;
};

// Checks the frames after the completion frame one by one, then that the frame after them is
// the tick's own again.
void expectFramesAfterCompletion(std::uint64_t completionFrame, const std::vector<Frames>& spans) {
    std::uint64_t frame = completionFrame;
    for (const Frames& span : spans) {
        for (int i = 0; i < span.count; ++i) {
            ++frame;
            SCOPED_TRACE("frame " + std::to_string(frame - completionFrame) +
                         " after the completion");
            ASSERT_NO_FATAL_FAILURE(support::expectCalls(callsInFrame(frame), span.calls));
        }
    }
    const std::vector<std::uint64_t> next = hashesInFrame(frame + 1);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), hashes::setPromptEnabled) << "the tick resumes after the fade in";
}

// The completion frame's calls from the prompt's answer on.
void expectCompletionFrame(std::uint64_t frame) {
    std::vector<emu::NativeCallRecord> calls = callsInFrame(frame);
    auto answer = std::find_if(calls.begin(), calls.end(), [](const auto& record) {
        return record.hash == hashes::isPromptCompleted;
    });
    calls.erase(calls.begin(), answer);
    support::expectCalls(calls, completion());
}

// Completes the prompt and runs frames until the tick is its own again after the fade in,
// or `limit` frames. Returns the completion frame.
std::uint64_t completeAndArrive(int limit = 1000) {
    completePrompt();
    const std::uint64_t completed = frameNow();
    emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, limit);
    // The screen is watched a second after the fade in, and each second again while it stays
    // dark: the rows drop at most two.
    emu::runFrames(3 * 60 + 1);
    return completed;
}

// The game time a wait took: the timer's reading in `end` less its reading in `start`.
std::int32_t millisBetween(std::uint64_t start, std::uint64_t end) {
    const auto readingIn = [](std::uint64_t frame) {
        const auto reads = callsOfInFrame(hashes::getGameTimer, frame);
        EXPECT_EQ(reads.size(), 1u) << "the timer is read once in frame " << frame;
        return reads.empty() ? 0u : static_cast<std::uint32_t>(reads[0].result[0]);
    };
    return static_cast<std::int32_t>(readingIn(end) - readingIn(start));
}

// A wait that reached its limit: at least the limit, and at most one frame past it.
void expectLimitReached(std::uint64_t start, std::uint64_t end, std::int32_t limit) {
    const std::int32_t took = millisBetween(start, end);
    EXPECT_GE(took, limit);
    EXPECT_LE(took, limit + frameMillis);
}

} // namespace

TEST(ArrivalBehindFade, callsFrameByFrameAsTheGameAnswers) {
    // A limit reached: the frames after the completion in which its wait began and ended.
    struct Limit {
        int from = 0;
        int to = 0;
        std::int32_t millis = 0;
    };
    struct Row {
        const char* label;
        Loading loading;
        std::vector<Frames> frames; // after the completion frame
        Limit limit;                // none when millis is 0
        std::vector<std::string> log;
        Game game = {};
    };
    // The expected calls name the player's handle, the one every fresh host gives.
    support::freshHost();
    // A fast load whose fade in the game drops: the screen asked for a second, then faded in
    // once more, and asked until it is back.
    const std::vector<Frames> fadedInAgain = {
        {1, joined({askFadedOut(), startLoading()})},
        {1, joined({askLoaded(true), stopLoading(), moves(), groundQuestion()})},
        {1, joined({askGround(), fadeIn()})},
        {59, askScreenBack()},
        {1, joined({askScreenBack(), fadeIn()})},
        {1, askScreenBack()},
    };
    // Two dropped: a second more, and a third fade in.
    std::vector<Frames> fadedInAThirdTime = fadedInAgain;
    fadedInAThirdTime.back() = {59, askScreenBack()};
    fadedInAThirdTime.push_back({1, joined({askScreenBack(), fadeIn()})});
    fadedInAThirdTime.push_back({1, askScreenBack()});
    const Row rows[] = {
        {"fast load: a frame for each step",
         {1, 1, 1, 1},
         {
             {1, joined({askFadedOut(), startLoading()})},
             {1, joined({askLoaded(true), stopLoading(), moves(), groundQuestion()})},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {},
         {}},
        // Dark after 30 frames; the scene loaded 40 frames after its start, the collision
        // 50; the ground 10 frames after the move.
        {"slow load: the scene and the collision both awaited",
         {30, 40, 50, 10},
         {
             {29, askFadedOut()},
             {1, joined({askFadedOut(), startLoading()})},
             {39, askLoaded(false)},
             {10, askLoaded(true)},
             {1, joined({askLoaded(true), stopLoading(), moves(), groundQuestion()})},
             {9, askGround()},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {},
         {}},
        // 600 frames of 1/60 s are the first to reach 10 s.
        {"a scene that never loads: 10 s, then the move and the fade in",
         {1, -1, 1, 1},
         {
             {1, joined({askFadedOut(), startLoading()})},
             {599, askLoaded(false)},
             {1, joined({askLoaded(false), stopLoading(), moves(), groundQuestion()})},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {1, 601, 10000},
         {logLineFor(messages::worldLoadTimedOut)}},
        {"a fade never reported: 1 s",
         {-1, 1, 1, 1},
         {
             {59, askFadedOut()},
             {1, joined({askFadedOut(), startLoading()})},
             {1, joined({askLoaded(true), stopLoading(), moves(), groundQuestion()})},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {0, 60, 1000},
         {logLineFor(messages::fadeOutTimedOut)}},
        // Another load scene is running: none started, none stopped, collision alone awaited.
        {"a load scene already running",
         {1, 1, 1, 1},
         {
             {1, joined({askFadedOut(), startLoadingBeside()})},
             {1, joined({askCollision(), moves(), groundQuestion()})},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {},
         {},
         {true, false, 0}},
        {"a load scene the game refuses to start: never stopped",
         {1, 1, 1, 1},
         {
             {1, joined({askFadedOut(), startLoading()})},
             {1, joined({askCollision(), moves(), groundQuestion()})},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {},
         {},
         {false, true, 0}},
        // The screen still fully dark a second after the fade in: one more, 60 frames later.
        {"a fade in that does not take: faded in again",
         {1, 1, 1, 1},
         fadedInAgain,
         {3, 63, 1000},
         {logLineFor(messages::fadeInRetried)},
         {false, false, 1}},
        {"two fade ins do not take: faded in a third time",
         {1, 1, 1, 1},
         fadedInAThirdTime,
         {3, 63, 1000},
         {logLineFor(messages::fadeInRetried)},
         {false, false, 2}},
        {"collision around the player never loaded: 2 s",
         {1, 1, 1, -1},
         {
             {1, joined({askFadedOut(), startLoading()})},
             {1, joined({askLoaded(true), stopLoading(), moves(), groundQuestion()})},
             {119, askGround()},
             {1, joined({askGround(), fadeIn()})},
             {1, askScreenBack()},
         },
         {2, 122, 2000},
         {logLineFor(messages::groundTimedOut)}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_NO_FATAL_FAILURE(standAtMill(row.loading));
        // The arrival's frames only: the tick's pad question would open the tick's frames.
        pluginState().settings.padEnabled = false;
        emu::host().loading.otherSceneActive = row.game.otherScene;
        emu::host().loading.sceneStartRefused = row.game.startRefused;
        emu::host().loading.fadeInsIgnored = row.game.fadeInsIgnored;

        const std::uint64_t completed = completeAndArrive();

        expectCompletionFrame(completed);
        expectFramesAfterCompletion(completed, row.frames);
        if (row.limit.millis != 0) {
            expectLimitReached(completed + static_cast<std::uint64_t>(row.limit.from),
                               completed + static_cast<std::uint64_t>(row.limit.to),
                               row.limit.millis);
        }
        EXPECT_EQ(where(player()), pointText(ridge));
        EXPECT_TRUE(emu::isScreenClear());
        EXPECT_EQ(loggedLines(), row.log);
    }
}

// The game drops fade ins again and again: the screen is faded in again each second it stays
// fully dark, and comes back within 10 s of game time after the first fade in; a screen still
// dark then is left to the game, and the log says so. Presses of the prompt meanwhile wait.
TEST(ArrivalBehindFade, aDarkScreenIsFadedInEachSecondForTenSeconds) {
    struct Row {
        int dropped;
        int fadeIns;
        bool back;
    };
    const Row rows[] = {{1, 2, true}, {2, 3, true}, {5, 6, true}, {9, 10, true}, {20, 10, false}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dropped) + " fade ins dropped");
        ASSERT_NO_FATAL_FAILURE(standAtMill({1, 1, 1, 1}));
        pluginState().settings.padEnabled = false;
        emu::host().loading.fadeInsIgnored = row.dropped;

        completePrompt();
        ASSERT_TRUE(emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, 100));
        const std::uint64_t firstFadeIn = frameNow();
        // The player presses the prompt again and again while the screen stays dark: the
        // presses wait, and the fade ins go on.
        for (int frame = 0; frame < 11 * 60; ++frame) {
            if (!emu::isScreenClear() && frame % 20 == 0) {
                emu::pressPromptControl();
            }
            emu::runFrames(1);
        }

        EXPECT_EQ(emu::callsOf(hashes::doScreenFadeOut).size(), 1u);
        EXPECT_EQ(where(player()), pointText(ridge));
        const std::vector<emu::NativeCallRecord> fadeIns = emu::callsOf(hashes::doScreenFadeIn);
        ASSERT_EQ(fadeIns.size(), static_cast<std::size_t>(row.fadeIns));
        for (std::size_t i = 1; i < fadeIns.size(); ++i) {
            EXPECT_GE(millisBetween(fadeIns[i - 1].frame, fadeIns[i].frame), 1000);
            EXPECT_LE(millisBetween(fadeIns[i - 1].frame, fadeIns[i].frame), 1017);
        }
        EXPECT_LE(millisBetween(firstFadeIn, fadeIns.back().frame), 10000);
        EXPECT_EQ(emu::isScreenClear(), row.back);
        std::vector<std::string> expected = {logLineFor(messages::fadeInRetried)};
        if (!row.back) {
            expected.push_back(logLineFor(messages::screenStayedDark));
        }
        EXPECT_EQ(loggedLines(), expected);
        // The plug-in's frames go on: the tick runs again at the far end.
        EXPECT_FALSE(callsOfInFrame(hashes::setPromptEnabled, frameNow()).empty());
        support::stopPlugin();
    }
}

TEST(ArrivalBehindFade, everyLimitReachedIsLoggedInOrder) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(standAtMill({-1, -1, -1, -1}));

    completeAndArrive();

    EXPECT_EQ(loggedLines(), (std::vector<std::string>{logLineFor(messages::fadeOutTimedOut),
                                                       logLineFor(messages::worldLoadTimedOut),
                                                       logLineFor(messages::groundTimedOut)}));
    EXPECT_EQ(where(player()), pointText(ridge));
    EXPECT_TRUE(emu::isScreenClear());
}

TEST(ArrivalBehindFade, screenAlreadyDarkMovesNobodyAndFadesNothing) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(standAtMill({1, 1, 1, 1}));
    emu::host().loading.screenDark = true;

    completePrompt();

    std::vector<emu::NativeCallRecord> calls = callsInFrame(frameNow());
    ASSERT_GE(calls.size(), 2u);
    const std::vector<emu::NativeCallRecord> last(calls.end() - 2, calls.end());
    support::expectCalls(last, {call(hashes::isPromptCompleted, {emu::host().prompt.handle, 0}),
                                call(hashes::isScreenFadedOut)});
    emu::runFrames(3);
    EXPECT_EQ(where(player()), pointText(mill));
    EXPECT_TRUE(emu::callsOf(hashes::setEntityCoords).empty());
    EXPECT_EQ(emu::host().loading.fadeOuts, 0);
    EXPECT_EQ(emu::host().loading.fadeIns, 0);
    EXPECT_EQ(emu::callsOf(hashes::isScreenFadedOut).size(), 1u);
}

TEST(ArrivalBehindFade, screenIsAskedAboutOnlyWhenThePromptCompletes) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(standAtMill({1, 1, 1, 1}));

    emu::runFrames(5);
    standAt({1000.0f, 60.0f, 5.0f});
    emu::runFrames(5);

    EXPECT_TRUE(emu::callsOf(hashes::isScreenFadedOut).empty());
}

TEST(ArrivalBehindFade, noKeyIsLookedAtAndNothingIsDrawnUntilTheFadeIn) {
    support::WorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(standAtMill({5, 5, 5, 5}));
    completePrompt();
    const std::uint64_t completed = frameNow();

    // Left CTRL with T, with Delete, with F5, each tapped while the screen is dark.
    for (int key : {vk::t, vk::del, vk::f5}) {
        emu::tapKey(vk::leftControl);
        emu::tapKey(key);
        emu::runFrames(3);
    }
    ASSERT_TRUE(emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, 100));
    const std::uint64_t fadedIn = frameNow();
    EXPECT_TRUE(emu::host().markers.empty());
    for (const emu::KeyQuery& query : emu::host().keyQueries) {
        EXPECT_TRUE(query.frame <= completed || query.frame > fadedIn)
            << "key " << query.virtualKey << " asked in frame " << query.frame;
    }
    for (const emu::NativeCallRecord& record : emu::host().calls) {
        if (record.frame > completed && record.frame <= fadedIn) {
            EXPECT_NE(record.hash, hashes::drawMarker);
            EXPECT_NE(record.hash, hashes::displayText);
        }
    }

    emu::runFrames(5);
    EXPECT_FALSE(emu::host().keyboard.open);
    EXPECT_TRUE(emu::host().objectives.empty());
    EXPECT_EQ(markersNow(), (std::vector<std::string>{"1000,20,5@75", "1000,120,5@75"}));
}

TEST(ArrivalBehindFade, failureInsideTheArrivalStillGivesTheScreenBack) {
    struct Row {
        const char* label;
        std::uint64_t failing;
    };
    const Row rows[] = {
        {"a move fails", hashes::setEntityCoords},
        {"the load scene's question fails", hashes::isLoadSceneLoaded},
        {"the ground's question fails", hashes::hasCollisionLoadedAroundEntity},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_NO_FATAL_FAILURE(standAtMill({2, 2, 2, 2}));
        emu::host().throwingNative = row.failing;

        completeAndArrive(100);

        EXPECT_TRUE(emu::isScreenClear());
        EXPECT_FALSE(emu::host().loading.sceneLoading);
        EXPECT_EQ(emu::host().loading.fadeIns, 1);
        EXPECT_TRUE(emu::host().fault.empty());
    }
}

// Whatever the game answers and whenever, the arrival ends with the screen faded in, within
// 13.5 s of game time of the completion.
TEST(ArrivalBehindFade, lastFadeIsAFadeInWithinThirteenAndAHalfSeconds) {
    std::mt19937 random(20);
    // A count of frames from never to somewhat beyond the step's limit.
    const auto frames = [&random](int most) {
        return std::uniform_int_distribution<int>(-1, most)(random);
    };
    support::WorkingFolder folder;
    for (int run = 0; run < 40; ++run) {
        const Loading loading{frames(80), frames(700), frames(700), frames(150)};
        const std::uint32_t timerBase =
            std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFFFFu)(random);
        const bool dark = run % 8 == 7;
        SCOPED_TRACE("run " + std::to_string(run) + ": frames " + std::to_string(loading.fadeOut) +
                     ", " + std::to_string(loading.scene) + ", " +
                     std::to_string(loading.collision) + ", " +
                     std::to_string(loading.aroundPlayer) + "; timer from " +
                     std::to_string(timerBase) + (dark ? "; dark" : ""));
        ASSERT_NO_FATAL_FAILURE(standAtMill(loading));
        emu::host().gameTimerBase = timerBase;
        emu::host().loading.screenDark = dark;

        // A press in the dark starts nothing: a few frames show it.
        const std::uint64_t completed = completeAndArrive(dark ? 5 : 1000);

        std::vector<emu::NativeCallRecord> fades;
        for (const emu::NativeCallRecord& record : emu::host().calls) {
            if (record.hash == hashes::doScreenFadeOut || record.hash == hashes::doScreenFadeIn) {
                fades.push_back(record);
            }
        }
        if (dark) {
            EXPECT_TRUE(fades.empty());
            EXPECT_EQ(where(player()), pointText(mill));
            continue;
        }
        ASSERT_EQ(fades.size(), 2u);
        EXPECT_EQ(fades.back().hash, hashes::doScreenFadeIn);
        EXPECT_LE(millisBetween(completed, fades.back().frame), 13500);
        EXPECT_TRUE(emu::isScreenClear());
        EXPECT_EQ(where(player()), pointText(ridge));
    }
}

// A game clock that steps back, leaps ahead by more than half its range or stands still
// neither holds the screen dark nor ends the wait early: a frame counts only its forward step,
// and the frames alone end the wait at three times its limit at 60 frames a second. The
// scene never loads; the clock changes in the fifth frame of the world's wait.
TEST(ArrivalBehindFade, anyGameClockEndsTheWaitsWithinTheirFrames) {
    // Frames from the completion to the fade in: the fade out's one, the world's wait
    // (600 frames of game time, one more for a frame that counts nothing; 1,800 frames of
    // 1/60 s for 10 s at three times), the ground's one.
    constexpr std::uint64_t steadyFrames = 1 + 600 + 1;
    constexpr std::uint64_t oneFrameLost = steadyFrames + 1;
    constexpr std::uint64_t stoppedFrames = 1 + 1800 + 1;
    // The next frame's reading this many milliseconds before this frame's.
    const auto setBack = [](std::uint32_t millis) {
        emu::host().gameTimerBase -= millis + static_cast<std::uint32_t>(frameMillis);
    };
    struct Row {
        const char* label;
        std::function<void()> change;
        std::uint64_t fadeInFrame; // after the completion frame
    };
    const Row rows[] = {
        {"the clock as it runs", [] {}, steadyFrames},
        {"set back 1 ms", [&] { setBack(1); }, oneFrameLost},
        {"set back 60 s", [&] { setBack(60000); }, oneFrameLost},
        {"set back 2^31 ms", [&] { setBack(0x80000000u); }, oneFrameLost},
        {"leapt ahead 2^31 + 1 ms", [] { emu::host().gameTimerBase += 0x80000001u; }, oneFrameLost},
        // One frame counts 1 s rather than 60: 983 ms gained, 59 frames fewer.
        {"leapt ahead 60 s", [] { emu::host().gameTimerBase += 60000u; }, steadyFrames - 59},
        {"stopped", [] { emu::host().gameTimerStoppedAt = emu::gameTimerMillis(); }, stoppedFrames},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_NO_FATAL_FAILURE(standAtMill({1, -1, 1, 1}));
        emu::host().gameTimerBase = 0x7FFF0000u;
        completePrompt();
        const std::uint64_t completed = frameNow();
        emu::runFrames(5);
        row.change();

        ASSERT_TRUE(emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, 3000));

        EXPECT_EQ(frameNow() - completed, row.fadeInFrame);
        emu::runFrame();
        EXPECT_EQ(where(player()), pointText(ridge));
        EXPECT_TRUE(emu::isScreenClear());
        EXPECT_EQ(loggedLines(), std::vector<std::string>{logLineFor(messages::worldLoadTimedOut)});
    }
}
