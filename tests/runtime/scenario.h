// Helpers for the scenario tests of the runtime: portal folders on disk, records laid out in
// a chosen list order, the player moved about the emulated world, keys pressed frame by
// frame, the creation wizard driven to its end, and what the game saw read back per frame.
#pragma once

#include "emulator.h"
#include "portals/records.h"
#include "settings/settings.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

constexpr std::uint64_t slotOne = 0x3F800000; // 1.0f

// 150 frames of 1/60 s are the first to reach 2500 ms.
constexpr int pauseFrames = 150;

// --- Portals ----------------------------------------------------------------------------
inline void makePortalsFolder() {
    std::filesystem::create_directories("Portals");
}

inline const char* keepTitle(const std::string& title) {
    char* buffer = allocateTitle(pluginState().portals);
    std::strncpy(buffer, title.c_str(), titleBufferSize - 1);
    return buffer;
}

// Replaces the loaded list with these records, in this order. The loader keeps the folder's
// listing order, which the file system decides; tests that need a record at a given list
// position lay the list out here, after start-up.
inline void useRecords(const std::vector<support::PortalFields>& portals) {
    clearPortals(pluginState().portals);
    for (const support::PortalFields& portal : portals) {
        PortalRecord record;
        record.first.position = WorldPosition{portal.first.x, portal.first.y, portal.first.z};
        record.second.position = WorldPosition{portal.second.x, portal.second.y, portal.second.z};
        record.first.title = portal.untitled ? nullptr : keepTitle(portal.title);
        record.second.title = portal.untitled ? nullptr : keepTitle(portal.title2);
        appendPortal(pluginState().portals, record);
    }
}

// The plug-in started over the working folder, its first frame run, and what that first
// frame recorded forgotten.
inline void startClean() {
    support::startPlugin();
    emu::clearRecords();
}

// A table row's fresh start: an empty portals folder (whatever an earlier row left in it)
// and the plug-in started on it.
inline void startInEmptyPortalsFolder() {
    std::filesystem::remove_all("Portals");
    makePortalsFolder();
    startClean();
}

// The plug-in started with an empty portals folder, then given exactly these records.
inline void startWithRecords(const std::vector<support::PortalFields>& portals) {
    makePortalsFolder();
    startClean();
    useRecords(portals);
}

// --- The world --------------------------------------------------------------------------
inline emu::Handle player() {
    return emu::host().playerPed;
}

inline void standAt(emu::Vec3 at) {
    emu::placeEntity(player(), at);
}

inline emu::Vec3 offset(emu::Vec3 at, float dx, float dy, float dz) {
    return emu::Vec3{at.x + dx, at.y + dy, at.z + dz};
}

inline void setLastMount(emu::Handle mount) {
    emu::setLastMount(player(), mount);
}

inline std::string pointText(emu::Vec3 at) {
    char text[96] = {};
    std::snprintf(text, sizeof text, "%g,%g,%g", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    return text;
}

inline std::string where(emu::Handle entity) {
    return pointText(emu::positionOf(entity));
}

inline bool promptShows() {
    return emu::host().prompt.enabled && emu::host().prompt.visible;
}

// Today's teleport in one frame, as "[teleport] fade = off" has it. Set once the plug-in has
// started, since its start-up reads the settings.
inline void teleportInOneFrame() {
    pluginState().settings.arrivalFade = false;
}

// The player presses the prompt's control; the next frame's tick sees the completion.
inline void completePrompt() {
    emu::pressPromptControl();
    emu::runFrame();
}

// --- Keys -----------------------------------------------------------------------------
// The modifier (left CTRL unless rebound) and the key go down together for one frame and come
// up together, as a terminal or a quick player gives them; then one frame with both up.
inline void chord(int key, int modifier = vk::leftControl) {
    emu::pressKey(modifier);
    emu::pressKey(key);
    emu::runFrame();
    emu::releaseKey(modifier);
    emu::releaseKey(key);
    emu::runFrame();
}

// The same on a pad: RB (the pad's default modifier) and the button go down together for one
// frame and come up together; then one frame with both up. The pad gives the last input.
inline void padChord(emu::PadButton button, emu::PadButton modifier = emu::PadButton::rb) {
    emu::pressPadButton(modifier);
    emu::pressPadButton(button);
    emu::runFrame();
    emu::releasePadButton(modifier);
    emu::releasePadButton(button);
    emu::runFrame();
}

// --- What the game saw ------------------------------------------------------------------
inline std::uint64_t frameNow() {
    return emu::host().frame;
}

inline std::vector<emu::NativeCallRecord> callsInFrame(std::uint64_t frame) {
    std::vector<emu::NativeCallRecord> calls;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        if (call.frame == frame) {
            calls.push_back(call);
        }
    }
    return calls;
}

