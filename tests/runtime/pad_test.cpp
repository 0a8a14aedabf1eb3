// The actions on a pad, as the game and the player see them: each chord of the pad's modifier
// with a control works in frames whose last input came from the pad and in no other, the
// game's own use of the buttons (the whistle above all) is kept off only while the modifier
// is held there, the wizard runs on the pad from its start to the save, texts name the pad's
// buttons, and with [pad] enabled = off the plug-in calls exactly what it called before.

#include "creation/wizard.h"
#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

using namespace scenario;
using emu::PadButton;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};
const support::PortalFields camp{campFirst, campSecond, "Camp", "Town"};

// Spots away from camp, recorded at (10.5, -20.25, 3.0) and (100, 200, 51).
const WizardRun campAndTown{
    {10.5f, -20.25f, 3.0f}, {100.0f, 200.0f, 51.0f}, "Mill", "Ridge", "mill"};
const std::string millFile = "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                             "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                             "title=Mill\r\ntitle2=Ridge\r\n";

// Portals/camp.ini and Portals.ini as given, the plug-in started on them, the player on
// camp's first end, and a frame run there; then nothing recorded.
void startAtCamp(const std::string& settings = std::string()) {
    std::filesystem::remove_all("Portals");
    std::filesystem::remove_all("Portals.ini");
    support::writePortalFile("camp.ini", camp);
    if (!settings.empty()) {
        support::writeFile("Portals.ini", settings);
    }
    startClean();
    standAt(campFirst);
    emu::runFrame();
    emu::clearRecords();
}

bool isControlNative(std::uint64_t hash) {
    return hash == hashes::isUsingKeyboardAndMouse || hash == hashes::isControlPressed ||
           hash == hashes::disableControlAction || hash == hashes::isDisabledControlJustPressed;
}

std::vector<emu::NativeCallRecord> controlCallsInFrame(std::uint64_t frame) {
    std::vector<emu::NativeCallRecord> calls;
    for (const emu::NativeCallRecord& call : callsInFrame(frame)) {
        if (isControlNative(call.hash)) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::size_t controlCallsLogged() {
    std::size_t count = 0;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        count += isControlNative(call.hash) ? 1 : 0;
    }
    return count;
}

// A pad frame with RB held, the default controls: RB asked, then every action's control and
// both whistles kept from the game, then every action's control read.
std::vector<support::ExpectedCall> modifierHeldCalls() {
    const std::uint64_t actions[] = {controls::frontendUp,    controls::frontendDown,
                                     controls::frontendRight, controls::frontendLeft,
                                     controls::frontendRUp,   controls::frontendRLeft,
                                     controls::frontendRRight};
    std::vector<support::ExpectedCall> calls = {
        {hashes::isUsingKeyboardAndMouse, {0}},
        {hashes::isControlPressed, {0, controls::frontendRb}},
    };
    for (std::uint64_t control : actions) {
        calls.push_back({hashes::disableControlAction, {0, control, 0}});
    }
    calls.push_back({hashes::disableControlAction, {0, controls::whistle, 0}});
    calls.push_back({hashes::disableControlAction, {0, controls::whistleHorseback, 0}});
    for (std::uint64_t control : actions) {
        calls.push_back({hashes::isDisabledControlJustPressed, {0, control}});
    }
    return calls;
}

const std::vector<support::ExpectedCall> modifierUpCalls = {
    {hashes::isUsingKeyboardAndMouse, {0}},
    {hashes::isControlPressed, {0, controls::frontendRb}},
};

const std::vector<support::ExpectedCall> keyboardFrameCalls = {
    {hashes::isUsingKeyboardAndMouse, {0}},
};

// The pad's buttons down for one frame while the keyboard gave the last input (E, the key
// the game puts RB's frontend control on, goes down after them); then all up for a frame.
void padButtonsInAKeyboardFrame(std::initializer_list<PadButton> buttons) {
    for (PadButton button : buttons) {
        emu::pressPadButton(button);
    }
    emu::pressKey(vk::e);
    emu::runFrame();
    for (PadButton button : buttons) {
        emu::releasePadButton(button);
    }
    emu::releaseKey(vk::e);
    emu::runFrame();
}

} // namespace

// ==== every action on the pad, and only in pad frames =====================================

