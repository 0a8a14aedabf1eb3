// Which portals the game gets first, as Windows lists the folder: eight files written in any
// order load as p1..p8, a rename from the game keeps every portal at its place, so the
// companions still come along through the same seven portals; and the player's reload key
// reads a file that the reload after a save cannot tell from the one it replaced.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace scenario;

namespace {

emu::Vec3 firstEnd(int number) {
    return emu::Vec3{1000.0f + 100.0f * static_cast<float>(number), 0.0f, 0.0f};
}

emu::Vec3 secondEnd(int number) {
    return emu::Vec3{1000.0f + 100.0f * static_cast<float>(number), 500.0f, 10.0f};
}

std::string portalName(int number) {
    return "p" + std::to_string(number) + ".ini";
}

// p1..p8 written in an order no listing keeps by itself, then the plug-in started on them.
void startOnEightPortals() {
    std::filesystem::remove_all("Portals");
    for (int number : {5, 1, 7, 2, 8, 3, 6, 4}) {
        support::writePortalFile(portalName(number),
                                 support::PortalFields{firstEnd(number), secondEnd(number),
                                                       "P" + std::to_string(number), "Q"});
    }
    startClean();
    teleportInOneFrame();
}

std::vector<std::string> loadedNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < portalCount(pluginState().portals); ++i) {
        names.push_back(portalFileNameAt(pluginState().portals, i));
    }
    return names;
}

const std::vector<std::string> oneToEight = {"p1.ini", "p2.ini", "p3.ini", "p4.ini",
                                             "p5.ini", "p6.ini", "p7.ini", "p8.ini"};

// Whether the wagon, parked beside the portal's first end, comes along through it.
bool wagonComesAlong(int number) {
    const emu::Vec3 parked = offset(firstEnd(number), 10.0f, 0.0f, 0.0f);
    const emu::Handle wagon = emu::addVehicle(parked);
    emu::setLastVehicle(wagon);
    standAt(firstEnd(number));
    emu::runFrame();
    EXPECT_TRUE(promptShows());
    completePrompt();
    return where(wagon) != pointText(parked);
}

} // namespace

TEST(FolderOrder, portalsLoadAsWindowsListsThem) {
    support::WorkingFolder folder;
    startOnEightPortals();

    EXPECT_EQ(loadedNames(), oneToEight);
    support::stopPlugin();
}

TEST(FolderOrder, aRenameKeepsEveryPortalAtItsPlace) {
    struct Row {
        int renamed;
        bool wagonComes;
    };
    const Row rows[] = {{1, true}, {7, true}, {8, false}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(portalName(row.renamed));
        startOnEightPortals();
        emu::queueTypedText("Renamed", 2);
        standAt(firstEnd(row.renamed));
        chord(vk::f2);
        ASSERT_TRUE(runUntilMessage(messages::with(messages::renamed, "Renamed")));

        EXPECT_EQ(loadedNames(), oneToEight);
        EXPECT_EQ(wagonComesAlong(row.renamed), row.wagonComes);
        support::stopPlugin();
    }
}

TEST(ReloadKey, readsAFileTheReloadAfterASaveCannotTellApart) {
    // The replacement has the size and write time of the file it replaces, as a copy that
    // kept its dates may.
    support::WorkingFolder folder;
    std::filesystem::remove_all("Portals");
    const auto keptTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    support::writePortalFile("camp.ini",
                             support::PortalFields{firstEnd(1), secondEnd(1), "Camp", "Town"});
    std::filesystem::last_write_time("Portals/camp.ini", keptTime);
    startClean();
    support::writePortalFile("camp.ini",
                             support::PortalFields{firstEnd(2), secondEnd(2), "Fort", "Ford"});
    std::filesystem::last_write_time("Portals/camp.ini", keptTime);

    ASSERT_NO_FATAL_FAILURE(
        runWizardToSave(WizardRun{firstEnd(5), secondEnd(5), "New", "Spot", "new"}));
    ASSERT_EQ(portalCount(pluginState().portals), 2u);
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "Camp"); // the documented limit

    emu::clearRecords();
    chord(vk::f5);

    EXPECT_EQ(emu::objectiveTexts(),
              std::vector<std::string>{messages::with(messages::loaded, "2")});
    ASSERT_EQ(portalCount(pluginState().portals), 2u);
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "Fort");
    EXPECT_EQ(portalAt(pluginState().portals, 0).first.position.x, firstEnd(2).x);
    support::stopPlugin();
}
