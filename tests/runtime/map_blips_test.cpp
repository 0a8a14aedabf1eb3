// The portals on the game's map, as the game sees them: the blip natives of every load in
// order with their slots, no blip left behind by any reload, a full blip pool, ends that
// are not finite or have no title, the cap of 125 portals, and with blips switched off no
// blip native at all and every other call as it is without them.

#include "runtime/scenario.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace scenario;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};
constexpr emu::Vec3 creekFirst{-60.0f, 40.0f, -1.0f};
constexpr emu::Vec3 creekSecond{-400.0f, 300.0f, -1.0f};
constexpr emu::Vec3 fortFirst{2000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 fortSecond{2000.0f, 120.0f, 5.0f};

const support::PortalFields camp{campFirst, campSecond, "Camp", "Town"};
const support::PortalFields creek{creekFirst, creekSecond, "Creek", "Lookout"};
const support::PortalFields fort{fortFirst, fortSecond, "Fort", "Ford"};

using PortalFile = std::pair<std::string, support::PortalFields>;

void writePortals(const std::vector<PortalFile>& files) {
    makePortalsFolder();
    for (const auto& [name, portal] : files) {
        support::writePortalFile(name, portal);
    }
}

bool isBlipNative(std::uint64_t hash) {
    return hash == hashes::blipAddForCoords || hash == hashes::setBlipSprite ||
           hash == hashes::setBlipName || hash == hashes::doesBlipExist ||
           hash == hashes::removeBlip;
}

// The calls that make, name and remove blips: the blip natives, and the strings made for
// the blip name that follows each at once.
bool isBlipCallAt(const std::vector<emu::NativeCallRecord>& calls, std::size_t i) {
    const bool namesABlip = calls[i].hash == hashes::createVarString && i + 1 < calls.size() &&
                            calls[i + 1].hash == hashes::setBlipName;
    return isBlipNative(calls[i].hash) || namesABlip;
}

std::vector<emu::NativeCallRecord> blipCalls(const std::vector<emu::NativeCallRecord>& calls) {
    std::vector<emu::NativeCallRecord> kept;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (isBlipCallAt(calls, i)) {
            kept.push_back(calls[i]);
        }
    }
    return kept;
}

std::vector<emu::NativeCallRecord> blipCalls() {
    return blipCalls(emu::host().calls);
}

// A blip the plug-in makes: where, and its name (none for null).
struct BlipAt {
    emu::Vec3 at;
    const char* name = nullptr;
};

void expectAdd(std::vector<support::ExpectedCall>& calls, emu::Vec3 at) {
    calls.push_back({hashes::blipAddForCoords,
                     {gameValues::blipStyleShop, emu::floatSlot(at.x), emu::floatSlot(at.y),
                      emu::floatSlot(at.z)}});
}

void expectAdds(std::vector<support::ExpectedCall>& calls, const std::vector<BlipAt>& blips) {
    for (const BlipAt& blip : blips) {
        const std::size_t made = calls.size();
        expectAdd(calls, blip.at);
        calls.push_back(
            {hashes::setBlipSprite, {support::resultOfCall(made), gameValues::blipSpriteWarp, 1}});
        if (blip.name != nullptr) {
            calls.push_back(
                {hashes::createVarString,
                 {gameValues::literalStringKind, support::textSlot(gameValues::literalString),
                  support::textSlot(blip.name)}});
            calls.push_back({hashes::setBlipName,
                             {support::resultOfCall(made), support::resultOfCall(made + 2)}});
        }
    }
}

// Removals of blips the game still has, each asked about first.
void expectRemovals(std::vector<support::ExpectedCall>& calls,
                    const std::vector<emu::Handle>& handles) {
    for (const emu::Handle handle : handles) {
        calls.push_back({hashes::doesBlipExist, {handle}});
        calls.push_back({hashes::removeBlip, {support::pointerTo(handle)}});
    }
}