TEST(PadChords, eachActionWorksOnThePadInPadFramesAndOnTheKeysInKeyboardFrames) {
    struct Row {
        const char* name;
        PadButton button; // with RB
        int key;          // with left CTRL
        std::function<void()> before;
        // What the player sees once the chord is made; `pad` names the pad's buttons.
        std::function<void(bool pad)> expectDone;
    };
    const Row rows[] = {
        {"create", PadButton::up, vk::t, [] {},
         [](bool pad) {
             EXPECT_EQ(textsNow(), std::vector<std::string>{pad ? messages::instructionFirstPad
                                                                : messages::instructionFirst});
         }},
        {"delete", PadButton::right, vk::del, [] {},
         [](bool pad) {
             EXPECT_EQ(
                 emu::objectiveTexts(),
                 std::vector<std::string>{messages::with(
                     pad ? messages::confirmDeletePad : messages::confirmDelete, "Camp - Town")});
         }},
        {"rename", PadButton::left, vk::f2, [] { emu::queueCancelledInput(); },
         [](bool) {
             EXPECT_EQ(emu::host().keyboard.opened, 1);
             EXPECT_EQ(emu::objectiveTexts(),
                       (std::vector<std::string>{messages::renameCancelled}));
         }},
        {"reload", PadButton::y, vk::f5, [] {},
         [](bool) {
             EXPECT_EQ(emu::objectiveTexts(),
                       std::vector<std::string>{messages::with(messages::loaded, "1")});
         }},
        {"move", PadButton::x, vk::f3, [] {},
         [](bool pad) {
             EXPECT_EQ(textsNow(), std::vector<std::string>{
                                       std::string(messages::movingBefore) + "Camp" +
                                       (pad ? messages::movingAfterPad : messages::movingAfter)});
         }},
        {"undo", PadButton::b, vk::z, [] {},
         [](bool) {
             EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::nothingToRestore});
         }},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            SCOPED_TRACE("the pad's chord in a pad frame");
            startAtCamp();
            row.before();
            padChord(row.button);
            row.expectDone(true);
            support::stopPlugin();
        }
        {
            SCOPED_TRACE("the pad's buttons in a keyboard frame: nothing, and no control read");
            startAtCamp();
            padButtonsInAKeyboardFrame({PadButton::rb, row.button});
            EXPECT_TRUE(emu::objectiveTexts().empty());
            EXPECT_EQ(textsNow(), std::vector<std::string>{"Camp"});
            EXPECT_EQ(emu::host().keyboard.opened, 0);
            support::expectCalls(controlCallsInFrame(frameNow() - 1), keyboardFrameCalls);
            support::stopPlugin();
        }
        {
            SCOPED_TRACE("the keys' chord once the keyboard is used again after the pad");
            startAtCamp();
            emu::tapPadButton(PadButton::down);
            emu::runFrames(2);
            ASSERT_TRUE(emu::host().pad.lastInputPad);
            row.before();
            chord(row.key);
            row.expectDone(false);
            support::stopPlugin();
        }
    }
}

// ==== the game's own use of the buttons =================================================

TEST(PadChords, gameLosesTheButtonsOnlyWhileTheModifierIsHeldInAPadFrame) {
    struct Row {
        const char* name;
        std::vector<PadButton> buttons;
        std::vector<int> keys;
        bool padOff;
        std::vector<support::ExpectedCall> controlCalls;
        bool whistles;
    };
    const Row rows[] = {
        {"D-pad up alone: the whistle", {PadButton::up}, {}, false, modifierUpCalls, true},
        {"RB alone: every chord's control and the whistle kept from the game",
         {PadButton::rb},
         {},
         false,
         modifierHeldCalls(),
         false},
        {"RB with D-pad up: no whistle",
         {PadButton::rb, PadButton::up},
         {},
         false,
         modifierHeldCalls(),
         false},
        {"a keyboard frame: the keys on RB's and D-pad up's controls go unread",
         {},
         {vk::leftControl, vk::e, vk::up},
         false,
         keyboardFrameCalls,
         false},
        {"the pad off: nothing asked, and RB with D-pad up whistles as in the game",
         {PadButton::rb, PadButton::up},
         {},
         true,
         {},
         true},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtCamp(row.padOff ? "[pad]\r\nenabled = off\r\n" : "");
        for (PadButton button : row.buttons) {
            emu::pressPadButton(button);
        }
        for (int key : row.keys) {
            emu::pressKey(key);
        }
        emu::runFrame();
        support::expectCalls(controlCallsInFrame(frameNow()), row.controlCalls);
        EXPECT_EQ(emu::host().pad.whistleFrames, row.whistles
                                                     ? std::vector<std::uint64_t>{frameNow()}
                                                     : std::vector<std::uint64_t>{});
        support::stopPlugin();
    }
}

