// Portals.log's line for each teleport, read back from the file: from which end to which,
// through which file, the fade on or off with each wait's game time, a limit reached (after
// the arrival's own line for it), and who came along.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenario;

namespace {

const emu::Vec3 camp{10.5f, -20.25f, 2.0f};
const emu::Vec3 town{100.0f, 200.0f, 50.0f};
const std::string campBytes = "[portal]\r\nx=10.5\r\ny=-20.25\r\nz=2\r\n"
                              "x2=100\r\ny2=200\r\nz2=50\r\ntitle=Camp\r\ntitle2=Town\r\n";
const std::string campToTown = "Teleported from \"Camp\" (10.50, -20.25, 2.00) to \"Town\" "
                               "(100.00, 200.00, 50.00) through camp.ini; ";

// How many frames each thing the arrival waits for takes in the emulated game; -1 never.
struct Loading {
    int fadeOut = 1;
    int scene = 1;
    int collision = 1;
    int aroundPlayer = 1;
};

// The frames after the completion in which each wait of the arrival ended.
struct WaitsEnd {
    int fadeOut = 0;
    int worldLoad = 0;
    int ground = 0;
};

// The log's lines about teleports, without their time of day: the arrival's limit lines and
// each teleport's own.
std::vector<std::string> teleportLines() {
    return support::logTextsStartingWith("Teleport");
}

// The game timer's one reading in a frame, as the emulated game answered it.
std::uint32_t timerIn(std::uint64_t frame) {
    const std::vector<emu::NativeCallRecord> reads = callsOfInFrame(hashes::getGameTimer, frame);
    EXPECT_EQ(reads.size(), 1u) << "the timer is read once in frame " << frame;
    return reads.empty() ? 0u : static_cast<std::uint32_t>(reads[0].result[0]);
}

// `text` with {fade}, {world} and {ground} replaced by the game time between the frames in
// which each wait began and ended.
std::string withWaits(std::string text, std::uint64_t completed, const WaitsEnd& end) {
    const struct {
        std::string name;
        int from;
        int to;
    } fields[] = {
        {"{fade}", 0, end.fadeOut},
        {"{world}", end.fadeOut, end.worldLoad},
        {"{ground}", end.worldLoad, end.ground},
    };
    for (const auto& field : fields) {
        const std::size_t at = text.find(field.name);
        if (at != std::string::npos) {
            const std::uint32_t millis =
                timerIn(completed + static_cast<std::uint64_t>(field.to)) -
                timerIn(completed + static_cast<std::uint64_t>(field.from));
            text.replace(at, field.name.size(), std::to_string(millis));
        }
    }
    return text;
}

} // namespace