inline std::vector<std::uint64_t> hashesInFrame(std::uint64_t frame) {
    std::vector<std::uint64_t> hashes;
    for (const emu::NativeCallRecord& call : callsInFrame(frame)) {
        hashes.push_back(call.hash);
    }
    return hashes;
}

inline std::vector<emu::NativeCallRecord> callsOfInFrame(std::uint64_t hash, std::uint64_t frame) {
    std::vector<emu::NativeCallRecord> calls;
    for (const emu::NativeCallRecord& call : emu::callsOf(hash)) {
        if (call.frame == frame) {
            calls.push_back(call);
        }
    }
    return calls;
}

inline std::vector<std::string> objectivesInFrame(std::uint64_t frame) {
    std::vector<std::string> texts;
    for (const emu::ObjectiveMessage& message : emu::host().objectives) {
        if (message.frame == frame) {
            texts.push_back(message.text);
        }
    }
    return texts;
}

// This frame's markers as "x,y,z@alpha", in drawing order.
inline std::vector<std::string> markersNow() {
    std::vector<std::string> markers;
    for (const emu::DrawnMarker& marker : emu::host().markers) {
        markers.push_back(pointText(marker.position) + "@" + std::to_string(marker.alpha));
    }
    return markers;
}

inline std::vector<std::string> textsNow() {
    std::vector<std::string> texts;
    for (const emu::DrawnText& text : emu::host().texts) {
        texts.push_back(text.text);
    }
    return texts;
}

// The natives of one frame with the player on a portal's first end, its second end too far for
// a title, written out by hand: the device of the last input asked (the keyboard: no control
// is read), the prompt off, the first title, the far end's distance, the near test, both
// markers faint, and the prompt on and asked.
inline std::vector<std::uint64_t> hashesOfAFrameAtAnEnd() {
    return {hashes::isUsingKeyboardAndMouse, hashes::setPromptEnabled, hashes::setPromptVisible,
            // first end's title
            hashes::playerPed, hashes::entityCoords, hashes::distanceBetween, hashes::worldToScreen,
            hashes::setTextColor, hashes::setTextScale, hashes::setTextCentre,
            hashes::createVarString, hashes::displayText,
            // second end, too far for its title
            hashes::playerPed, hashes::entityCoords, hashes::distanceBetween,
            // near test: the first end is within reach
            hashes::playerPed, hashes::entityCoords, hashes::distanceBetween,
            // faint markers, then the prompt
            hashes::drawMarker, hashes::drawMarker, hashes::setPromptEnabled,
            hashes::setPromptVisible, hashes::isPromptCompleted};
}

// The 24 slots of a portal marker at `at`: type, position, direction, rotation, scale,
// colour with alpha, and the trailing slots, of which only p19 (before rotate) holds 2.
inline std::vector<std::uint64_t> markerSlots(emu::Vec3 at, std::uint64_t alpha) {
    return {gameValues::portalMarkerType,
            emu::floatSlot(at.x),
            emu::floatSlot(at.y),
            emu::floatSlot(at.z),
            0,
            0,
            0,
            0,
            0,
            0,
            slotOne,
            slotOne,
            slotOne,
            176,
            14,
            27,
            alpha,
            0,
            0,
            2,
            0,
            0,
            0,
            0};
}

// The slots of the set-coords native that puts `entity` at `at`.
inline std::vector<std::uint64_t> moveSlots(emu::Handle entity, emu::Vec3 at) {
    return {entity, emu::floatSlot(at.x), emu::floatSlot(at.y), emu::floatSlot(at.z), 0, 0, 1, 0};
}

