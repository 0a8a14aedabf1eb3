// Moving a portal end from the game on left CTRL + F3, as the player sees it: the
// instruction and the markers while the spot is awaited, the file's bytes after the move
// (only that end's three values changed), the cancel, and a failure's message left last.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace scenario;

namespace {

constexpr emu::Vec3 campFirst{1000.0f, 20.0f, 5.0f};
constexpr emu::Vec3 campSecond{1000.0f, 120.0f, 5.0f};
constexpr emu::Vec3 farAway{-500.0f, -500.0f, 0.0f};
// Where the player presses T: stored 1.0 lower.
constexpr emu::Vec3 newSpot{1010.5f, 30.25f, 8.0f};

const std::string campBytes = "[portal]\r\nx=1000.000000\r\ny=20.000000\r\nz=5.000000\r\n"
                              "x2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n"
                              "title=Camp\r\ntitle2=Town\r\n";
// Comments, another section, and a key the plug-in does not know.
const std::string campWithExtras =
    "; kept by hand\r\n[notes]\r\nseen=yes\r\n" + campBytes + "colour=red\r\n[more]\r\n; last\r\n";

const std::string firstEndBefore = "x=1000.000000\r\ny=20.000000\r\nz=5.000000\r\n";
const std::string firstEndAfter = "x=1010.500000\r\ny=30.250000\r\nz=7.000000\r\n";
const std::string secondEndBefore = "x2=1000.000000\r\ny2=120.000000\r\nz2=5.000000\r\n";
const std::string secondEndAfter = "x2=1010.500000\r\ny2=30.250000\r\nz2=7.000000\r\n";

// The way the player faces where the end is marked anew: kept as that end's heading.
constexpr float newHeading = 123.5f;

// The bytes with the one end's three lines, written out above, put in place of the old, and its
// heading added as the last key of the section (where the INI service puts a new key).
std::string withEndMoved(std::string bytes, bool secondEnd) {
    const std::string& before = secondEnd ? secondEndBefore : firstEndBefore;
    const std::size_t at = bytes.find(before);
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, before.size(), secondEnd ? secondEndAfter : firstEndAfter);
    const std::size_t sectionEnd = bytes.find("\r\n[", bytes.find("[portal]"));
    const std::size_t insertAt = sectionEnd == std::string::npos ? bytes.size() : sectionEnd + 2;
    bytes.insert(insertAt, std::string(secondEnd ? "heading2" : "heading") + "=123.500000\r\n");
    return bytes;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How Portals/camp.ini stands at start-up.
enum class CampFile { plain, withExtras, linkElsewhere };

void startOnCamp(CampFile kind) {
    std::filesystem::remove_all("Portals");
    std::filesystem::remove_all("Elsewhere");
    std::filesystem::create_directory("Portals");
    switch (kind) {
    case CampFile::plain:
        support::writeFile("Portals/camp.ini", campBytes);
        break;
    case CampFile::withExtras:
        support::writeFile("Portals/camp.ini", campWithExtras);
        break;
    case CampFile::linkElsewhere:
        support::writeFile("Elsewhere/camp.ini", campWithExtras);
        std::filesystem::create_symlink("../Elsewhere/camp.ini", "Portals/camp.ini");
        break;
    }
    startClean();
}

// At the end, left CTRL + F3; the move then waits for T.
void startMoveAt(emu::Vec3 end) {
    standAt(end);
    chord(vk::f3);
}

// The player walks to the new spot and presses T; a frame for the outcome.
void markNewSpot() {
    standAt(newSpot);
    emu::turnEntity(player(), newHeading);
    pressSpotKey();
    emu::runFrame();
}

// A line of Portals.log holds `text`.
bool logHas(const std::string& text) {
    for (const std::string& line : support::logLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(MoveEnd, onlyThatEndsThreeValuesChange) {
    struct Row {
        const char* name;
        CampFile kind;
        std::string bytes; // what camp.ini holds (or leads to) at start
    };
    const Row rows[] = {
        {"a plain file", CampFile::plain, campBytes},
        {"a file with other sections and comments", CampFile::withExtras, campWithExtras},
        {"a link to a file elsewhere", CampFile::linkElsewhere, campWithExtras},
    };
    struct End {
        const char* name;
        emu::Vec3 at;
        bool second;
    };
    const End ends[] = {{"the first end", campFirst, false}, {"the second end", campSecond, true}};
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        for (const End& end : ends) {
            SCOPED_TRACE(std::string(row.name) + ", " + end.name);
            startOnCamp(row.kind);
            startMoveAt(end.at);
            markNewSpot();

            EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::moved});
            EXPECT_FALSE(std::filesystem::is_symlink("Portals/camp.ini"));
            EXPECT_EQ(support::readFile("Portals/camp.ini"), withEndMoved(row.bytes, end.second));
            EXPECT_EQ(entriesOf("Portals"), std::vector<std::string>{"camp.ini"})
                << "no temporary file is left";
            if (row.kind == CampFile::linkElsewhere) {
                EXPECT_EQ(support::readFile("Elsewhere/camp.ini"), campWithExtras);
            }
            // The list is read again: the end stands at the new spot, the other where it was.
            ASSERT_EQ(portalCount(pluginState().portals), 1u);
            const PortalRecord& record = portalAt(pluginState().portals, 0);
            const WorldPosition& moved =
                end.second ? record.second.position : record.first.position;
            const WorldPosition& kept = end.second ? record.first.position : record.second.position;
            EXPECT_EQ(moved.x, 1010.5f);
            EXPECT_EQ(moved.y, 30.25f);
            EXPECT_EQ(moved.z, 7.0f);
            const emu::Vec3 other = end.second ? campFirst : campSecond;
            EXPECT_EQ(kept.y, other.y);
            support::stopPlugin();
        }
    }
}

