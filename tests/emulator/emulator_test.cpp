// The emulated host's own rules: protocol faults fail loudly on either side, the prompt
// reports one completion per press while it shows, the on-screen keyboard answers as
// queued, waits resume on the frame their time has passed, carriers move their load, keys
// stay down for the frames a test asks, and the pad drives the game's controls as the game
// reads them, the whistle among them.

#include "game/prompt.h"
#include "host/hook.h"
#include "host/native_call.h"
#include "platform/keyboard_service.h"
#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Reads the keyboard status native as an integer; the tests below show 0 while a keyboard is open,
// 1 once text was confirmed, 2 once it was cancelled, and 3 before any keyboard was shown.
std::uint32_t statusNow() {
    return readInt(invokeNative(hashes::keyboardStatus));
}

// The result native hands back a text slot holding an address, which is turned back into a pointer
// through uintptr_t; it is null after a cancel, and reading it while a keyboard is still open
// throws.
const char* resultNow() {
    return reinterpret_cast<const char*>(
        static_cast<std::uintptr_t>(readText(invokeNative(hashes::keyboardResult))));
}

// Every text argument is the same empty string, so only maxLength shapes the answer: a queued
// answer longer than it is cut to that many characters.
void openKeyboard(std::int32_t maxLength) {
    static const char empty[] = "";
    invokeNative(hashes::openKeyboard, 0, empty, empty, empty, empty, empty, empty, maxLength);
}

// One row per protocol fault: name labels the trace, act makes the calls that must fault, and
// message only has to appear somewhere in the thrown text, not match it whole.
struct FaultRow {
    const char* name;
    std::function<void()> act;
    const char* message; // part of the fault's text
};

// Builds a new table on each call, so both fault tests run the same rows; each act expects a
// freshly reset host and leaves it mid-call or faulted.
std::vector<FaultRow> protocolFaults() {
    return {
        {"unknown hash",
         [] {
             // A hash the host has no entry for, so the call itself is refused.
             nativeInit(0x1234567890ABCDEF);
             nativeCall();
         },
         "unknown native 0x1234567890ABCDEF"},
        {"too many slots",
         [] {
             // The player-ped native takes no arguments, so a single pushed slot is one too many.
             nativeInit(hashes::playerPed);
             nativePush64(1);
             nativeCall();
         },
         "takes 0 slots, got 1"},
        {"too few slots",
         [] {
             // The coords native takes three slots; stopping after two shows the count is checked
             // when the call is made, not as slots are pushed.
             nativeInit(hashes::entityCoords);
             nativePush64(100);
             nativePush64(1);
             nativeCall();
         },
         "takes 3 slots, got 2"},
        {"push with no call begun", [] { nativePush64(1); }, "nativePush64 with no native begun"},
        {"call with no call begun", [] { nativeCall(); }, "nativeCall with no native begun"},
        {"init twice without a call",
         [] {
             // The second init comes while the first native is still begun but not called; the
             // expected text names the pending hash.
             nativeInit(hashes::playerPed);
             nativeInit(hashes::playerId);
         },
         "while 0x096275889B8E0EE0 is not called"},
        {"prompt native before any prompt",
         [] { invokeNative(hashes::setPromptEnabled, 0x7001u, true); },
         "prompt native before the prompt was begun"},
        {"prompt native on a handle never begun",
         [] {
             // A prompt does exist here, but 0x7002 is not the handle it was begun with, which
             // gives a different fault from the row before.
             registerTeleportPrompt();
             invokeNative(hashes::setPromptEnabled, 0x7002u, true);
         },
         "prompt native on an unknown prompt handle"},
        {"a prompt begun before the last one ended",
         [] {
             // The second begin comes with no end between it and the first, so prompts cannot be
             // nested.
             registerTeleportPrompt();
             invokeNative(hashes::beginPrompt);
             invokeNative(hashes::beginPrompt);
         },
         "a prompt was begun before the last one was ended"},
        {"32-bit slot not zero-extended",
         [] {
             nativeInit(hashes::entityCoords);
             // The low half holds 100, but the high half is all ones; the host requires a 32-bit
             // value in a 64-bit slot to have a zero high half and calls the first pushed slot
             // slot 1.
             nativePush64(0xFFFFFFFF00000064);
             nativePush64(1);
             nativePush64(1);
             nativeCall();
         },
         "slot 1 is not zero-extended"},
        // The plug-in names and removes only blips it made and the game still has.
        {"removal of a blip never made",
         [] {
             // 12345 was never returned by a blip-adding native on this fresh host.
             std::int32_t blip = 12345;
             invokeNative(hashes::removeBlip, &blip);
         },
         "removeBlip on unknown blip handle 12345"},
        {"removal of a removed blip",
         [] {
             std::int32_t blip = static_cast<std::int32_t>(readInt(invokeNative(
                 hashes::blipAddForCoords, static_cast<std::uint32_t>(gameValues::blipStyleShop),
                 0.0f, 0.0f, 0.0f)));
             // removeBlip takes the handle by address, so the copy keeps the original handle for
             // the second removal whatever the first call leaves in blip.
             std::int32_t again = blip;
             invokeNative(hashes::removeBlip, &blip);
             invokeNative(hashes::removeBlip, &again);
         },
         "which no longer exists"},
        {"removal by a null address",
         [] { invokeNative(hashes::removeBlip, static_cast<std::int32_t*>(nullptr)); },
         "removeBlip with a null blip address"},
        {"sprite of no blip",
         [] {
             // Handle 0 is never a live blip, since the pool test below uses 0 to mean no blip was
             // given.
             invokeNative(hashes::setBlipSprite, 0,
                          static_cast<std::uint32_t>(gameValues::blipSpriteWarp), true);
         },
         "setBlipSprite on unknown blip handle 0"},
        {"load scene stopped that never started", [] { invokeNative(hashes::loadSceneStop); },
         "a load scene stopped that never started"},
        {"load scene asked about with none started",
         [] { invokeNative(hashes::isLoadSceneLoaded); },
         "the load scene is asked about with none started"},
        {"second load scene while one loads",
         [] {
             // Two sphere loads are started back to back, with no stop and no frame between them.
             for (int i = 0; i < 2; ++i) {
                 invokeNative(hashes::loadSceneStartSphere, 1.0f, 2.0f, 3.0f, 50.0f, 0);
             }
         },
         "a load scene started while another is loading"},
        {"fade with too many slots", [] { invokeNative(hashes::doScreenFadeOut, 500, 0); },
         "takes 1 slots, got 2"},
        {"control read in a group not the player's",
         [] {
             // Group 0 is the one the pad helpers below read; any other group is refused outright
             // rather than read as unpressed.
             invokeNative(hashes::isControlPressed, 2,
                          static_cast<std::uint32_t>(controls::frontendRb));
         },
         "control native on group 2"},
    };
}

