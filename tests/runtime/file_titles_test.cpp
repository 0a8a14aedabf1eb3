// Titles read from files as the player sees them: on the marker's label, in the prompt, on the
// map's blip and in the delete's question, with control characters and broken UTF-8 left out,
// the game's formatting character shown as '-' and a long title cut; the file never changes.
// Where many portals meet, at most four titles stack at one spot, then a count of the rest.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenario;

namespace {

const emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
const emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};

std::vector<std::string> blipNames() {
    std::vector<std::string> names;
    for (const emu::MapBlip& blip : emu::host().blips) {
        if (blip.alive) {
            names.push_back(blip.named ? blip.name : "(unnamed)");
        }
    }
    return names;
}

} // namespace

TEST(FileTitles, shownCleanedAndCutEverywhereTheFileUnchanged) {
    struct Row {
        const char* name;
        std::string title;
        std::string shown;
    };
    const Row rows[] = {
        {"control bytes", "Ca\x01m\x1Bp\x7F", "Camp"},
        {"the formatting character", "~r~Red~s~", "-r-Red-s-"},
        {"200 bytes", std::string(200, 'x'), std::string(39, 'x') + messages::ellipsis},
        {"broken UTF-8", "Ca\xC3m\xFFp\xE2\x82", "Camp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        makePortalsFolder();
        support::writePortalFile("camp.ini", {campFirst, campSecond, row.title, row.title});
        const std::string bytes = support::readFile("Portals/camp.ini");
        startClean();
        standAt(campFirst);

        emu::runFrame();

        EXPECT_EQ(textsNow(), std::vector<std::string>{row.shown});
        EXPECT_EQ(emu::host().prompt.label, messages::teleportTo + row.shown);
        EXPECT_EQ(blipNames(), (std::vector<std::string>{row.shown, row.shown}));
        chord(vk::del);
        EXPECT_EQ(emu::objectiveTexts(),
                  std::vector<std::string>{
                      messages::with(messages::confirmDelete, row.shown + " - " + row.shown)});
        EXPECT_EQ(support::readFile("Portals/camp.ini"), bytes);
        support::stopPlugin();
    }
}

TEST(FileTitles, atMostFourStackAtOneSpotThenACount) {
    const emu::Vec3 hub{1000.0f, 0.0f, 0.0f};
    struct Row {
        int portals;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {4, {"P0", "P1", "P2", "P3"}},
        {5, {"P0", "P1", "P2", "P3", "+1 more"}},
        {200, {"P0", "P1", "P2", "P3", "+196 more"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.portals) + " portals");
        support::WorkingFolder folder;
        std::vector<support::PortalFields> portals;
        for (int i = 0; i < row.portals; ++i) {
            const float x = 1000.0f + 0.001f * static_cast<float>(i);
            portals.push_back(support::PortalFields{
                {x, 0.0f, 0.0f}, {x, 500.0f, 0.0f}, "P" + std::to_string(i), "Far"});
        }
        startWithRecords(portals);
        standAt(hub);

        emu::runFrame();

        EXPECT_EQ(textsNow(), row.texts);
        // One line below another, the count last.
        const auto& texts = emu::host().texts;
        for (std::size_t i = 1; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].x, texts[0].x);
            EXPECT_NEAR(texts[i].y - texts[i - 1].y, 0.029f, 0.003f);
        }
        support::stopPlugin();
    }
}