std::vector<support::ExpectedCall> replacing(const std::vector<emu::Handle>& removed,
                                             const std::vector<BlipAt>& added) {
    std::vector<support::ExpectedCall> calls;
    expectRemovals(calls, removed);
    expectAdds(calls, added);
    return calls;
}

// Handles of the blips on the map, in the order they were made.
std::vector<emu::Handle> liveHandles() {
    std::vector<emu::Handle> handles;
    for (const emu::MapBlip& blip : emu::host().blips) {
        if (blip.alive) {
            handles.push_back(blip.handle);
        }
    }
    return handles;
}

// The blips on the map as "name@x,y,z" ("-" for no name), in the order they were made.
std::vector<std::string> liveBlips() {
    std::vector<std::string> blips;
    for (const emu::MapBlip& blip : emu::host().blips) {
        if (blip.alive) {
            blips.push_back((blip.named ? blip.name : "-") + "@" + pointText(blip.position));
        }
    }
    return blips;
}

std::size_t finiteEnds() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < portalCount(pluginState().portals); ++i) {
        const PortalRecord& record = portalAt(pluginState().portals, i);
        count += isFinitePosition(record.first.position) ? 1 : 0;
        count += isFinitePosition(record.second.position) ? 1 : 0;
    }
    return count;
}

// Renames the end, and waits for the message that ends the rename (`outcome`).
void renameEndAt(emu::Vec3 end, const std::string& title,
                 const std::string& outcome = messages::renamed) {
    standAt(end);
    emu::runFrame();
    // Open past the chord's frames, so that the message comes while it is awaited.
    emu::queueTypedText(title, 5);
    chord(vk::f2);
    ASSERT_TRUE(runUntilMessage(outcome));
}

void deletePortalAt(emu::Vec3 end) {
    standAt(end);
    emu::runFrame();
    chord(vk::del);
    chord(vk::del);
}

// The wizard run over Camp's file: the name is taken, so it is typed twice to replace it.
WizardRun millOverCamp() {
    WizardRun run;
    run.firstSpot = {300.0f, 0.0f, 11.0f};
    run.secondSpot = {300.0f, 50.0f, 11.0f};
    run.firstTitle = "Mill";
    run.secondTitle = "Ford";
    run.fileName = "camp";
    run.laterNames = {std::string("camp")};
    return run;
}
// Stored one unit below where the player stood.
constexpr emu::Vec3 millFirst{300.0f, 0.0f, 10.0f};
constexpr emu::Vec3 millSecond{300.0f, 50.0f, 10.0f};

} // namespace

TEST(MapBlips, startPutsANamedWarpBlipOnEveryEnd) {
    support::WorkingFolder folder;
    writePortals({{"camp.ini", camp}});

    support::startPlugin();

    // The load comes first in the script's life, before the prompt is registered.
    ASSERT_FALSE(emu::host().calls.empty());
    EXPECT_EQ(emu::host().calls.front().hash, hashes::blipAddForCoords);
    support::expectCalls(blipCalls(), replacing({}, {{campFirst, "Camp"}, {campSecond, "Town"}}));
    ASSERT_EQ(emu::host().blips.size(), 2u);
    for (const emu::MapBlip& blip : emu::host().blips) {
        EXPECT_EQ(blip.style, gameValues::blipStyleShop);
        EXPECT_EQ(blip.sprite, gameValues::blipSpriteWarp);
    }
    EXPECT_EQ(liveBlips(), (std::vector<std::string>{"Camp@1000,20,5", "Town@1000,120,5"}));
    support::stopPlugin();
}