// While the spot is awaited: the instruction with the end's title, every marker (the moved end
// faint), no title, no prompt.
TEST(MoveEnd, awaitingTheSpotShowsTheInstructionAndTheMarkers) {
    struct Row {
        const char* name;
        emu::Vec3 at;
        std::string instruction;
        std::vector<std::string> markers;
    };
    const Row rows[] = {
        {"the first end",
         campFirst,
         messages::moving("Camp"),
         {"1000,20,5@75", "1000,120,5@250", "2000,20,5@250", "2000,120,5@250"}},
        {"the second end",
         campSecond,
         messages::moving("Town"),
         {"1000,20,5@250", "1000,120,5@75", "2000,20,5@250", "2000,120,5@250"}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startWithRecords({{{1000, 20, 5}, {1000, 120, 5}, "Camp", "Town"},
                          {{2000, 20, 5}, {2000, 120, 5}, "Fort", "Ford"}});
        startMoveAt(row.at);
        emu::runFrames(3);
        EXPECT_EQ(textsNow(), std::vector<std::string>{row.instruction});
        EXPECT_EQ(markersNow(), row.markers);
        EXPECT_FALSE(promptShows());
        // Standing at another portal's end offers nothing meanwhile either.
        standAt({2000.0f, 20.0f, 5.0f});
        emu::runFrames(2);
        EXPECT_EQ(textsNow(), std::vector<std::string>{row.instruction});
        EXPECT_FALSE(promptShows());
        chord(vk::y);
        support::stopPlugin();
    }
}

TEST(MoveEnd, cancelWritesNothing) {
    support::WorkingFolder folder;
    startOnCamp(CampFile::withExtras);
    const auto stampBefore = std::filesystem::last_write_time("Portals/camp.ini");
    startMoveAt(campSecond);
    standAt(newSpot);
    chord(vk::y);
    emu::runFrames(2);

    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::moveCancelled});
    EXPECT_EQ(support::readFile("Portals/camp.ini"), campWithExtras);
    EXPECT_EQ(std::filesystem::last_write_time("Portals/camp.ini"), stampBefore);
    EXPECT_EQ(entriesOf("Portals"), std::vector<std::string>{"camp.ini"});
    // The move is over: the tick draws titles again, and T alone starts nothing.
    standAt(campFirst);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{"Camp"});
    pressSpotKey();
    emu::runFrame();
    EXPECT_EQ(support::readFile("Portals/camp.ini"), campWithExtras);
}

