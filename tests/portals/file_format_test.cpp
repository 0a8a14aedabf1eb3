// The portal file: the bytes the writer leaves on disk, what the reader makes of wizard-made
// and hand-written files, and the number and title conversions between them.

#include "portals/file_format.h"
#include "portals/loader.h"
#include "support/expected_record.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using support::ExpectedRecord;
using support::expectRecord;
using support::sameNumber;

// The record expected from a missing file, an empty file, or keys outside a [portal] section.
const ExpectedRecord defaultRecord{};
// Fields run x, y, z, then x2, y2, z2, then the two titles.
const ExpectedRecord campToTown{10.5f, -20.25f, 2.0f, 100.0f, 200.0f, 50.0f, "Camp", "Town"};

// The six numbers are spelled with six decimals, as formatFloat writes them, so the writer's
// output can be compared byte for byte.
const std::string campToTownBytes = support::portalFileBytes(
    "10.500000", "-20.250000", "2.000000", "100.000000", "200.000000", "50.000000", "Camp", "Town");

// The path a file of the folder Portals is written and read by off Windows.
std::string portalFile(const std::string& name) {
    // The same "./Portals/" prefix shows in the path the loader reads a listed file by.
    return "./Portals/" + name;
}

// Writes `bytes` as Portals/<name> and reads it back as the loader would.
PortalRecord readBytes(PortalList& list, const std::string& bytes,
                       const std::string& name = "hand.ini") {
    // Reads through the same path form the loader uses, so these tests exercise the loader's
    // reading path.
    support::writeFile("Portals/" + name, bytes);
    return readPortalFile(list, portalFile(name).c_str());
}

} // namespace

TEST(PortalFile, writerLeavesTheExampleBytes) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("Portals");

    // writePortalFile returns true when the file was written.
    EXPECT_TRUE(writePortalFile(portalFile("Camp.ini").c_str(), {10.5f, -20.25f, 2.0f},
                                {100.0f, 200.0f, 50.0f}, "Camp", "Town"));

    EXPECT_EQ(support::readFile("Portals/Camp.ini"), campToTownBytes);
}

TEST(PortalFile, writtenFileReadsBackKeyForKey) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("Portals");
    writePortalFile(portalFile("Camp.ini").c_str(), {10.5f, -20.25f, 2.0f}, {100.0f, 200.0f, 50.0f},
                    "Camp", "Town");

    PortalList list;
    // loadPortalsFrom returns true when the folder could be listed.
    ASSERT_TRUE(loadPortalsFrom(list, pluginPortalsFolder()));
    ASSERT_EQ(portalCount(list), 1u);
    expectRecord(portalAt(list, 0), campToTown);
}

TEST(PortalFile, writingOverAnExistingFileReplacesTheEightKeys) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("Portals");
    writePortalFile(portalFile("Camp.ini").c_str(), {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, "Old",
                    "Older");

    writePortalFile(portalFile("Camp.ini").c_str(), {10.5f, -20.25f, 2.0f}, {100.0f, 200.0f, 50.0f},
                    "Camp", "Town");

    // Equal to a fresh write's bytes, so no trace of the first file's values or titles remains.
    EXPECT_EQ(support::readFile("Portals/Camp.ini"), campToTownBytes);
}

TEST(PortalFile, writeIntoMissingFolderFailsAndMakesNoFolder) {
    support::WorkingFolder folder;

    EXPECT_FALSE(writePortalFile(portalFile("Camp.ini").c_str(), {1.0f, 2.0f, 3.0f},
                                 {4.0f, 5.0f, 6.0f}, "Camp", "Town"));

    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists("Portals"));
}