TEST(MapBlips, everyLoadRemovesTheOldBlipsThenPutsTheNewListsOnes) {
    struct Row {
        const char* name;
        std::vector<PortalFile> files;
        std::function<void()> play;
        std::vector<BlipAt> after;
    };
    const std::vector<Row> rows = {
        {"reload key after a hand edit",
         {{"camp.ini", camp}},
         [] {
             support::writePortalFile("camp.ini", fort);
             chord(vk::f5);
         },
         {{fortFirst, "Fort"}, {fortSecond, "Ford"}}},
        {"rename",
         {{"camp.ini", camp}},
         [] { renameEndAt(campFirst, "Mill"); },
         {{campFirst, "Mill"}, {campSecond, "Town"}}},
        {"a rename that fails, and the reload that posts nothing",
         {{"camp.ini", camp}, {"creek.ini", creek}},
         [] {
             std::filesystem::remove("Portals/camp.ini");
             renameEndAt(campFirst, "Mill", messages::notRenamed);
         },
         {{creekFirst, "Creek"}, {creekSecond, "Lookout"}}},
        {"delete",
         {{"camp.ini", camp}, {"creek.ini", creek}},
         [] { deletePortalAt(creekFirst); },
         {{campFirst, "Camp"}, {campSecond, "Town"}}},
        {"save",
         {{"camp.ini", camp}},
         [] { runWizardToSave(millOverCamp()); },
         {{millFirst, "Mill"}, {millSecond, "Ford"}}},
        {"reload key with the folder gone",
         {{"camp.ini", camp}},
         [] {
             std::filesystem::remove_all("Portals");
             chord(vk::f5);
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        writePortals(row.files);
        support::startPlugin();
        // Removed in the order they were made, whatever order the folder listed the files.
        const std::vector<emu::Handle> before = liveHandles();
        ASSERT_EQ(before.size(), 2 * row.files.size());
        emu::clearRecords();

        ASSERT_NO_FATAL_FAILURE(row.play());
        emu::runFrame();

        support::expectCalls(blipCalls(), replacing(before, row.after));
        EXPECT_EQ(emu::liveBlipCount(), row.after.size());
        support::stopPlugin();
    }
}

TEST(MapBlips, blipTheGameDroppedIsForgottenWithoutARemoval) {
    support::WorkingFolder folder;
    writePortals({{"camp.ini", camp}});
    support::startPlugin();
    const std::vector<emu::Handle> before = liveHandles();
    ASSERT_EQ(before.size(), 2u);
    emu::dropBlip(before[0]);
    emu::clearRecords();

    chord(vk::f5);

    // A removal of the dropped blip would be a fault of the emulated game.
    std::vector<support::ExpectedCall> expected = {{hashes::doesBlipExist, {before[0]}}};
    expectRemovals(expected, {before[1]});
    expectAdds(expected, {{campFirst, "Camp"}, {campSecond, "Town"}});
    support::expectCalls(blipCalls(), expected);
    EXPECT_EQ(emu::liveBlipCount(), 2u);
    support::stopPlugin();
}

TEST(MapBlips, noBlipIsLeftBehindAfterAnySequenceOfLoads) {
    support::WorkingFolder folder;
    writePortals({{"camp.ini", camp}, {"creek.ini", creek}});
    support::startPlugin();
    struct Step {
        const char* name;
        std::function<void()> play;
    };
    const std::vector<Step> steps = {
        {"reload key", [] { chord(vk::f5); }},
        {"a file with one end not finite, then the reload key",
         [] {
             support::writeFile("Portals/half.ini",
                                support::portalFileBytes("nan", "1", "2", "3", "4", "5", "A", "B"));
             chord(vk::f5);
         }},
        {"rename", [] { renameEndAt(campSecond, "Market"); }},
        {"delete", [] { deletePortalAt(creekSecond); }},
        {"save", [] { runWizardToSave(millOverCamp()); }},
        {"folder gone, then the reload key",
         [] {
             std::filesystem::rename("Portals", "Kept");
             chord(vk::f5);
         }},
        {"folder back, then the reload key",
         [] {
             std::filesystem::rename("Kept", "Portals");
             chord(vk::f5);
         }},
        {"reload key twice",
         [] {
             chord(vk::f5);
             chord(vk::f5);
         }},
    };
    EXPECT_EQ(emu::liveBlipCount(), 4u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(step.play());
        emu::runFrame();
        EXPECT_EQ(emu::liveBlipCount(), finiteEnds());
    }
    EXPECT_EQ(emu::liveBlipCount(), 3u); // Mill, Ford and B
    EXPECT_TRUE(emu::host().fault.empty());
    support::stopPlugin();
}

// With room for one blip: the first listed portal's first end gets it, its second end is
// refused, and the game is asked for nothing more in that load.
void expectOneBlipThenRefused(std::vector<support::ExpectedCall>& calls) {
    const PortalRecord& first = portalAt(pluginState().portals, 0);
    const WorldPosition& a = first.first.position;
    const WorldPosition& b = first.second.position;
    expectAdds(calls, {{{a.x, a.y, a.z}, first.first.title}});
    expectAdd(calls, {b.x, b.y, b.z});
}

TEST(MapBlips, fullBlipPoolLeavesTheRestWithoutBlipsAndPlayGoesOn) {
    support::WorkingFolder folder;
    writePortals({{"camp.ini", camp}, {"creek.ini", creek}});
    support::freshHost();
    emu::host().blipLimit = 1;
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrame();

    // A 0 handle is neither given a sprite nor a name.
    std::vector<support::ExpectedCall> expected;
    expectOneBlipThenRefused(expected);
    support::expectCalls(blipCalls(), expected);
    const std::vector<emu::Handle> made = liveHandles();
    ASSERT_EQ(made.size(), 1u);

    // Markers, prompt and teleport as ever.
    teleportInOneFrame();
    emu::runFrame();
    EXPECT_EQ(markersNow().size(), 4u);
    standAt(campFirst);
    emu::runFrame();
    EXPECT_TRUE(promptShows());
    completePrompt();
    EXPECT_EQ(where(player()), pointText(campSecond));

    // The reload removes only the blip that was made; the 0 was never kept.
    emu::clearRecords();
    chord(vk::f5);
    expected.clear();
    expectRemovals(expected, made);
    expectOneBlipThenRefused(expected);
    support::expectCalls(blipCalls(), expected);
    EXPECT_EQ(emu::liveBlipCount(), 1u);
    EXPECT_TRUE(emu::host().fault.empty());
    support::stopPlugin();
}

TEST(MapBlips, endsWithoutAPlaceOrATitle) {
    struct Row {
        const char* name;
        std::string file;
        std::vector<BlipAt> blips;
    };
    const Row rows[] = {
        {"first end not finite: only the second has a blip",
         support::portalFileBytes("nan", "20", "5", "1000", "120", "5", "Camp", "Town"),
         {{campSecond, "Town"}}},
        {"second end infinite",
         support::portalFileBytes("1000", "20", "5", "1000", "inf", "5", "Camp", "Town"),
         {{campFirst, "Camp"}}},
        {"both ends not finite: no blip",
         support::portalFileBytes("nan", "20", "5", "1000", "-inf", "5", "Camp", "Town"),
         {}},
        {"empty title: no name",
         support::portalFileBytes("1000", "20", "5", "1000", "120", "5", "", "Town"),
         {{campFirst, nullptr}, {campSecond, "Town"}}},
        {"both titles empty",
         support::portalFileBytes("1000", "20", "5", "1000", "120", "5", "", ""),
         {{campFirst, nullptr}, {campSecond, nullptr}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        support::writeFile("Portals/camp.ini", row.file);

        support::startPlugin();

        support::expectCalls(blipCalls(), replacing({}, row.blips));
        EXPECT_EQ(emu::liveBlipCount(), row.blips.size());
        support::stopPlugin();
    }
}

TEST(MapBlips, onlyTheFirst125PortalsInFolderOrderGetBlips) {
    support::WorkingFolder folder;
    makePortalsFolder();
    for (int i = 0; i < 126; ++i) {
        const auto at = static_cast<float>(i * 10);
        const std::string n = std::to_string(i);
        support::writePortalFile("p" + n + ".ini",
                                 {{at, 0.0f, 0.0f}, {at, 5.0f, 0.0f}, "A" + n, "B" + n});
    }

    support::startPlugin();

    ASSERT_EQ(portalCount(pluginState().portals), 126u);
    EXPECT_EQ(emu::liveBlipCount(), 250u);
    EXPECT_EQ(emu::callsOf(hashes::blipAddForCoords).size(), 250u);
    // The blips follow the list: its first 125 portals, both ends each, in order.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 125; ++i) {
        const PortalRecord& record = portalAt(pluginState().portals, i);
        for (const PortalEndpoint* end : {&record.first, &record.second}) {
            const WorldPosition& p = end->position;
            expected.push_back(std::string(end->title) + "@" + pointText({p.x, p.y, p.z}));
        }
    }
    EXPECT_EQ(liveBlips(), expected);

    emu::clearRecords();
    chord(vk::f5);
    EXPECT_EQ(emu::callsOf(hashes::removeBlip).size(), 250u);
    EXPECT_EQ(emu::liveBlipCount(), 250u);
    support::stopPlugin();
}

namespace {
struct Session {
    std::vector<emu::NativeCallRecord> calls;
    std::vector<std::string> messages;
    std::string playerAt;
};

// Start on Camp's file, a teleport through it, and a wizard run that saves a new portal.
Session playStartTeleportAndWizard(bool blips) {
    support::WorkingFolder folder;
    writePortals({{"camp.ini", camp}});
    // Off as a player turns it off, for a start that reads Portals.ini, and in the settings
    // themselves, for one that does not.
    if (!blips) {
        support::writeFile("Portals.ini", "[map]\r\nblips = off\r\n");
    }
    support::freshHost();
    pluginState().settings.mapBlips = blips;
    handleModuleEvent(emu::pluginModule(), processAttach);
    emu::runFrame();
    teleportInOneFrame();
    emu::runFrame();
    standAt(campFirst);
    emu::runFrame();
    completePrompt();
    emu::runFrame();
    WizardRun run = millOverCamp();
    run.fileName = "mill";
    run.laterNames.clear();
    runWizardToSave(run);
    emu::runFrame();
    Session session{emu::host().calls, emu::objectiveTexts(), where(player())};
    support::stopPlugin();
    return session;
}

// 32-bit values are pushed zero-extended: a wider slot is an address or a game string,
// which differ from run to run.
bool isAddressOrString(std::uint64_t slot) {
    return (slot >> 32) != 0;
}
} // namespace

TEST(MapBlips, switchedOffNoBlipNativeIsCalledAndEveryOtherCallStaysAsItIs) {
    const Session on = playStartTeleportAndWizard(true);
    const Session off = playStartTeleportAndWizard(false);

    for (const emu::NativeCallRecord& call : off.calls) {
        EXPECT_FALSE(isBlipNative(call.hash)) << support::hexText(call.hash);
    }
    // Start: two named blips of four calls each; save: their two removals of two calls each,
    // then four named blips (Camp's and Mill's).
    ASSERT_EQ(blipCalls(on.calls).size(), 2u * 4u + 2u * 2u + 4u * 4u);
    std::vector<emu::NativeCallRecord> onWithoutBlips;
    for (std::size_t i = 0; i < on.calls.size(); ++i) {
        if (!isBlipCallAt(on.calls, i)) {
            onWithoutBlips.push_back(on.calls[i]);
        }
    }
    ASSERT_EQ(off.calls.size(), onWithoutBlips.size());
    for (std::size_t i = 0; i < off.calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        const emu::NativeCallRecord& a = off.calls[i];
        const emu::NativeCallRecord& b = onWithoutBlips[i];
        ASSERT_EQ(support::hexText(a.hash), support::hexText(b.hash));
        EXPECT_EQ(a.frame, b.frame);
        ASSERT_EQ(a.args.size(), b.args.size());
        for (std::size_t j = 0; j < a.args.size(); ++j) {
            if (isAddressOrString(a.args[j]) && isAddressOrString(b.args[j])) {
                continue;
            }
            EXPECT_EQ(support::hexText(a.args[j]), support::hexText(b.args[j])) << "slot " << j + 1;
        }
    }
    EXPECT_EQ(off.messages, on.messages);
    EXPECT_EQ(off.playerAt, on.playerAt);
}