// ==== the wizard on the pad ================================================================

TEST(PadChords, wizardMarksBothSpotsAndSavesOnThePad) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText(campAndTown.firstTitle);
    emu::queueTypedText(campAndTown.secondTitle);
    emu::queueTypedText(campAndTown.fileName);
    standAt(campAndTown.firstSpot);

    padChord(PadButton::up);
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirstPad});
    EXPECT_TRUE(emu::objectiveTexts().empty()) << "the starting press marked a spot";
    // D-pad up alone is the game's whistle: no spot.
    emu::tapPadButton(PadButton::up);
    emu::runFrames(2);
    EXPECT_EQ(emu::host().pad.whistleFrames.size(), 1u);
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionFirstPad});
    EXPECT_TRUE(emu::objectiveTexts().empty());

    padChord(PadButton::up);
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    standAt(campAndTown.secondSpot);
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecondPad));
    padChord(PadButton::up);
    ASSERT_TRUE(runUntilMessage(messages::fileName));
    ASSERT_NO_FATAL_FAILURE(finishSave());

    EXPECT_EQ(support::readFile("Portals/mill.ini"), millFile);
    EXPECT_EQ(
        emu::objectiveTexts(),
        (std::vector<std::string>{messages::firstTitle, messages::firstSaved, messages::secondTitle,
                                  messages::secondSaved, messages::fileName,
                                  messages::withPath(messages::saved, "mill.ini")}));
    EXPECT_EQ(emu::host().pad.whistleFrames.size(), 1u) << "a chord whistled";
}

TEST(PadChords, wizardInstructionFollowsTheDeviceAndThePadCancels) {
    support::WorkingFolder folder;
    makePortalsFolder();
    startClean();
    emu::queueTypedText(campAndTown.firstTitle);
    standAt(campAndTown.firstSpot);
    padChord(PadButton::up);
    padChord(PadButton::up);
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    ASSERT_TRUE(runUntilDrawn(messages::instructionSecondPad));

    // A key touched: the keyboard's words; a button touched: the pad's again.
    emu::tapKey(vk::k);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionSecond});
    emu::tapPadButton(PadButton::left);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{messages::instructionSecondPad});

    emu::clearRecords();
    padChord(PadButton::down);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
    EXPECT_TRUE(std::filesystem::is_empty("Portals"));
    emu::runFrame();
    EXPECT_TRUE(textsNow().empty()) << "the wizard still waits";
}

TEST(PadChords, moveAndUndoOnThePad) {
    support::WorkingFolder folder;
    startAtCamp();
    // Delete (twice), then bring it back: RB + D-pad right, then RB + B.
    padChord(PadButton::right);
    padChord(PadButton::right);
    ASSERT_FALSE(std::filesystem::exists("Portals/camp.ini"));
    padChord(PadButton::b);
    ASSERT_TRUE(std::filesystem::exists("Portals/camp.ini"));
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::with(messages::confirmDeletePad, "Camp - Town"),
                                        messages::deleted,
                                        messages::with(messages::restored, "camp.ini")}));

    // RB + X at camp's first end, then RB + D-pad up where it should stand; D-pad up alone
    // on the way whistles and moves nothing.
    emu::clearRecords();
    padChord(PadButton::x);
    standAt({1010.0f, 30.0f, 6.0f});
    emu::tapPadButton(PadButton::up);
    emu::runFrames(2);
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_EQ(emu::host().pad.whistleFrames.size(), 1u);
    padChord(PadButton::up);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::moved});
    EXPECT_EQ(support::readFile("Portals/camp.ini"),
              support::portalFileBytes("1010.000000", "30.000000", "5.000000", "1000.000000",
                                       "120.000000", "5.000000", "Camp", "Town"));
}