TEST(PortalFile, numbersReadBackAsTheNearestFloatOfTheirSixDecimals) {
    struct Row {
        float written;
        const char* line;
        float readBack;
    };
    // The middle column is the text written to the file, and the last column the float read back
    // from that text. 0.1234567f is written as 0.123457 and reads back as the float nearest that
    // decimal, not as 0.1234567f. 1e-7f is written as 0.000000 and comes back as 0. -0.0f keeps
    // its sign both ways.
    const Row rows[] = {
        {1.5f, "x=1.500000\r\n", 1.5f},
        {0.1f, "x=0.100000\r\n", 0.1f},
        {123.456f, "x=123.456001\r\n", 0x1.edd2f2p6f},
        {0.1234567f, "x=0.123457\r\n", 0x1.f9ae0cp-4f},
        {1e-7f, "x=0.000000\r\n", 0.0f},
        {-0.0f, "x=-0.000000\r\n", -0.0f},
        {100000.0f, "x=100000.000000\r\n", 100000.0f},
        {1e20f, "x=100000002004087734272.000000\r\n", 1e20f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        support::WorkingFolder folder;
        std::filesystem::create_directory("Portals");
        // Only x varies. The second end is default-constructed, and the titles are short and
        // fixed.
        writePortalFile(portalFile("n.ini").c_str(), {row.written, 0.0f, 0.0f}, {}, "a", "b");

        const std::string bytes = support::readFile("Portals/n.ini");
        // The line may sit anywhere in the file; the whole file is printed on failure.
        EXPECT_NE(bytes.find(row.line), std::string::npos) << bytes;
        PortalList list;
        PortalRecord record = readPortalFile(list, portalFile("n.ini").c_str());
        EXPECT_PRED2(sameNumber, record.first.position.x, row.readBack);
    }
}

TEST(PortalFile, keyOrderAndLayoutDoNotMatter) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Each row must read exactly as the wizard's file does. Keys may come in any order and numbers
    // may lack decimals. Files may use bare LF line ends and omit the last one, and blanks and
    // tabs around names, values and the section line are dropped. Section and key names ignore
    // letter case. Keys in other sections, before or after, do not leak into the record.
    const Row rows[] = {
        {"wizard order", campToTownBytes},
        {"reversed", "[portal]\r\ntitle2=Town\r\ntitle=Camp\r\nz2=50.000000\r\ny2=200.000000\r\n"
                     "x2=100.000000\r\nz=2.000000\r\ny=-20.250000\r\nx=10.500000\r\n"},
        {"titles first, seconds before firsts",
         "[portal]\r\ntitle=Camp\r\ntitle2=Town\r\nx2=100\r\ny2=200\r\nz2=50\r\nx=10.5\r\n"
         "y=-20.25\r\nz=2\r\n"},
        {"line feeds only, no last line end",
         "[portal]\nz=2.000000\nx=10.500000\ntitle2=Town\ny=-20.250000\nx2=100.000000\n"
         "title=Camp\nz2=50.000000\ny2=200.000000"},
        {"blanks around names and values",
         "  [portal]  \r\n\r\n  x = 10.5 \r\ny=\t-20.25\r\nz=2\r\nx2=100\r\ny2=200\r\nz2=50\r\n"
         "title = Camp \r\ntitle2=Town\r\n"},
        {"names in other letter cases",
         "[PORTAL]\r\nX=10.5\r\nY=-20.25\r\nZ=2\r\nX2=100\r\nY2=200\r\nZ2=50\r\nTitle=Camp\r\n"
         "TITLE2=Town\r\n"},
        {"other sections around it",
         "[before]\r\nx=1\r\ntitle=No\r\n[portal]\r\nx=10.5\r\ny=-20.25\r\nz=2\r\nx2=100\r\n"
         "y2=200\r\nz2=50\r\ntitle=Camp\r\ntitle2=Town\r\n[after]\r\ny=3\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        PortalList list;
        expectRecord(readBytes(list, row.bytes), campToTown);
    }
}

TEST(PortalFile, missingKeysTakeTheirDefaults) {
    struct Row {
        const char* name;
        std::string bytes;
        ExpectedRecord expected;
    };
    // A missing number stays 0 and a missing title stays a single space. A title key that is
    // present but empty or blank gives an empty title. "[portals]" is not the portal section. An
    // empty or wordy number gives 0. A line with no '=' is passed over, and the next line is still
    // read.
    const Row rows[] = {
        {"empty file", "", defaultRecord},
        {"section line only", "[portal]\r\n", defaultRecord},
        {"keys but no section", "x=1\r\ny=2\r\ntitle=Camp\r\n", defaultRecord},
        {"keys in another section", "[portals]\r\nx=1\r\ny=2\r\ntitle=Camp\r\n", defaultRecord},
        {"only the second end",
         "[portal]\r\nx2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n",
         {0.0f, 0.0f, 0.0f, 100.0f, 200.0f, 50.0f, " ", " "}},
        {"only the first title",
         "[portal]\r\ntitle=Camp\r\n",
         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Camp", " "}},
        {"empty title values",
         "[portal]\r\nx=1\r\ntitle=\r\ntitle2= \r\n",
         {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "", ""}},
        {"empty and wordy numbers",
         "[portal]\r\nx=\r\ny=abc\r\nz=3\r\n",
         {0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, " ", " "}},
        {"a line with no equals sign",
         "[portal]\r\nx\r\ny=2\r\n",
         {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, " ", " "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        PortalList list;
        expectRecord(readBytes(list, row.bytes), row.expected);
    }
}

TEST(PortalFile, missingFileReadsAsDefaults) {
    support::WorkingFolder folder;
    std::filesystem::create_directory("Portals");
    PortalList list;
    expectRecord(readPortalFile(list, portalFile("absent.ini").c_str()), defaultRecord);
    // Reading a missing file does not create it.
    EXPECT_FALSE(std::filesystem::exists("Portals/absent.ini"));
}

TEST(PortalFile, titlesKeepAtMost254Characters) {
    struct Row {
        std::size_t written;
        std::size_t kept;
    };
    // Rows sit on both sides of the 254-character limit, plus one far past it.
    const Row rows[] = {{1, 1},     {64, 64},   {253, 253}, {254, 254},
                        {255, 254}, {256, 254}, {300, 254}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        std::string title;
        for (std::size_t i = 0; i < row.written; ++i) {
            // Letters cycle a to z, so a cut at the wrong place changes the expected text.
            title += static_cast<char>('a' + i % 26);
        }
        support::WorkingFolder folder;
        PortalList list;
        // The same text goes to both titles, so both are cut at the same limit.
        PortalRecord record =
            readBytes(list, "[portal]\r\ntitle=" + title + "\r\ntitle2=" + title + "\r\n");
        EXPECT_EQ(std::string(record.first.title), title.substr(0, row.kept));
        EXPECT_EQ(std::string(record.second.title), title.substr(0, row.kept));
        EXPECT_EQ(record.first.title[254], '\0'); // the buffer's last byte stays its terminator
    }
}

TEST(FormatFloat, writesSixDecimalsAndNeverAnExponent) {
    struct Row {
        float value;
        const char* text;
    };
    // The sign of a zero is kept, and small values round at the sixth decimal: -6e-7 gives
    // -0.000001 while 1e-7 gives 0.000000. Large values print every digit of the integer part.
    // FLT_MAX needs 46 characters plus its terminator, which fits the 256-byte buffer.
    const Row rows[] = {
        {1.5f, "1.500000"},
        {-0.25f, "-0.250000"},
        {100000.0f, "100000.000000"},
        {0.0f, "0.000000"},
        {-0.0f, "-0.000000"},
        {0.1f, "0.100000"},
        {123.456f, "123.456001"}, // the float's own value, widened, not the typed decimal
        {1e-7f, "0.000000"},
        {-6e-7f, "-0.000001"},
        {1e20f, "100000002004087734272.000000"},
        {FLT_MAX, "340282346638528859811704183484516925440.000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        char out[256];
        // With the buffer filled with 'z', a missing or misplaced terminator shows as trailing
        // letters. A zeroed buffer would pass by chance.
        std::memset(out, 'z', sizeof out);
        formatFloat(row.value, out);
        EXPECT_STREQ(out, row.text);
    }
}

// consumed counts the bytes of the longest prefix that strtod would accept, leading whitespace
// included ("  -7" gives 4). When no number is found, consumed is 0 even after blanks. An
// incomplete exponent or hex part is left out: "1e" gives 1 and "0x" gives 1. Infinity words take
// "inf" or "infinity" whole, never "infinit". Overflow gives a signed infinity and underflow a
// signed zero, and all digits still count.
TEST(ParseNumberText, convertsTheLongestNumberPrefixAsAtofDoes) {
    struct Row {
        std::string text;
        double value;
        std::size_t consumed;
    };
    const Row rows[] = {
        {"100", 100.0, 3},
        {"1e2", 100.0, 3},
        {"10.5", 10.5, 4},
        {"-20.25", -20.25, 6},
        {".5", 0.5, 2},
        {"5.", 5.0, 2},
        {"12.5abc", 12.5, 4},
        {"1,5", 1.0, 1},
        {"1e", 1.0, 1},
        {"1e+", 1.0, 1},
        {"", 0.0, 0},
        {"abc", 0.0, 0},
        {".", 0.0, 0},
        {"   ", 0.0, 0},
        {"  -7", -7.0, 4},
        {"\t\n\v\f\r 3", 3.0, 7},
        {"+5", 5.0, 2},
        {"-0", -0.0, 2},
        {"+-5", 0.0, 0},
        {"-+5", 0.0, 0},
        {"--5", 0.0, 0},
        {" +", 0.0, 0},
        {"0x1p4", 16.0, 5},
        {"0X10", 16.0, 4},
        {"0x1.8p1", 3.0, 7},
        {"0x.8", 0.5, 4},
        {"-0x10", -16.0, 5},
        {"0x1p", 1.0, 3},
        {"0x", 0.0, 1},
        {"0xg", 0.0, 1},
        {"inf", HUGE_VAL, 3},
        {"INF", HUGE_VAL, 3},
        {"infinit", HUGE_VAL, 3},
        {"-Infinity", -HUGE_VAL, 9},
        {"infinityx", HUGE_VAL, 8},
        {"nan", NAN, 3},
        {"NaN", NAN, 3},
        {"nan(123)", NAN, 8},
        {"nan(", NAN, 3},
        {"1e308", 1e308, 5},
        {"1e999", HUGE_VAL, 5},
        {"-1e999", -HUGE_VAL, 6},
        {"0x1p99999", HUGE_VAL, 9},
        {"1e-310", 1e-310, 6}, // a subnormal double is kept, not flushed
        {"4.9e-324", 0x1p-1074, 8},
        {"1e-999", 0.0, 6},
        {"-1e-999", -0.0, 7},
        {"0x1p-99999", 0.0, 10},
        {"1" + std::string(400, '0'), HUGE_VAL, 401},
        {"0." + std::string(400, '0') + "1", 0.0, 403},
        {"-0." + std::string(400, '0') + "1", -0.0, 404},
        {"0." + std::string(400, '0') + "1e+50", 0.0, 407},
        {"1" + std::string(400, '0') + "e-50", HUGE_VAL, 405},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.size() > 20 ? row.text.substr(0, 20) + "..." : row.text);
        // Takes a NUL-terminated string and returns the value together with the count of bytes
        // used.
        NumberText number = parseNumberText(row.text.c_str());
        EXPECT_PRED2(sameNumber, number.value, row.value);
        EXPECT_EQ(number.consumed, row.consumed);
    }
}

TEST(NarrowToFloat, roundsToNearestAndOverflowsToInfinity) {
    struct Row {
        const char* name;
        double value;
        float narrowed;
    };
    // 16777217 is 2^24 + 1, exactly halfway between two floats, so it rounds to the even neighbour
    // 16777216. 0x1.ffffffp127 is exactly half a step past FLT_MAX, and rounding to even carries
    // it up into infinity. 0x1p-150 is half the smallest subnormal, 2^-149, and it ties down to
    // zero.
    const Row rows[] = {
        {"exact", 1.0, 1.0f},
        {"nearest", 0.1, 0x1.99999ap-4f},
        {"tie goes to even, down", 16777217.0, 16777216.0f},
        {"tie goes to even, up", 16777219.0, 16777220.0f},
        {"largest float", 0x1.fffffep127, 0x1.fffffep127f},
        {"just under half a step past the largest", 0x1.fffffefffffffp127, 0x1.fffffep127f},
        {"half a step past the largest", 0x1.ffffffp127, HUGE_VALF},
        {"past the largest", 1e39, HUGE_VALF},
        {"past the lowest", -1e39, -HUGE_VALF},
        {"infinity", HUGE_VAL, HUGE_VALF},
        {"negative infinity", -HUGE_VAL, -HUGE_VALF},
        {"smallest subnormal", 1e-45, 0x1p-149f},
        {"half the smallest subnormal", 0x1p-150, 0.0f},
        {"too small", 1e-50, 0.0f},
        {"too small, negative", -1e-50, -0.0f},
        {"negative zero", -0.0, -0.0f},
        {"not a number", NAN, NAN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_PRED2(sameNumber, narrowToFloat(row.value), row.narrowed);
    }
}