// Each act runs straight from the test, so the host throws std::logic_error at the faulting call;
// the frame run afterwards must not throw, which shows a fault raised outside the script does not
// stay on the host.
TEST(HostFaults, protocolFaultThrowsOnTheTestSide) {
    for (const FaultRow& row : protocolFaults()) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        try {
            row.act();
            // Reached only when act returned without throwing.
            ADD_FAILURE() << "no fault";
        } catch (const std::logic_error& fault) {
            EXPECT_NE(std::string(fault.what()).find(row.message), std::string::npos)
                << fault.what();
        }
        // Reported once: the host goes on afterwards.
        EXPECT_NO_THROW(emu::runFrame());
    }
}

// The same table run inside the script: the fault is raised through runFrame, the script is
// stopped at the faulting call, and the fault keeps every later frame failing until the host is
// reset.
TEST(HostFaults, protocolFaultInTheScriptFailsTheNextFrame) {
    for (const FaultRow& row : protocolFaults()) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        bool carriedOn = false;
        // Captures by reference; row and carriedOn outlive the frame the script runs in, so this
        // is sound.
        emu::startScript([&] {
            row.act();
            carriedOn = true;
        });
        try {
            emu::runFrame();
            ADD_FAILURE() << "no fault";
        } catch (const std::logic_error& fault) {
            EXPECT_NE(std::string(fault.what()).find(row.message), std::string::npos)
                << fault.what();
        }
        // carriedOn is set only after act returns, so it stays false when the fault ends the
        // script inside act.
        EXPECT_FALSE(carriedOn) << "the script went on past the fault";
        EXPECT_FALSE(emu::isScriptRunning());
        // The fault stands until the host is reset.
        EXPECT_THROW(emu::runFrame(), std::logic_error);
    }
    // Resets the host so the fault left by the last row does not reach later tests.
    support::freshHost();
}

// scriptWait only makes sense on the script's side of a frame, so calling it from the test throws
// at once.
TEST(HostFaults, waitOutsideTheScriptThrows) {
    support::freshHost();
    try {
        scriptWait(0);
        ADD_FAILURE() << "no fault";
    } catch (const std::logic_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("scriptWait called outside the script"),
                  std::string::npos);
    }
}

// 0x1 is a hash the host does not know, so the script faults at its first call.
TEST(HostFaults, scriptFaultStopsItBeforeItsNextNative) {
    support::freshHost();
    emu::startScript([] {
        nativeInit(0x1);
        nativeCall();
    });
    EXPECT_THROW(emu::runFrame(), std::logic_error);
    // The faulting call leaves no record in calls; the fault text is kept in host().fault until
    // freshHost clears it.
    EXPECT_TRUE(emu::host().calls.empty());
    EXPECT_FALSE(emu::host().fault.empty());
    support::freshHost();
    EXPECT_TRUE(emu::host().fault.empty());
    EXPECT_NO_THROW(emu::runFrame());
}

