// A game reload, as the hook gives it: the script's run ends and its entry runs again with the
// module loaded. Each run starts as a fresh module would, whatever the last one left (a hub
// chosen, a delete pending, the keys card held, blips made, the wizard or a move waiting),
// keeping only the log and the deletes that undo may bring back; the game's prompts, blips
// and handles of before are never used again.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace scenario;

namespace {

// Three portals meet at the crossing; a fourth stands apart, to be deleted for undo.
const emu::Vec3 hub{1000.0f, 0.0f, 0.0f};
const emu::Vec3 spare{-400.0f, 0.0f, 0.0f};

void writeCrossing() {
    makePortalsFolder();
    support::writePortalFile("town.ini", {hub, {1000.0f, 300.0f, 0.0f}, "Crossing", "Town"});
    support::writePortalFile("mill.ini",
                             {{1000.3f, 0.0f, 0.0f}, {1300.0f, 0.0f, 0.0f}, "Crossing", "Mill"});
    support::writePortalFile("fort.ini",
                             {{700.0f, 0.0f, 0.0f}, {1000.0f, 0.3f, 0.0f}, "Fort", "Crossing"});
    support::writePortalFile("spare.ini", {spare, {-400.0f, 90.0f, 0.0f}, "Spare", "Far"});
}

constexpr auto pageNext = static_cast<std::uint32_t>(gameValues::pageNextControlHash);

// A delete confirmed at the spare portal, then the crossing's second destination chosen.
void deleteSpareAndChooseAtTheHub() {
    standAt(spare);
    emu::runFrame();
    chord(vk::del);
    chord(vk::del);
    ASSERT_EQ(pluginState().deletedFiles.size(), 1u);
    standAt(hub);
    emu::runFrame();
    emu::pressControl(pageNext);
    emu::runFrame();
    ASSERT_EQ(pluginState().destinations.choice.selected, 1u);
    ASSERT_NE(pluginState().nextPrompt.handle, 0u);
    ASSERT_FALSE(pluginState().blips.handles.empty());
}

// ---- what a run leaves, field by field ----
enum class AfterReload { fresh, kept };

struct StateField {
    const char* name;
    AfterReload after;
    // The field as a text to compare: no handle or address of a game that may be gone.
    std::function<std::string(const PluginState&)> show;
};

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

bool isCurrentPrompt(std::uint32_t handle) {
    return handle != 0 && emu::findPrompt(handle) != nullptr && !emu::isStaleHandle(handle);
}

const std::vector<StateField>& stateFields() {
    static const std::vector<StateField> fields = {
        {"settings", AfterReload::fresh,
         [](const PluginState& s) {
             return std::to_string(s.settings.companionPortals) + yesNo(s.settings.mapBlips) +
                    yesNo(s.settings.arrivalFade) + yesNo(s.settings.hints);
         }},
        {"portals", AfterReload::fresh,
         [](const PluginState& s) {
             std::string text;
             for (std::size_t i = 0; i < portalCount(s.portals); ++i) {
                 text += portalFileNameAt(s.portals, i) + ";";
             }
             return text;
         }},
        {"blips", AfterReload::fresh,
         [](const PluginState& s) {
             std::string text = std::to_string(s.blips.handles.size()) + " blips";
             for (const auto handle : s.blips.handles) {
                 const emu::MapBlip* blip = emu::findBlip(handle);
                 text += blip != nullptr && blip->alive ? "" : ", one not on the map";
                 text += emu::isStaleHandle(handle) ? ", one of the game before" : "";
             }
             return text;
         }},
        {"key latches", AfterReload::fresh,
         [](const PluginState& s) {
             std::string text;
             for (std::size_t key = 0; key < s.keys.keys.size(); ++key) {
                 if (s.keys.keys[key].down != 0) {
                     text += std::to_string(key) + " ";
                 }
             }
             return text;
         }},
        {"pad", AfterReload::fresh,
         [](const PluginState& s) { return yesNo(s.pad.active) + yesNo(s.pad.modifierHeld); }},
        {"teleport prompt", AfterReload::fresh,
         [](const PluginState& s) { return yesNo(isCurrentPrompt(s.prompt.handle)); }},
        {"next destination prompt", AfterReload::fresh,
         [](const PluginState& s) {
             return s.nextPrompt.handle == 0
                        ? std::string("none")
                        : "current " + yesNo(isCurrentPrompt(s.nextPrompt.handle));
         }},
        {"destinations", AfterReload::fresh,
         [](const PluginState& s) {
             const DestinationPrompt& d = s.destinations;
             return std::to_string(d.choice.destinations.size()) + "/" +
                    std::to_string(d.choice.selected) + " " + d.text + " shown " +
                    yesNo(d.nextShown);
         }},
        {"pending delete", AfterReload::fresh,
         [](const PluginState& s) {
             return yesNo(s.pendingDelete.active) + " " + s.pendingDelete.fileName;
         }},
        {"modifier hold", AfterReload::fresh,
         [](const PluginState& s) {
             return yesNo(s.modifierHold.held) + yesNo(s.modifierHold.chordPressed);
         }},
        {"deletes to undo", AfterReload::kept,
         [](const PluginState& s) {
             std::string text;
             for (const DeletedPortalFile& file : s.deletedFiles) {
                 text += file.name + ">" + file.nameInDeleted + ";";
             }
             return text;
         }},
        {"log", AfterReload::kept,
         [](const PluginState& s) {
             return support::hexText(reinterpret_cast<std::uintptr_t>(s.log.file)) + " open " +
                    yesNo(s.log.file != nullptr);
         }},
    };
    return fields;
}

std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> values;
    for (const StateField& field : stateFields()) {
        values[field.name] = field.show(pluginState());
    }
    return values;
}