TEST(MoveEnd, awayFromEveryEndNothingStarts) {
    support::WorkingFolder folder;
    startOnCamp(CampFile::plain);
    startMoveAt(farAway);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::notAtEnd});
    EXPECT_TRUE(textsNow().empty());
    EXPECT_EQ(support::readFile("Portals/camp.ini"), campBytes);
}

// A failure keeps the file as it was and its message is the last one shown.
TEST(MoveEnd, failureKeepsTheFileAndShowsItsMessageLast) {
    const std::string notMovedCamp = messages::withPath(messages::notMoved, "camp.ini");
    struct Row {
        const char* name;
        std::function<void()> meanwhile; // while the spot is awaited
        std::function<void()> check;
    };
    const Row rows[] = {
        {"a read-only file", [] { ::chmod("Portals/camp.ini", 0444); },
         [] { EXPECT_EQ(support::readFile("Portals/camp.ini"), campWithExtras); }},
        {"a folder in its place",
         [] {
             std::filesystem::remove("Portals/camp.ini");
             std::filesystem::create_directory("Portals/camp.ini");
         },
         [] { EXPECT_TRUE(std::filesystem::is_directory("Portals/camp.ini")); }},
        {"the file removed by hand", [] { std::filesystem::remove("Portals/camp.ini"); },
         [] { EXPECT_FALSE(std::filesystem::exists("Portals/camp.ini")); }},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startOnCamp(CampFile::withExtras);
        startMoveAt(campFirst);
        row.meanwhile();
        markNewSpot();
        emu::runFrames(2);

        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{notMovedCamp});
        row.check();
        EXPECT_EQ(entriesOf("Portals").size(),
                  std::filesystem::exists("Portals/camp.ini") ? 1u : 0u)
            << "no temporary file is left";
        EXPECT_TRUE(
            logHas("Could not move the first end of " + paths::portalsFolder() + "camp.ini"));
        ::chmod("Portals/camp.ini", 0644);
        support::stopPlugin();
    }
}

TEST(MoveEnd, theLogTellsWhereTheEndWent) {
    support::WorkingFolder folder;
    startOnCamp(CampFile::plain);
    startMoveAt(campSecond);
    markNewSpot();
    EXPECT_TRUE(logHas("Moved the second end of " + paths::portalsFolder() +
                       "camp.ini to (1010.500000, 30.250000, 7.000000)"));
    support::stopPlugin();
}

// Portals.ini rebinds the keys: the move's chord, the spot key and the cancel named in the
// instruction follow.
TEST(MoveEnd, reboundKeysAreTheOnesNamed) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini",
                       "[keys]\r\nmodifier = Left Shift\r\ncreate = F6\r\ncancel = K\r\n"
                       "move = F7\r\n");
    startOnCamp(CampFile::plain);
    standAt(campFirst);
    chord(vk::f7, vk::leftShift);
    emu::runFrame();
    EXPECT_EQ(textsNow(),
              std::vector<std::string>{"Moving Camp: press F6 where this end should stand. "
                                       "Press Left Shift + K to cancel"});
    standAt(newSpot);
    emu::turnEntity(player(), newHeading);
    pressSpotKey(vk::f6);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::moved});
    EXPECT_EQ(support::readFile("Portals/camp.ini"), withEndMoved(campBytes, false));
    support::stopPlugin();
}