TEST(TeleportLog, saysWhereFromWhereToHowAndWithWhom) {
    struct Row {
        const char* label;
        bool fade;
        Loading loading;
        WaitsEnd waitsEnd; // with the fade on
        bool fromTown = false;
        bool wagonNear = false;
        bool horseNear = false;
        int fadeInsIgnored = 0;
        std::vector<std::string> lines; // {fade}, {world}, {ground}: the waits' game time
    };
    const Row rows[] = {
        {"fade off, nobody along",
         false,
         {},
         {},
         false,
         false,
         false,
         0,
         {campToTown + "fade off: in one frame; no wagon or horse came along"}},
        {"fade off, from the second end, the wagon along",
         false,
         {},
         {},
         true,
         true,
         false,
         0,
         {"Teleported from \"Town\" (100.00, 200.00, 50.00) to \"Camp\" (10.50, -20.25, "
          "2.00) through camp.ini; fade off: in one frame; the wagon came along"}},
        {"fade on, every wait a while, the horse along",
         true,
         {30, 40, 50, 10},
         {30, 80, 90},
         false,
         false,
         true,
         0,
         {campToTown + "fade on: screen dark in {fade} ms, world loaded in {world} ms, ground "
                       "in {ground} ms; the horse came along"}},
        {"fade on, the ground there at once, both along",
         true,
         {1, 1, 1, 0},
         {1, 2, 2},
         false,
         true,
         true,
         0,
         {campToTown + "fade on: screen dark in {fade} ms, world loaded in {world} ms, ground "
                       "in 0 ms; the wagon and the horse came along"}},
        {"fade on, the world never loads",
         true,
         {1, -1, 1, 1},
         {1, 601, 602},
         false,
         false,
         false,
         0,
         {"Teleport to (100.00, 200.00, 50.00): the world did not load within 10 s",
          campToTown + "fade on: screen dark in {fade} ms, world not loaded after {world} ms, "
                       "ground in {ground} ms; no wagon or horse came along"}},
        {"fade on, a fade out never reported",
         true,
         {-1, 1, 1, 1},
         {60, 61, 62},
         false,
         false,
         false,
         0,
         {"Teleport to (100.00, 200.00, 50.00): the screen did not fade out within 1 s",
          campToTown + "fade on: screen not dark after {fade} ms, world loaded in {world} ms, "
                       "ground in {ground} ms; no wagon or horse came along"}},
        {"fade on, the ground never there",
         true,
         {1, 1, 1, -1},
         {1, 2, 122},
         false,
         false,
         false,
         0,
         {"Teleport to (100.00, 200.00, 50.00): the ground around the player did not load "
          "within 2 s",
          campToTown + "fade on: screen dark in {fade} ms, world loaded in {world} ms, ground "
                       "not loaded after {ground} ms; no wagon or horse came along"}},
        {"fade on, a fade in that does not take",
         true,
         {1, 1, 1, 1},
         {1, 2, 3},
         false,
         false,
         false,
         1,
         {"Teleport to (100.00, 200.00, 50.00): the screen was still dark 1 s after the fade "
          "in; faded in again",
          campToTown + "fade on: screen dark in {fade} ms, world loaded in {world} ms, ground "
                       "in {ground} ms, faded in twice; no wagon or horse came along"}},
    };
    support::WorkingFolder folder;
    support::writeFile("Portals/camp.ini", campBytes);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startClean();
        if (!row.fade) {
            teleportInOneFrame();
        }
        emu::WorldLoading& loading = emu::host().loading;
        loading.fadeOutFrames = row.loading.fadeOut;
        loading.sceneFrames = row.loading.scene;
        loading.collisionFrames = row.loading.collision;
        loading.aroundEntityFrames = row.loading.aroundPlayer;
        loading.fadeInsIgnored = row.fadeInsIgnored;
        const emu::Vec3 start = row.fromTown ? town : camp;
        standAt(start);
        if (row.wagonNear) {
            emu::setLastVehicle(emu::addVehicle(offset(start, 5.0f, 0.0f, 0.0f)));
        }
        if (row.horseNear) {
            setLastMount(emu::addMount(offset(start, 0.0f, 5.0f, 0.0f)));
        }
        emu::runFrame();
        ASSERT_TRUE(promptShows());

        completePrompt();
        const std::uint64_t completed = frameNow();
        if (row.fade) {
            emu::runUntil([] { return emu::host().loading.fadeIns > 0; }, 1000);
            // The screen is watched for a second after the fade in.
            emu::runFrames(62);
        }

        std::vector<std::string> expected;
        for (const std::string& line : row.lines) {
            expected.push_back(withWaits(line, completed, row.waitsEnd));
        }
        EXPECT_EQ(teleportLines(), expected);
        support::stopPlugin();
    }
}

// A record built in memory has no file, and may have no titles: the line says so plainly.
TEST(TeleportLog, namesAnUntitledEndAndLeavesOutAMissingFile) {
    support::WorkingFolder folder;
    startWithRecords({support::PortalFields{camp, town, "", "", true}});
    teleportInOneFrame();
    standAt(camp);
    emu::runFrame();
    ASSERT_TRUE(promptShows());
    completePrompt();
    EXPECT_EQ(teleportLines(),
              std::vector<std::string>{
                  "Teleported from an untitled end (10.50, -20.25, 2.00) to an untitled end "
                  "(100.00, 200.00, 50.00); fade off: in one frame; no wagon or horse came along"});
}