// The keys card, held on RB in a pad frame, names the pad's chords; on left CTRL the keys.
TEST(PadChords, keysCardNamesTheDeviceHeld) {
    struct Row {
        const char* name;
        std::function<void()> hold;
        std::vector<std::string> card;
    };
    const Row rows[] = {
        {"RB held",
         [] { emu::pressPadButton(PadButton::rb); },
         {"1000.00, 20.00, 4.00", "RB + D-pad up: create", "RB + D-pad right: delete",
          "RB + D-pad left: rename", "RB + X: move", "RB + Y: reload", "Camp"}},
        {"left CTRL held",
         [] { emu::pressKey(vk::leftControl); },
         {"1000.00, 20.00, 4.00", "CTRL + T: create", "CTRL + Delete: delete", "CTRL + F2: rename",
          "CTRL + F3: move", "CTRL + F5: reload", "Camp"}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtCamp();
        row.hold();
        emu::runFrames(70);
        EXPECT_EQ(textsNow(), row.card);
        support::stopPlugin();
    }
}

// After a load that found no portal: at start, asked of the game there; on the reload chord,
// the frame's device.
TEST(PadChords, noPortalsHintNamesThePadsChordInPadFrames) {
    support::WorkingFolder folder;
    makePortalsFolder();
    support::freshHost();
    emu::pressPadButton(PadButton::down);
    emu::releasePadButton(PadButton::down);
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::noPortalsPad});

    emu::clearRecords();
    chord(vk::f5);
    padChord(PadButton::y);
    EXPECT_EQ(
        emu::objectiveTexts(),
        (std::vector<std::string>{messages::with(messages::loaded, "0"), messages::noPortals,
                                  messages::with(messages::loaded, "0"), messages::noPortalsPad}));
}

// A control the table knows no button for is named by its setting text.
TEST(PadChords, instructionNamesAControlWithoutAButtonByItsSettingText) {
    Settings settings;
    settings.pad.create = 0x12AB;
    EXPECT_EQ(spotInstruction(settings, true, false),
              "Creating portal: press RB + 0x000012AB to add your current location as the "
              "first portal. Press RB + D-pad down to cancel");
    EXPECT_EQ(spotInstruction(settings, false, false), messages::instructionFirst);
}

// ==== the pad off ========================================================================

namespace {
// Each call's frame and hash, the device questions left out when asked.
std::vector<std::pair<std::uint64_t, std::uint64_t>> frameHashes(bool leaveOutDeviceQuestion) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        if (!(leaveOutDeviceQuestion && call.hash == hashes::isUsingKeyboardAndMouse)) {
            calls.emplace_back(call.frame, call.hash);
        }
    }
    return calls;
}

// A start at camp, a teleport behind the fade, and a wizard run to its save, on the keys.
void startTeleportAndCreate(const std::string& settings) {
    std::filesystem::remove_all("Portals");
    support::writePortalFile("camp.ini", camp);
    support::writeFile("Portals.ini", settings);
    support::startPlugin();
    standAt(campFirst);
    emu::runFrame();
    completePrompt();
    ASSERT_TRUE(
        emu::runUntil([] { return emu::host().teleports > 0 && emu::isScreenClear(); }, 600));
    emu::runFrames(2);
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(campAndTown));
    emu::runFrames(2);
}
} // namespace

TEST(PadChords, padOffCallsExactlyWhatThePluginCalledWithoutIt) {
    support::WorkingFolder folder;
    startTeleportAndCreate("[pad]\r\nenabled = on\r\n");
    const auto padOn = frameHashes(true);
    const std::size_t questions = frameHashes(false).size() - padOn.size();
    support::stopPlugin();

    startTeleportAndCreate("[pad]\r\nenabled = off\r\n");
    EXPECT_EQ(controlCallsLogged(), 0u);
    EXPECT_EQ(frameHashes(false), padOn);
    // The pad-on run asked in the start's frame, every tick's and every waiting wizard's.
    EXPECT_GT(questions, 0u);

    // The pad's chords go unread: the game keeps D-pad up (a whistle) and nothing is asked.
    emu::clearRecords();
    padChord(PadButton::up);
    padChord(PadButton::right);
    EXPECT_EQ(controlCallsLogged(), 0u);
    EXPECT_TRUE(emu::objectiveTexts().empty());
    EXPECT_EQ(emu::host().pad.whistleFrames.size(), 1u);
}