// Each row sets enabled and visible, then presses once: the first query reports the press only
// when both flags are on, a second query never does, and turning both on afterwards does not
// revive a press made while the prompt was off.
TEST(PromptCompletion, onePressGivesOneCompletionOnlyWhileShown) {
    struct Row {
        const char* name;
        bool enabled;
        bool visible;
        bool completes;
    };
    const Row rows[] = {
        {"enabled and visible", true, true, true},
        {"enabled but hidden", true, false, false},
        {"visible but disabled", false, true, false},
        {"disabled and hidden", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // The registered prompt is stored in the plugin's state, and every query below uses its
        // handle.
        pluginState().prompt = registerTeleportPrompt();
        setPromptEnabled(pluginState().prompt.handle, row.enabled);
        setPromptVisible(pluginState().prompt.handle, row.visible);

        // No frame is run before the query, so the completion is visible in the same frame as the
        // press.
        emu::pressPromptControl();
        EXPECT_EQ(isPromptCompleted(pluginState().prompt.handle), row.completes);
        EXPECT_FALSE(isPromptCompleted(pluginState().prompt.handle))
            << "reported twice for one press";
        // Showing it afterwards does not bring back a press made while it was off.
        setPromptEnabled(pluginState().prompt.handle, true);
        setPromptVisible(pluginState().prompt.handle, true);
        EXPECT_FALSE(isPromptCompleted(pluginState().prompt.handle));
        // completionsReported counts what the host has handed out, so it must be exactly 1 for the
        // one showing row and 0 for the rest.
        EXPECT_EQ(emu::host().prompt.completionsReported, row.completes ? 1 : 0);
    }
}

// A press is judged at the end of a frame: hidden when the frame ends, it is dropped, and showing
// the prompt again does not revive it.
TEST(PromptCompletion, hidingThePromptDropsAPendingPress) {
    support::freshHost();
    pluginState().prompt = registerTeleportPrompt();
    setPromptEnabled(pluginState().prompt.handle, true);
    setPromptVisible(pluginState().prompt.handle, true);
    emu::pressPromptControl();
    setPromptVisible(pluginState().prompt.handle, false);
    emu::runFrame();
    setPromptVisible(pluginState().prompt.handle, true);
    EXPECT_FALSE(isPromptCompleted(pluginState().prompt.handle));

    emu::pressPromptControl();
    emu::runFrame();
    EXPECT_TRUE(isPromptCompleted(pluginState().prompt.handle)) << "a press kept while it shows";
}

// Each prompt is tied to its own control: the page-next control completes only the
// next-destination prompt and the enter control only the teleport prompt, each once per press.
TEST(PromptCompletion, eachControlCompletesOnlyItsOwnPrompts) {
    support::freshHost();
    const std::uint32_t teleport = registerTeleportPrompt().handle;
    const std::uint32_t next = registerNextDestinationPrompt().handle;
    ASSERT_NE(teleport, next);
    const auto pageNext = static_cast<std::uint32_t>(gameValues::pageNextControlHash);
    // promptOnControl returns null when no prompt sits on the control, so this is asserted before
    // the result is dereferenced.
    ASSERT_NE(emu::promptOnControl(pageNext), nullptr);
    EXPECT_EQ(emu::promptOnControl(pageNext)->handle, next);
    EXPECT_EQ(emu::findPrompt(next)->label, messages::nextDestination);
    for (std::uint32_t prompt : {teleport, next}) {
        setPromptEnabled(prompt, true);
        setPromptVisible(prompt, true);
    }

    emu::pressControl(pageNext);
    emu::runFrame();
    EXPECT_FALSE(isPromptCompleted(teleport));
    EXPECT_TRUE(isPromptCompleted(next));
    EXPECT_FALSE(isPromptCompleted(next)) << "reported twice for one press";

    // Queried with no frame in between: the enter press completes the teleport prompt only, and
    // next stays false.
    emu::pressControl(static_cast<std::uint32_t>(gameValues::enterControlHash));
    EXPECT_FALSE(isPromptCompleted(next));
    EXPECT_TRUE(isPromptCompleted(teleport));

    // Hidden at the frame's end, the page control's press is dropped.
    emu::pressPromptPageNext();
    // Hidden before the frame ends, so the pending page-next press is dropped just as in the test
    // above.
    setPromptVisible(next, false);
    emu::runFrame();
    setPromptVisible(next, true);
    EXPECT_FALSE(isPromptCompleted(next));
}

// The host keeps every text a prompt has been given, the registration label first, while label
// holds only the newest one.
TEST(PromptTexts, everyTextAPromptIsGivenIsKeptInOrder) {
    support::freshHost();
    const std::uint32_t teleport = registerTeleportPrompt().handle;
    const std::uint32_t next = registerNextDestinationPrompt().handle;

    setPromptText(teleport, "Teleport to Town");
    setPromptText(teleport, "Teleport to Mill (2/3)");

    EXPECT_EQ(emu::host().prompt.texts,
              (std::vector<std::string>{messages::teleport, "Teleport to Town",
                                        "Teleport to Mill (2/3)"}));
    EXPECT_EQ(emu::host().prompt.label, "Teleport to Mill (2/3)");
    EXPECT_EQ(emu::findPrompt(next)->texts, std::vector<std::string>{messages::nextDestination});
    // Four calls: each of the two registrations sets its label once, and then the teleport prompt
    // is set twice, so the last call (index 3) is on the teleport handle.
    const auto calls = emu::callsOf(hashes::setPromptText);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].args[0], teleport);
    // Every prompt text goes through a var string made with the literal-string kind as its first
    // argument.
    EXPECT_EQ(emu::callsOf(hashes::createVarString).back().args[0],
              static_cast<std::uint64_t>(gameValues::literalStringKind));
}

