// Screen text, objective messages and portal markers, as the game sees them: the natives in
// order with every slot, and what the emulated game drew or posted.

#include "game/screen.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using support::addressSlot;
using support::ExpectedCall;
using support::resultOfCall;
using support::textSlot;

constexpr std::uint64_t opaque = 0xFF;
constexpr std::uint64_t scale0342 = 0x3EAF1AA0;

// The five natives of one text draw, starting at `first` in the log.
std::vector<ExpectedCall> textDrawCalls(std::size_t first, const char* text, std::uint64_t x,
                                        std::uint64_t y, std::uint64_t centre) {
    return {
        {hashes::setTextColor, {opaque, opaque, opaque, opaque}},
        {hashes::setTextScale, {scale0342, scale0342}},
        {hashes::setTextCentre, {centre}},
        {hashes::createVarString, {10, textSlot(gameValues::literalString), addressSlot(text)}},
        {hashes::displayText, {resultOfCall(first + 3), x, y}},
    };
}

TEST(ScreenText, drawIsFiveNativesWithStyleFirst) {
    static const char wizardLine[] = "Press T to save the first portal";
    static const char title[] = "Camp";
    static const char empty[] = "";
    struct Row {
        const char* name;
        const char* text;
        float x;
        float y;
        bool centre;
        std::uint64_t xSlot;
        std::uint64_t ySlot;
        std::uint64_t centreSlot;
    };
    const Row rows[] = {
        {"centred wizard line", wizardLine, 0.5f, 0.9f, true, 0x3F000000, 0x3F666666, 1},
        {"title from its corner", title, 0.25f, 0.75f, false, 0x3E800000, 0x3F400000, 0},
        {"empty text still drawn", empty, 0.0f, 1.0f, false, 0x00000000, 0x3F800000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        drawScreenText(row.text, row.x, row.y, row.centre);

        support::expectCallLog(textDrawCalls(0, row.text, row.xSlot, row.ySlot, row.centreSlot));
        ASSERT_EQ(emu::host().texts.size(), 1u);
        const emu::DrawnText& drawn = emu::host().texts[0];
        EXPECT_EQ(drawn.text, row.text);
        EXPECT_EQ(drawn.x, row.x);
        EXPECT_EQ(drawn.y, row.y);
        EXPECT_EQ(drawn.centred, row.centre);
        EXPECT_TRUE(drawn.styled);
        EXPECT_EQ(drawn.colour, (std::array<std::int32_t, 4>{255, 255, 255, 255}));
        EXPECT_EQ(drawn.scaleX, 0.342f);
        EXPECT_EQ(drawn.scaleY, 0.342f);
    }
}

TEST(ScreenText, everyDrawSetsItsOwnStyle) {
    static const char first[] = "Creek";
    static const char second[] = "Camp";
    support::freshHost();
    drawScreenText(first, 0.5f, 0.9f, true);
    drawScreenText(second, 0.25f, 0.75f, false);

    std::vector<ExpectedCall> expected = textDrawCalls(0, first, 0x3F000000, 0x3F666666, 1);
    std::vector<ExpectedCall> next = textDrawCalls(5, second, 0x3E800000, 0x3F400000, 0);
    expected.insert(expected.end(), next.begin(), next.end());
    support::expectCallLog(expected);
    ASSERT_EQ(emu::host().texts.size(), 2u);
    EXPECT_TRUE(emu::host().texts[0].centred);
    EXPECT_FALSE(emu::host().texts[1].centred);
    EXPECT_TRUE(emu::host().texts[1].styled);
}

TEST(ObjectiveLine, messageIsFourNativesPostedOnce) {
    static const char cancelled[] = "Portal creation cancelled";
    static const std::string savedText = messages::withPath(messages::saved, "camp.ini");
    const char* saved = savedText.c_str();
    static const char empty[] = "";
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"plain message", cancelled},
        {"message with a path", saved},
        {"empty message still posted", empty},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        showObjective(row.text);

        support::expectCallLog({
            {hashes::createVarString,
             {10, textSlot(gameValues::literalString), addressSlot(row.text)}},
            {hashes::setObjectiveText, {resultOfCall(0)}},
            {hashes::showObjectiveText, {}},
            {hashes::clearObjectiveText, {}},
        });
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{row.text});
        EXPECT_TRUE(emu::host().texts.empty());
    }
}

TEST(PortalMarker, markerIsOneCallOfTwentyFourSlots) {
    struct Row {
        const char* name;
        float x, y, z;
        std::int32_t alpha;
        std::uint64_t xSlot, ySlot, zSlot, alphaSlot;
    };
    const Row rows[] = {
        {"away from the portal", 1.5f, -2.5f, 10.0f, markerAlphaAway, 0x3FC00000, 0xC0200000,
         0x41200000, 250},
        {"at the portal", 55.0f, -40.0f, 3.5f, markerAlphaNear, 0x425C0000, 0xC2200000, 0x40600000,
         75},
        {"at the origin", 0.0f, 0.0f, 0.0f, markerAlphaAway, 0x00000000, 0x00000000, 0x00000000,
         250},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        drawPortalMarker({row.x, row.y, row.z}, row.alpha);

        const std::uint64_t one = 0x3F800000;
        support::expectCallLog({{hashes::drawMarker,
                                 {gameValues::portalMarkerType,
                                  row.xSlot,
                                  row.ySlot,
                                  row.zSlot, //
                                  0,
                                  0,
                                  0, // direction
                                  0,
                                  0,
                                  0, // rotation
                                  one,
                                  one,
                                  one, // scale
                                  176,
                                  14,
                                  27,
                                  row.alphaSlot, // colour
                                  0,
                                  0,
                                  2, // p19, the slot before rotate
                                  0,
                                  0,
                                  0,
                                  0}}});
        ASSERT_EQ(emu::host().markers.size(), 1u);
        EXPECT_EQ(emu::host().markers[0].position.x, row.x);
        EXPECT_EQ(emu::host().markers[0].position.y, row.y);
        EXPECT_EQ(emu::host().markers[0].position.z, row.z);
        EXPECT_EQ(emu::host().markers[0].alpha, row.alpha);
    }
}

} // namespace
