// Titles from files as the game shows them: control characters and bytes of no valid UTF-8
// sequence left out, the formatting character shown as '-', cut at 40 characters with "…"
// and never inside a character.

#include "game/display_title.h"
#include "support/game_facts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row's title goes through displayTitle and must come out as shown. The cut counts characters
// left after cleaning, not bytes. For example, "41 characters" is over 40, so 39 are kept and the
// ellipsis makes the 40th. In "long with controls and tildes" the 30 tildes become 30 dashes, the
// tab is dropped, and 30 letters follow: 60 characters in all, so 30 dashes and 9 letters are kept
// before the ellipsis.
TEST(DisplayTitle, cleansAndCutsWhatAFileHolds) {
    const std::string e = "\xC3\xA9";            // é, 2 bytes
    const std::string euro = "\xE2\x82\xAC";     // €, 3 bytes
    const std::string face = "\xF0\x9F\x98\x80"; // U+1F600, 4 bytes
    // Exactly at the limit, so the row built from it must come back uncut.
    const std::string forty(40, 'a');
    struct Row {
        const char* name;
        std::string title;
        std::string shown;
    };
    const Row rows[] = {
        {"plain", "Camp", "Camp"},
        {"empty", "", ""},
        {"control bytes", "Ca\tm\x01p\x1F\x7F", "Camp"},
        {"line breaks", "Camp\r\nTown", "CampTown"},
        {"C1 controls", "Ca\xC2\x80mp\xC2\x9F", "Camp"},
        {"no-break space kept", "Ca\xC2\xA0mp", "Ca\xC2\xA0mp"},
        {"the formatting character", "~r~Red~s~", "-r-Red-s-"},
        {"only formatting", "~~~", "---"},
        {"UTF-8 kept", e + euro + face, e + euro + face},
        {"a lone continuation byte", "Ca\x80mp", "Camp"},
        {"a lead byte without its continuation", "Camp\xC3", "Camp"},
        {"a cut three-byte sequence", "Ca\xE2\x82mp", "Camp"},
        {"an overlong form", "Ca\xC0\xAFmp\xE0\x80\xAF", "Camp"},
        {"a surrogate", "Ca\xED\xA0\x80mp", "Camp"},
        {"past U+10FFFF", "Ca\xF4\x90\x80\x80mp", "Camp"},
        {"bytes no sequence starts with",
         "\xFE\xFF"
         "Camp\xF8",
         "Camp"},
        {"exactly 40 characters", forty, forty},
        {"41 characters", forty + "b", std::string(39, 'a') + messages::ellipsis},
        {"200 bytes", std::string(200, 'x'), std::string(39, 'x') + messages::ellipsis},
        {"40 wide characters",
         [&] {
             std::string text;
             for (int i = 0; i < 40; ++i) {
                 text += euro;
             }
             return text;
         }(),
         [&] {
             std::string text;
             for (int i = 0; i < 40; ++i) {
                 text += euro;
             }
             return text;
         }()},
        {"41 four-byte characters, cut between characters",
         [&] {
             // 41 four-byte characters are 164 bytes; the cut keeps 39 whole characters (156
             // bytes), so no partial sequence ends up before the ellipsis.
             std::string text;
             for (int i = 0; i < 41; ++i) {
                 text += face;
             }
             return text;
         }(),
         [&] {
             std::string text;
             for (int i = 0; i < 39; ++i) {
                 text += face;
             }
             return text + messages::ellipsis;
         }()},
        {"left-out bytes do not count", std::string(60, '\x01') + forty, forty},
        {"long with controls and tildes", std::string(30, '~') + "\t" + std::string(30, 'a'),
         std::string(30, '-') + std::string(9, 'a') + messages::ellipsis},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(displayTitle(row.title), row.shown);
    }
    // The cast selects the const char* overload; a null pointer yields an empty title.
    EXPECT_EQ(displayTitle(static_cast<const char*>(nullptr)), "");
}

// The first call gives the string a buffer big enough for a 40-character result. The shorter
// second result must be written into that same buffer, so the data pointer stays the same and no
// new allocation is made.
TEST(DisplayTitle, theCallersStorageIsReused) {
    std::string shown;
    displayTitleInto(std::string(100, 'x'), shown);
    const char* storage = shown.data();
    displayTitleInto("Camp", shown);
    EXPECT_EQ(shown, "Camp");
    EXPECT_EQ(shown.data(), storage);
}

} // namespace