// Each row queues one answer, opens a keyboard and reads the status once per frame: an answer with
// a delay of n frames leaves the status at 0 for n reads and then shows 1 for typed text or 2 for
// a cancel.
TEST(OnScreenKeyboard, queuedAnswersCloseItAsQueued) {
    struct Row {
        const char* name;
        std::function<void()> queue;
        std::vector<std::uint32_t> statusByFrame; // one status read per frame, from opening
        const char* result;                       // null when cancelled
    };
    const Row rows[] = {
        {"typed text at once", [] { emu::queueTypedText("Camp"); }, {1, 1}, "Camp"},
        {"typed text after two frames open",
         [] { emu::queueTypedText("Creek", 2); },
         {0, 0, 1, 1},
         "Creek"},
        {"cancelled at once", [] { emu::queueCancelledInput(); }, {2, 2}, nullptr},
        {"cancelled after a frame open", [] { emu::queueCancelledInput(1); }, {0, 2}, nullptr},
        {"empty text confirmed", [] { emu::queueTypedText(""); }, {1}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // The answer is queued before opening, and the next keyboard opened takes it.
        row.queue();
        openKeyboard(64);
        for (std::size_t frame = 0; frame < row.statusByFrame.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_EQ(statusNow(), row.statusByFrame[frame]);
            emu::runFrame();
        }
        // By the last read the answer has been given, so the keyboard is closed whatever the row.
        EXPECT_FALSE(emu::host().keyboard.open);
        const char* result = resultNow();
        if (row.result == nullptr) {
            // A cancel leaves no text at all, unlike the empty-text row, which gets a non-null "".
            EXPECT_EQ(result, nullptr);
        } else {
            ASSERT_NE(result, nullptr);
            EXPECT_STREQ(result, row.result);
        }
    }
}

// With nothing queued, the keyboard stays open and reports 0 for as long as the test runs frames;
// reading the result or opening a second keyboard meanwhile is a fault.
TEST(OnScreenKeyboard, staysOpenWithNoAnswer) {
    support::freshHost();
    EXPECT_EQ(statusNow(), 3u) << "no keyboard shown yet";
    openKeyboard(64);
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_EQ(statusNow(), 0u) << "frame " << frame;
        emu::runFrame();
    }
    EXPECT_TRUE(emu::host().keyboard.open);
    EXPECT_THROW(resultNow(), std::logic_error) << "result read while open";
    EXPECT_THROW(openKeyboard(64), std::logic_error) << "second keyboard while one is open";
}

// Queued answers go to keyboards in the order they were queued, one per keyboard, and each is cut
// to that keyboard's maxLength: the 70 x's come back as 64 and "third" under a limit of 3 as
// "thi".
TEST(OnScreenKeyboard, answersGoToKeyboardsInTurnAndKeepToTheLimit) {
    support::freshHost();
    const std::string seventy(70, 'x');
    emu::queueTypedText(seventy);
    emu::queueCancelledInput();
    emu::queueTypedText("third");

    openKeyboard(64);
    // No frame is run, so an answer with no delay is available as soon as the keyboard opens.
    EXPECT_EQ(statusNow(), 1u);
    EXPECT_EQ(std::string(resultNow()), std::string(64, 'x'));
    openKeyboard(64);
    EXPECT_EQ(statusNow(), 2u);
    EXPECT_EQ(resultNow(), nullptr);
    openKeyboard(3);
    EXPECT_EQ(statusNow(), 1u);
    EXPECT_STREQ(resultNow(), "thi");
    EXPECT_EQ(emu::host().keyboard.opened, 3);
    EXPECT_TRUE(emu::host().keyboard.queue.empty());
}

