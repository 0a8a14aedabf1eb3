// A whole session in the emulated game: the bundled example folder loads, a portal is made
// with the wizard and reloaded, the player walks to it and goes through it with a wagon and
// a horse, and comes back.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace scenario;

namespace {

std::vector<std::string> sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

void copyExampleFolder() {
    std::filesystem::copy(std::filesystem::path(PORTALS_SOURCE_DIR) / "examples" / "Portals",
                          "Portals");
}

} // namespace

TEST(PortalSession, examplesThenANewPortalThereAndBackWithCompanions) {
    support::WorkingFolder folder;
    copyExampleFolder();
    startClean();
    teleportInOneFrame();

    // Start-up: the two example portals, all far from the player at the origin.
    emu::runFrame();
    EXPECT_EQ(sorted(markersNow()),
              sorted({"10.5,-20.25,2@250", "100,200,50@250", "-6,4,-1@250", "-40,30,-1@250"}));
    EXPECT_TRUE(emu::host().texts.empty());
    EXPECT_FALSE(promptShows());
    EXPECT_TRUE(emu::objectiveTexts().empty());

    // A new portal from the mill to the ridge.
    ASSERT_NO_FATAL_FAILURE(runWizardToSave(
        WizardRun{{300.0f, 0.0f, 11.0f}, {600.0f, 0.0f, 21.0f}, "Mill", "Ridge", "mill"}));
    EXPECT_EQ(emu::objectiveTexts().back(), messages::withPath(messages::saved, "mill.ini"));
    EXPECT_EQ(support::readFile("Portals/mill.ini"),
              "[portal]\r\nx=300.000000\r\ny=0.000000\r\nz=10.000000\r\nx2=600.000000\r\n"
              "y2=0.000000\r\nz2=20.000000\r\ntitle=Mill\r\ntitle2=Ridge\r\n"
              "heading=0.000000\r\nheading2=0.000000\r\n");
    EXPECT_EQ(portalCount(pluginState().portals), 3u);
    EXPECT_EQ(sorted(markersNow()), sorted({"10.5,-20.25,2@250", "100,200,50@250", "-6,4,-1@250",
                                            "-40,30,-1@250", "300,0,10@75", "600,0,20@75"}));

    // Back at the mill with a wagon parked 8 away and the horse left grazing 6 away.
    standAt({300.0f, 0.0f, 11.0f});
    const emu::Handle wagon = emu::addVehicle({308.0f, 0.0f, 11.0f});
    emu::setLastVehicle(wagon);
    const emu::Handle horse = emu::addMount({300.0f, 6.0f, 11.0f});
    setLastMount(horse);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Mill"});
    ASSERT_TRUE(promptShows());
    EXPECT_EQ(emu::host().prompt.label, std::string(messages::teleportTo) + "Ridge");

    completePrompt();
    EXPECT_EQ(where(player()), "600,0,20");
    EXPECT_EQ(where(wagon), "603,0,20");
    EXPECT_EQ(where(horse), "603,0,20");

    // On the ridge: the prompt shows again and nobody moves until it is completed anew.
    emu::runFrames(10);
    EXPECT_TRUE(promptShows());
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Ridge"});
    EXPECT_EQ(where(player()), "600,0,20");
    EXPECT_EQ(emu::host().teleports, 3u);

    // Home again: wagon and horse stand 3.0 beside the player, so they come along too.
    completePrompt();
    EXPECT_EQ(where(player()), "300,0,10");
    EXPECT_EQ(where(wagon), "303,0,10");
    EXPECT_EQ(where(horse), "303,0,10");
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Mill"});

    // On horseback over to the camp portal, then through it to the town.
    emu::mountOn(player(), horse);
    emu::placeEntity(horse, {10.5f, -20.25f, 3.0f});
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    completePrompt();
    EXPECT_EQ(where(horse), "100,200,50");
    EXPECT_EQ(where(player()), "100,200,50");
    EXPECT_EQ(where(wagon), "303,0,10");

    // The folder holds what it held plus the one new file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("Portals")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(sorted(names), sorted({"camp.ini", "creek.ini", "mill.ini"}));
    EXPECT_TRUE(emu::host().fault.empty());
    support::stopPlugin();
    EXPECT_FALSE(emu::isScriptRunning());
}