// A call as a text: handles of this game by what they name (the player, the prompts and
// blips in the order made), addresses and game strings left out, the rest by value.
std::string callText(const emu::NativeCallRecord& call) {
    std::string text = support::hexText(call.hash);
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::uint64_t arg = call.args[i];
        text += " ";
        if (arg > 0xFFFFFFFFu) {
            text += "*";
            continue;
        }
        if (i == 0 && arg == emu::host().playerPed) {
            text += "player";
            continue;
        }
        if (i == 0 && arg == emu::host().prompt.handle) {
            text += "prompt0";
            continue;
        }
        bool named = false;
        for (std::size_t p = 0; p < emu::host().laterPrompts.size() && !named; ++p) {
            if (i == 0 && arg == emu::host().laterPrompts[p].handle) {
                text += "prompt" + std::to_string(p + 1);
                named = true;
            }
        }
        std::size_t liveBlip = 0;
        for (const emu::MapBlip& blip : emu::host().blips) {
            if (!blip.alive) {
                continue;
            }
            if (!named && i == 0 && arg == blip.handle) {
                text += "blip" + std::to_string(liveBlip);
                named = true;
            }
            ++liveBlip;
        }
        if (!named) {
            text += support::hexText(arg);
        }
    }
    return text;
}

std::vector<std::string> callTextsInFrame(std::uint64_t frame) {
    std::vector<std::string> texts;
    for (const emu::NativeCallRecord& call : callsInFrame(frame)) {
        texts.push_back(callText(call));
    }
    return texts;
}

struct RunStart {
    std::map<std::string, std::string> fields;
    std::vector<std::string> calls;
    std::vector<std::string> objectives;
    std::vector<std::string> texts;
};

RunStart firstFrameAfterReload() {
    emu::reloadGame();
    emu::clearRecords();
    emu::runFrame();
    return RunStart{snapshot(), callTextsInFrame(frameNow()), objectivesInFrame(frameNow()),
                    textsNow()};
}

} // namespace