// A wait resumes on the first frame by which its time has passed, at 1/60 s a frame: 0 and 1 ms
// take one frame, 17 ms is more than one frame's 16.7 ms and takes two, and 2500 ms is exactly 150
// frames.
TEST(ScriptWaits, waitResumesOnTheFrameItsTimeHasPassed) {
    struct Row {
        const char* name;
        WaitMilliseconds wait;
        std::uint64_t framesLater;
    };
    const Row rows[] = {
        {"0 waits for the next frame", 0, 1},
        {"1 ms waits for the next frame", 1, 1},
        {"one frame's time", 17, 2},
        {"the wizard's pause", 2500, 150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        std::uint64_t waitedAt = 0;
        std::uint64_t resumedAt = 0;
        emu::startScript([&] {
            // Frames are counted from 1, so resumedAt stays 0 until the script has resumed, which
            // is what runUntil waits for.
            waitedAt = emu::host().frame;
            scriptWait(row.wait);
            resumedAt = emu::host().frame;
        });
        // 400 frames leaves room for the longest row's 150.
        ASSERT_TRUE(emu::runUntil([&] { return resumedAt != 0; }, 400));
        EXPECT_EQ(resumedAt - waitedAt, row.framesLater);
        // After resuming, the script has nothing more to do, so it is finished rather than still
        // waiting.
        EXPECT_TRUE(emu::isScriptFinished());
    }
}

// An endless script that waits 0 each time runs once in each frame, and the first frame is frame
// 1.
TEST(ScriptWaits, scriptRunsOnceAFrameBetweenWaits) {
    support::freshHost();
    std::vector<std::uint64_t> frames;
    emu::startScript([&] {
        for (;;) {
            frames.push_back(emu::host().frame);
            scriptWait(0);
        }
    });
    emu::runFrames(4);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    // Resets the host so the endless script does not stay behind it.
    support::freshHost();
}

// Each row builds entities and names which one to move, which ones must end at the same point with
// it and which must stay put: a carrier takes its riders and passengers, nested ones too, while a
// rider moved on its own gets off.
TEST(WorldModel, movingACarrierMovesItsLoad) {
    const emu::Vec3 there{30.0f, -12.0f, 2.0f};
    struct Placed {
        emu::Handle moved;
        // Entities expected to end at the target point with the moved one.
        std::vector<emu::Handle> movedAlong;
        // Entities expected to stay where they were; only their x and y are checked below.
        std::vector<emu::Handle> leftBehind;
    };
    struct Row {
        const char* name;
        std::function<Placed()> build;
    };
    const Row rows[] = {
        {"vehicle with a passenger",
         [] {
             const emu::Handle wagon = emu::addVehicle(emu::Vec3{5.0f, 0, 0});
             const emu::Handle passenger = emu::addPed(emu::Vec3{});
             emu::boardVehicle(passenger, wagon);
             return Placed{wagon, {passenger}, {}};
         }},
        {"vehicle carrying a mount and its rider",
         [] {
             const emu::Handle wagon = emu::addVehicle(emu::Vec3{5.0f, 0, 0});
             const emu::Handle horse = emu::addMount(emu::Vec3{});
             emu::boardVehicle(horse, wagon);
             // The player rides the horse that sits in the wagon, so moving the wagon must carry
             // both.
             emu::mountOn(emu::host().playerPed, horse);
             return Placed{wagon, {horse, emu::host().playerPed}, {}};
         }},
        {"mount with its rider",
         [] {
             const emu::Handle horse = emu::addMount(emu::Vec3{-4.0f, 0, 0});
             emu::mountOn(emu::host().playerPed, horse);
             return Placed{horse, {emu::host().playerPed}, {}};
         }},
        {"rider moved alone gets off",
         [] {
             const emu::Handle horse = emu::addMount(emu::Vec3{-4.0f, 0, 0});
             emu::mountOn(emu::host().playerPed, horse);
             return Placed{emu::host().playerPed, {}, {horse}};
         }},
        {"passenger who left stays",
         [] {
             const emu::Handle wagon = emu::addVehicle(emu::Vec3{5.0f, 0, 0});
             const emu::Handle passenger = emu::addPed(emu::Vec3{});
             emu::boardVehicle(passenger, wagon);
             // The passenger has left before the move, so only the wagon goes.
             emu::leaveVehicle(passenger);
             return Placed{wagon, {}, {passenger}};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        const Placed placed = row.build();
        std::vector<emu::Vec3> before;
        // Positions are taken before the move so the entities left behind can be compared with
        // them afterwards.
        for (emu::Handle entity : placed.leftBehind) {
            before.push_back(emu::positionOf(entity));
        }

        emu::placeEntity(placed.moved, there);

        std::vector<emu::Handle> atThere = placed.movedAlong;
        atThere.push_back(placed.moved);
        for (emu::Handle entity : atThere) {
            EXPECT_EQ(emu::positionOf(entity).x, there.x) << "entity " << entity;
            EXPECT_EQ(emu::positionOf(entity).y, there.y) << "entity " << entity;
            EXPECT_EQ(emu::positionOf(entity).z, there.z) << "entity " << entity;
        }
        for (std::size_t i = 0; i < placed.leftBehind.size(); ++i) {
            EXPECT_EQ(emu::positionOf(placed.leftBehind[i]).x, before[i].x);
            EXPECT_EQ(emu::positionOf(placed.leftBehind[i]).y, before[i].y);
        }
        // Whatever was moved ends up riding nothing and in no vehicle: a rider moved alone has got
        // off its mount.
        EXPECT_EQ(emu::findEntity(placed.moved)->ridingMount, 0u);
        EXPECT_EQ(emu::findEntity(placed.moved)->inVehicle, 0u);
    }
}

// The set-coords native on a vehicle moves the player sitting in it while keeping them seated, and
// the host counts it as one teleport, remembering the vehicle.
TEST(WorldModel, setCoordsNativeMovesTheVehicleWithWhoSitsInIt) {
    support::freshHost();
    const emu::Handle wagon = emu::addVehicle(emu::Vec3{5.0f, 0, 0});
    emu::boardVehicle(emu::host().playerPed, wagon);

    // Arguments after the handle: x, y and z, then four more integer slots.
    invokeNative(hashes::setEntityCoords, wagon, 30.0f, -12.0f, 2.0f, 0, 0, 1, 0);

    EXPECT_EQ(emu::positionOf(emu::host().playerPed).x, 30.0f);
    EXPECT_EQ(emu::positionOf(emu::host().playerPed).y, -12.0f);
    EXPECT_EQ(emu::findEntity(emu::host().playerPed)->inVehicle, wagon);
    EXPECT_EQ(emu::host().teleports, 1u);
    EXPECT_EQ(emu::host().lastVehicle, wagon);
}

// The game keeps a ped's position about 1.0 above its feet; with that height set, a ped
// placed by set-coords stands on its feet at the point, and mounts and vehicles stand at it.
TEST(WorldModel, setCoordsNativeStandsAPedOnItsFeetWhenAHeightIsSet) {
    struct Row {
        const char* name;
        float height;
        emu::EntityKind kind;
        float z; // after a set-coords to height 2
    };
    const Row rows[] = {
        {"ped, no height (the default)", 0.0f, emu::EntityKind::ped, 2.0f},
        {"ped, height 1", 1.0f, emu::EntityKind::ped, 3.0f},
        {"mount, height 1", 1.0f, emu::EntityKind::mount, 2.0f},
        {"vehicle, height 1", 1.0f, emu::EntityKind::vehicle, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        // The height is set before the entity is made and before the native runs, and only the
        // native's placing reads it.
        emu::host().pedHeightAboveFeet = row.height;
        const emu::Vec3 start{5.0f, 0.0f, 0.0f};
        // Picks the factory by kind so that every row starts from the same point.
        const emu::Handle entity = row.kind == emu::EntityKind::ped     ? emu::addPed(start)
                                   : row.kind == emu::EntityKind::mount ? emu::addMount(start)
                                                                        : emu::addVehicle(start);

        invokeNative(hashes::setEntityCoords, entity, 30.0f, -12.0f, 2.0f, 0, 0, 1, 0);

        EXPECT_EQ(emu::positionOf(entity).x, 30.0f);
        EXPECT_EQ(emu::positionOf(entity).y, -12.0f);
        // Only a ped is lifted by the height: 2 + 1 gives 3, while a mount or vehicle stays at 2
        // and a height of 0 leaves a ped at 2.
        EXPECT_EQ(emu::positionOf(entity).z, row.z);
    }
}

} // namespace

// A tap and a one-frame hold are both down for the first frame only; a hold of three frames stays
// down for three script frames and is up in the fourth.
TEST(KeySource, keysStayDownForTheFramesAsked) {
    struct Row {
        const char* label;
        int frames; // 0: a tap
        std::vector<bool> downInFrames;
    };
    const Row rows[] = {
        {"tap", 0, {true, false, false}},
        {"held one frame", 1, {true, false, false}},
        {"held three frames", 3, {true, true, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::freshHost();
        std::vector<bool> seen;
        emu::startScript([&seen] {
            for (;;) {
                // GetKeyState reads as negative while a key is down.
                seen.push_back(GetKeyState(0x54) < 0);
                scriptWait(0);
            }
        });
        if (row.frames == 0) {
            // The key is pressed before the first frame runs, so the script's first reading sees
            // it.
            emu::tapKey(0x54);
        } else {
            emu::holdKey(0x54, row.frames);
        }
        // Runs one frame per expected reading, so seen ends up the same length as downInFrames.
        emu::runFrames(static_cast<int>(row.downInFrames.size()));
        EXPECT_EQ(seen, row.downInFrames);
    }
}

// Pressing either the left or the right control key shows that key alone as down, and the generic
// key 0x11 as down as well.
TEST(KeySource, eitherControlKeyHoldsTheGenericOne) {
    struct Row {
        const char* label;
        int pressed;
        bool leftDown;
        bool rightDown;
        bool eitherDown;
    };
    const Row rows[] = {
        {"left", 0xA2, true, false, true},
        {"right", 0xA3, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::freshHost();
        // No frame is run: GetKeyState sees a press at once.
        emu::pressKey(row.pressed);
        EXPECT_EQ(GetKeyState(0xA2) < 0, row.leftDown);
        EXPECT_EQ(GetKeyState(0xA3) < 0, row.rightDown);
        EXPECT_EQ(GetKeyState(0x11) < 0, row.eitherDown);
    }
}

// ==== the pad ==============================================================================
namespace {
// Answers with the device the player used last; before any input it reports the keyboard and
// mouse.
bool isUsingKeyboard() {
    return readBool(invokeNative(hashes::isUsingKeyboardAndMouse, 0));
}
// Each of these helpers reads group 0, the only group the host accepts for control natives.
bool isPressed(std::uint64_t control) {
    return readBool(invokeNative(hashes::isControlPressed, 0, static_cast<std::uint32_t>(control)));
}
bool isJustPressedDisabled(std::uint64_t control) {
    return readBool(
        invokeNative(hashes::isDisabledControlJustPressed, 0, static_cast<std::uint32_t>(control)));
}
// Disables the control for the current frame only, as the pad tests show.
void disable(std::uint64_t control) {
    invokeNative(hashes::disableControlAction, 0, static_cast<std::uint32_t>(control), false);
}
} // namespace

// A control reads down from its frame on and just pressed in that frame only; a disable
// hides it from IS_CONTROL_PRESSED for its own frame, never from the disabled reading.
TEST(PadSource, controlsReadAsTheGameReadsThemFrameByFrame) {
    support::freshHost();
    // With no input yet, the keyboard counts as the device used last.
    EXPECT_TRUE(isUsingKeyboard()) << "no input yet";
    emu::pressPadButton(emu::PadButton::rb);
    // A pad press makes the pad the last input at once, even though the control itself only reads
    // down from the next frame.
    EXPECT_FALSE(isUsingKeyboard());
    EXPECT_FALSE(isPressed(controls::frontendRb)) << "a press counts from the next frame";

    emu::runFrame();
    EXPECT_TRUE(isPressed(controls::frontendRb));
    EXPECT_TRUE(isJustPressedDisabled(controls::frontendRb));
    EXPECT_TRUE(isJustPressedDisabled(controls::frontendRb)) << "all through its frame";
    disable(controls::frontendRb);
    // The disable hides RB from the pressed reading for the rest of this frame, while the disabled
    // just-pressed reading still sees it.
    EXPECT_FALSE(isPressed(controls::frontendRb));
    EXPECT_TRUE(isJustPressedDisabled(controls::frontendRb));
    // Only RB is down, so no other frontend control reads pressed.
    EXPECT_FALSE(isPressed(controls::frontendUp));

    emu::runFrame();
    EXPECT_TRUE(isPressed(controls::frontendRb)) << "the disable lasted its frame";
    // Still down in the second frame, so RB counts as held but not as just pressed.
    EXPECT_FALSE(isJustPressedDisabled(controls::frontendRb)) << "held, not pressed again";

    // The keys the game puts on the frontend controls drive them too, and make the keyboard
    // the last input.
    emu::releasePadButton(emu::PadButton::rb);
    // The key 0x26 drives frontendUp just as D-pad up does, and pressing it hands the last input
    // back to the keyboard.
    emu::pressKey(0x26);
    emu::runFrame();
    EXPECT_TRUE(isUsingKeyboard());
    EXPECT_FALSE(isPressed(controls::frontendRb));
    EXPECT_TRUE(isPressed(controls::frontendUp));
    EXPECT_TRUE(isJustPressedDisabled(controls::frontendUp));
    // The key on frontendUp does not also drive the whistle control, unlike D-pad up.
    EXPECT_FALSE(isPressed(controls::whistle)) << "the keyboard's whistle is another key";
}

// D-pad up is the whistle on foot and on horseback: it goes through in its frame unless
// INPUT_WHISTLE was disabled in that frame.
TEST(PadSource, whistleGoesThroughUnlessDisabledInItsFrame) {
    // A single tap of a button, with the listed controls disabled in every frame: only D-pad up
    // whistles, and only a disable of the whistle control itself stops it.
    struct Row {
        const char* name;
        emu::PadButton button;
        // The controls the script disables in each frame before it waits.
        std::vector<std::uint64_t> disabled; // each frame
        bool whistles;
    };
    const Row rows[] = {
        {"D-pad up", emu::PadButton::up, {}, true},
        {"D-pad up, the whistle disabled", emu::PadButton::up, {controls::whistle}, false},
        {"D-pad up, only the horseback whistle disabled",
         emu::PadButton::up,
         {controls::whistleHorseback},
         true},
        {"D-pad up, its frontend control disabled",
         emu::PadButton::up,
         {controls::frontendUp},
         true},
        {"RB", emu::PadButton::rb, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        emu::startScript([&row] {
            for (;;) {
                // The disables run in each frame before the script waits, so they cover the frame
                // in which the tap is judged.
                for (std::uint64_t control : row.disabled) {
                    disable(control);
                }
                scriptWait(0);
            }
        });
        // One frame first, so the script is already in its loop before the tap.
        emu::runFrame();
        emu::tapPadButton(row.button);
        emu::runFrames(3);
        // whistleFrames records each frame in which a whistle went through, so a single tap gives
        // one entry or none.
        EXPECT_EQ(emu::host().pad.whistleFrames.size(), row.whistles ? 1u : 0u);
    }
}

// The screen fade and the world's loading, as counts of frames from the calls that start them.
TEST(WorldLoading, fadeSceneAndCollisionAnswerAfterTheirFramesOrNever) {
    // The loading counts are set before the script starts it: the fade answers 2 frames after its
    // start, the scene 3 frames after, collision at a coordinate never (-1), and ground around an
    // entity 2 frames after the entity was placed.
    emu::resetHost();
    emu::WorldLoading& loading = emu::host().loading;
    loading.fadeOutFrames = 2;
    loading.sceneFrames = 3;
    loading.collisionFrames = -1;
    loading.aroundEntityFrames = 2;
    struct Answers {
        bool fadedOut, sceneLoaded, collisionHere, collisionElsewhere, aroundPlayer;
    };
    std::vector<Answers> frames;
    emu::startScript([&frames] {
        invokeNative(hashes::doScreenFadeOut, 500);
        invokeNative(hashes::loadSceneStartSphere, 1.0f, 2.0f, 3.0f, 50.0f, 0);
        for (;;) {
            // Collision is asked for in every frame, yet with collisionFrames at -1 it never
            // loads, neither at the point asked for nor one unit above it.
            invokeNative(hashes::requestCollisionAtCoord, 1.0f, 2.0f, 3.0f);
            frames.push_back(
                {readBool(invokeNative(hashes::isScreenFadedOut)),
                 readBool(invokeNative(hashes::isLoadSceneLoaded)),
                 readBool(invokeNative(hashes::hasCollisionLoadedAtCoord, 1.0f, 2.0f, 3.0f)),
                 readBool(invokeNative(hashes::hasCollisionLoadedAtCoord, 1.0f, 2.0f, 4.0f)),
                 readBool(
                     invokeNative(hashes::hasCollisionLoadedAroundEntity, emu::host().playerPed))});
            scriptWait(0);
        }
    });
    emu::runFrames(4);
    ASSERT_EQ(frames.size(), 4u);
    // Fade and scene start in frame 1 (index 0): the fade reads true from index 2 and the scene
    // from index 3.
    const bool fadedOut[] = {false, false, true, true};
    const bool sceneLoaded[] = {false, false, false, true};
    // The player was put in place before the first frame.
    const bool aroundPlayer[] = {false, true, true, true};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i].fadedOut, fadedOut[i]);
        EXPECT_EQ(frames[i].sceneLoaded, sceneLoaded[i]);
        EXPECT_FALSE(frames[i].collisionHere);
        EXPECT_FALSE(frames[i].collisionElsewhere);
        EXPECT_EQ(frames[i].aroundPlayer, aroundPlayer[i]);
    }
    // The screen is still faded out, so it is not clear.
    EXPECT_FALSE(emu::isScreenClear());
    emu::placeEntity(emu::host().playerPed, {5.0f, 0.0f, 0.0f});
    emu::runFrame();
    // frames.back() is the reading from the frame just run, the first one after the player was
    // moved.
    EXPECT_FALSE(frames.back().aroundPlayer) << "a move unloads the ground around";
    // Resets the host so the endless script and the changed loading counts do not reach later
    // tests.
    emu::resetHost();
}

// The game timer is game time: it advances 1/60 s with each frame (waits included) and
// wraps as the game's 32-bit count does.
TEST(GameTimer, advancesWithFramesAndWraps) {
    // Each frame adds 1/60 s: the readings are the base plus 16, 33 and 50 ms, and 0xFFFFFFF0 + 33
    // wraps past 2^32 to 17, which is written here as 33 - 16.
    emu::resetHost();
    std::vector<std::uint32_t> readings;
    emu::startScript([&readings] {
        for (;;) {
            readings.push_back(readInt(invokeNative(hashes::getGameTimer)));
            scriptWait(0);
        }
    });
    // The base is set after the script starts but before any frame, so every reading uses it.
    emu::host().gameTimerBase = 0xFFFFFFF0u;
    emu::runFrames(3);
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[0], 0xFFFFFFF0u + 16u);
    EXPECT_EQ(readings[1], 33u - 16u);
    EXPECT_EQ(readings[2], 50u - 16u);
    emu::resetHost();
}

// With a limit of 2, a third add gives 0, meaning no blip; after a removal there is room again,
// while the removed record stays in the host's list, marked dead.
TEST(MapBlipModel, poolGivesNoBlipWhenFullAndRoomAgainAfterARemoval) {
    support::freshHost();
    emu::host().blipLimit = 2;
    const auto add = [](float x) {
        return static_cast<std::int32_t>(readInt(
            invokeNative(hashes::blipAddForCoords,
                         static_cast<std::uint32_t>(gameValues::blipStyleShop), x, 2.0f, 3.0f)));
    };
    std::int32_t first = add(1.0f);
    const std::int32_t second = add(4.0f);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    // The pool is full, so the add returns 0 rather than faulting.
    EXPECT_EQ(add(5.0f), 0);

    invokeNative(hashes::removeBlip, &first);
    // Asks through the host's own record of the first blip, since removeBlip has been given the
    // address of first.
    EXPECT_FALSE(readBool(invokeNative(hashes::doesBlipExist, emu::host().blips[0].handle)));
    EXPECT_NE(add(6.0f), 0);
    EXPECT_EQ(emu::liveBlipCount(), 2u);
    // Three records: the removed blip, the second one, and the one added after the removal; only
    // two of them are alive.
    ASSERT_EQ(emu::host().blips.size(), 3u);
    EXPECT_EQ(emu::host().blips[1].position.x, 4.0f);
    EXPECT_FALSE(emu::host().blips[0].alive);
    // None of these calls, the refused add among them, raised a fault.
    EXPECT_TRUE(emu::host().fault.empty());
}