// --- The creation wizard ----------------------------------------------------------------
// Left CTRL goes down (a frame in which the tick sees T up clears a T latch left by an
// earlier run), then T, and the tick starts the wizard; then both come up and a frame lets
// the wizard see T up, so that the next T press records.
inline void startWizard(int modifier = vk::leftControl, int create = vk::t) {
    emu::pressKey(modifier);
    emu::runFrame();
    emu::pressKey(create);
    emu::runFrame();
    emu::releaseKey(modifier);
    emu::releaseKey(create);
    emu::runFrame();
}

inline bool wizardInstructionShown() {
    for (const emu::DrawnText& text : emu::host().texts) {
        if (text.text == messages::instructionFirst || text.text == messages::instructionSecond) {
            return true;
        }
    }
    return false;
}

// T down for one frame, then up. Returns the frame in which it was down.
inline std::uint64_t pressSpotKey(int create = vk::t) {
    emu::pressKey(create);
    emu::runFrame();
    const std::uint64_t frame = frameNow();
    emu::releaseKey(create);
    return frame;
}

// Runs frames until an objective message starting with one of `prefixes` is posted; true
// when one was.
inline bool runUntilMessage(const std::vector<std::string>& prefixes, int limit = 1000) {
    const std::size_t seen = emu::host().objectives.size();
    return emu::runUntil(
        [&] {
            const auto& messages = emu::host().objectives;
            for (std::size_t i = seen; i < messages.size(); ++i) {
                for (const std::string& prefix : prefixes) {
                    if (messages[i].text.rfind(prefix, 0) == 0) {
                        return true;
                    }
                }
            }
            return false;
        },
        limit);
}

inline bool runUntilMessage(const std::string& prefix, int limit = 1000) {
    return runUntilMessage(std::vector<std::string>{prefix}, limit);
}

// Runs frames until this frame's texts include `text`.
inline bool runUntilDrawn(const std::string& text, int limit = 1000) {
    return emu::runUntil(
        [&] {
            for (const emu::DrawnText& drawn : emu::host().texts) {
                if (drawn.text == text) {
                    return true;
                }
            }
            return false;
        },
        limit);
}

struct WizardRun {
    emu::Vec3 firstSpot;
    emu::Vec3 secondSpot;
    std::string firstTitle = "Camp";
    std::string secondTitle = "Town";
    std::string fileName = "camp";
    bool cancelFileName = false; // back out of the keyboard instead of typing the name
    // Answers to the keyboards that follow the file name's (asked again when the name is
    // taken): a text, or no value to back out of the keyboard.
    std::vector<std::optional<std::string>> laterNames = {};
    // The keys, as Portals.ini may rebind them, and the instruction that names them.
    int modifier = vk::leftControl;
    int create = vk::t;
    const char* secondInstruction = messages::instructionSecond;
};

// A run of the wizard up to the frame that asks for the file name: both spots recorded where
// the player stands, the titles typed, the file name's answer queued. The player ends on the
// second spot.
inline void runWizardToFileName(const WizardRun& run) {
    emu::queueTypedText(run.firstTitle);
    emu::queueTypedText(run.secondTitle);
    if (run.cancelFileName) {
        emu::queueCancelledInput();
    } else {
        emu::queueTypedText(run.fileName);
    }
    for (const std::optional<std::string>& name : run.laterNames) {
        if (name.has_value()) {
            emu::queueTypedText(*name);
        } else {
            emu::queueCancelledInput();
        }
    }
    standAt(run.firstSpot);
    startWizard(run.modifier, run.create);
    pressSpotKey(run.create);
    ASSERT_TRUE(runUntilMessage(messages::firstSaved));
    standAt(run.secondSpot);
    ASSERT_TRUE(runUntilDrawn(run.secondInstruction));
    pressSpotKey(run.create);
    ASSERT_TRUE(runUntilMessage(messages::fileName));
}

// Runs the frames up to the one that posts the save's outcome, or the cancel's.
inline void finishSave() {
    ASSERT_TRUE(runUntilMessage(
        std::vector<std::string>{messages::saved, messages::notSaved, messages::invalidInput},
        8 * pauseFrames));
}

inline void runWizardToSave(const WizardRun& run) {
    ASSERT_NO_FATAL_FAILURE(runWizardToFileName(run));
    ASSERT_NO_FATAL_FAILURE(finishSave());
}

} // namespace scenario