TEST(GameReload, eachRunStartsAsAFreshModuleKeepingTheLogAndTheDeletes) {
    struct Situation {
        const char* name;
        // What the first run is doing when the game reloads, after the spare portal deleted and
        // the crossing's second destination chosen.
        std::function<void()> leaveRunning;
    };
    const Situation situations[] = {
        {"a delete pending and the keys card held at the hub",
         [] {
             chord(vk::del);
             ASSERT_TRUE(pluginState().pendingDelete.active);
             emu::pressKey(vk::leftControl);
             emu::runFrames(70);
             ASSERT_TRUE(pluginState().modifierHold.held);
         }},
        {"the wizard's keyboard open for the first title",
         [] {
             startWizard();
             pressSpotKey();
             ASSERT_TRUE(emu::runUntil([] { return emu::host().keyboard.open; }, 400));
         }},
        {"a move waiting for its spot",
         [] {
             chord(vk::f3);
             ASSERT_TRUE(runUntilDrawn(messages::moving("Crossing")));
         }},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        support::WorkingFolder folder;
        writeCrossing();
        support::writeFile("Portals.ini", "[teleport]\r\ncompanion portals = 3\r\n");
        support::startPlugin();
        ASSERT_NO_FATAL_FAILURE(deleteSpareAndChooseAtTheHub());
        ASSERT_NO_FATAL_FAILURE(situation.leaveRunning());
        const std::map<std::string, std::string> before = snapshot();
        emu::releaseKey(vk::leftControl);
        // Changed while the game reloads: read again by the new run.
        support::writeFile("Portals.ini", "[teleport]\r\ncompanion portals = 5\r\n");

        const RunStart again = firstFrameAfterReload();
        EXPECT_EQ(pluginState().scriptRuns, 2u);
        EXPECT_EQ(pluginState().settings.companionPortals, 5);
        emu::runFrames(3);
        EXPECT_FALSE(emu::host().keyboard.open);
        EXPECT_FALSE(wizardInstructionShown());
        EXPECT_EQ(textsNow(), again.texts) << "nothing of the wizard or the move is drawn";
        // One log for the module's life: its first start line, then the reload's.
        EXPECT_EQ(support::logTextsStartingWith("Portals ").size(), 1u);
        EXPECT_EQ(support::logTextsStartingWith("Game reloaded"),
                  std::vector<std::string>{"Game reloaded: script started again"});

        // A fresh module in the same game, for what a run must start as.
        resetPluginState();
        const RunStart fresh = firstFrameAfterReload();
        EXPECT_EQ(pluginState().scriptRuns, 1u);
        for (const StateField& field : stateFields()) {
            SCOPED_TRACE(field.name);
            const std::map<std::string, std::string>& expected =
                field.after == AfterReload::kept ? before : fresh.fields;
            EXPECT_EQ(again.fields.at(field.name), expected.at(field.name));
        }
        EXPECT_EQ(again.calls, fresh.calls);
        EXPECT_EQ(again.objectives, fresh.objectives);
        EXPECT_EQ(again.texts, fresh.texts);
        support::stopPlugin();
    }
}

TEST(GameReload, theHubAndItsPromptsWorkAgainAndATeleportFollows) {
    support::WorkingFolder folder;
    writeCrossing();
    support::startPlugin();
    teleportInOneFrame();
    ASSERT_NO_FATAL_FAILURE(deleteSpareAndChooseAtTheHub());
    const std::uint32_t oldNext = pluginState().nextPrompt.handle;

    emu::reloadGame();
    emu::runFrame();
    teleportInOneFrame();
    emu::runFrame();

    // The hub's prompt is registered anew, on a handle of this game, and shows.
    const emu::PromptState* next = emu::promptOnControl(pageNext);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->handle, oldNext);
    EXPECT_TRUE(next->enabled && next->visible);
    EXPECT_EQ(emu::host().prompt.label, std::string(messages::teleportTo) + "Fort (1/3)");
    emu::pressControl(pageNext);
    emu::runFrame();
    EXPECT_EQ(emu::host().prompt.label, std::string(messages::teleportTo) + "Mill (2/3)");
    completePrompt();
    EXPECT_EQ(where(player()), "1300,0,0");
    EXPECT_TRUE(emu::host().fault.empty());
    support::stopPlugin();
}

TEST(GameReload, oldHandlesAreFaultsInTheEmulatedGame) {
    support::WorkingFolder folder;
    writeCrossing();
    support::startPlugin();
    const std::uint32_t oldPrompt = emu::host().prompt.handle;
    const emu::Handle oldPlayer = emu::host().playerPed;
    ASSERT_GT(emu::liveBlipCount(), 0u);

    emu::reloadGame();

    EXPECT_EQ(emu::host().gameReloads, 1);
    EXPECT_TRUE(emu::isStaleHandle(oldPrompt));
    EXPECT_TRUE(emu::isStaleHandle(oldPlayer));
    EXPECT_NE(emu::host().playerPed, oldPlayer);
    EXPECT_EQ(emu::liveBlipCount(), 0u);
    // A script that kept the old prompt would fault on its first use of it.
    emu::startScript([oldPrompt] {
        nativeInit(hashes::setPromptEnabled);
        nativePush64(oldPrompt);
        nativePush64(0);
        nativeCall();
    });
    EXPECT_THROW(emu::runFrame(), std::logic_error);
}

TEST(GameReload, unloadAfterAReloadStopsTheScriptAndClosesTheLog) {
    support::WorkingFolder folder;
    writeCrossing();
    support::startPlugin();
    emu::reloadGame();
    emu::runFrames(2);
    ASSERT_TRUE(emu::isScriptRunning());

    support::stopPlugin();

    EXPECT_FALSE(emu::isScriptRunning());
    EXPECT_EQ(pluginState().log.file, nullptr);
    emu::clearRecords();
    emu::runFrames(2);
    EXPECT_TRUE(emu::host().calls.empty());
}
