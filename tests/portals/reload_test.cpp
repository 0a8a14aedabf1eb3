// The reload after an edit reads only what the folder listing shows new or changed: which
// files it reads, that its list always equals a full read of the folder (a seeded random
// differential run of saves, renames, deletes and hand edits), and its one limit, a file
// replaced by one of the same size and write time, which a full read still sees.

#include "portals/file_format.h"
#include "portals/loader.h"
#include "portals/portal_files.h"
#include "support/expected_record.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A write time well in the past, `step` seconds after a fixed point: files stamped so are
// settled, and no two steps give the same time.
fs::file_time_type pastTime(int step) {
    static const fs::file_time_type base =
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    return base + std::chrono::seconds(step);
}

std::string portalBytes(const std::string& x, const std::string& title) {
    return support::portalFileBytes(x, "2.000000", "3.000000", "4.000000", "5.000000", "6.000000",
                                    title, "Town");
}

// A portal file written by hand and stamped in the past.
void writeByHand(const std::string& name, const std::string& bytes, int timeStep) {
    support::writeFile("Portals/" + name, bytes);
    fs::last_write_time("Portals/" + name, pastTime(timeStep));
}

std::string platformPathOf(const std::string& name) {
    return platformPath(portalPathText(name));
}

// The wizard's save of a portal, as it writes it.
void saveAsTheWizard(const std::string& name, float x, const std::string& title) {
    ASSERT_TRUE(writePortalFile(platformPathOf(name).c_str(), WorldPosition{x, 2.0f, 3.0f},
                                WorldPosition{4.0f, 5.0f, 6.0f}, title.c_str(), "Town"));
}

// A reload of the process-wide list after an edit; the names of the files it read.
std::vector<std::string> reloadAfterEdit() {
    std::vector<std::string> read;
    loadPortalsFrom(
        pluginState().portals, pluginPortalsFolder(),
        [&](const FolderEntry& entry) {
            if (entry.outcome == EntryOutcome::loaded && !entry.remembered) {
                read.emplace_back(entry.name);
            }
        },
        LoadMode::changedFiles);
    return read;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePosition(const WorldPosition& a, const WorldPosition& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// The process-wide list equals, record for record, a full read of the folder.
void expectEqualsAFullRead() {
    PortalList full;
    loadPortalsFrom(full, pluginPortalsFolder());
    ASSERT_EQ(portalCount(pluginState().portals), portalCount(full));
    for (std::size_t i = 0; i < portalCount(full); ++i) {
        SCOPED_TRACE("position " + std::to_string(i) + ", " + portalFileNameAt(full, i));
        const PortalRecord& kept = portalAt(pluginState().portals, i);
        const PortalRecord& read = portalAt(full, i);
        EXPECT_EQ(portalFileNameAt(pluginState().portals, i), portalFileNameAt(full, i));
        EXPECT_TRUE(samePosition(kept.first.position, read.first.position));
        EXPECT_TRUE(samePosition(kept.second.position, read.second.position));
        EXPECT_EQ(support::titleText(kept.first.title), support::titleText(read.first.title));
        EXPECT_EQ(support::titleText(kept.second.title), support::titleText(read.second.title));
    }
    EXPECT_EQ(pluginState().portals.titleBuffers.size(),
              2 * portalCount(full)); // nothing kept twice
}

// ---- The random run ---------------------------------------------------------------------

// Names the run draws from: portal names in mixed letter case and a name holding ".ini"
// inside, and names the loader passes over.
const std::vector<std::string> portalNames = {"p1.ini",  "p2.ini",    "P3.INI",
                                              "a_.ini",  "Camp.Ini",  "notes.ini.txt",
                                              "p10.ini", "[hut].ini", "z.ini"};
const std::vector<std::string> otherNames = {"readme.txt", "p4.in", "backup"};

struct RandomRun {
    std::mt19937 random;
    int timeStep = 0;

    explicit RandomRun(std::uint32_t seed) : random(seed) {}

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    // A title of 1 to 6 letters: often the length it replaces, so sizes often stay.
    std::string title() {
        return std::string(static_cast<std::size_t>(1 + below(6)), "abcdef"[below(6)]);
    }

    std::string x() { return std::to_string(below(10)) + ".000000"; }

    std::vector<std::string> presentPortals() {
        std::vector<std::string> present;
        for (const std::string& name : portalNames) {
            if (fs::is_regular_file("Portals/" + name)) {
                present.push_back(name);
            }
        }
        return present;
    }

    std::vector<std::string> absentPortals() {
        std::vector<std::string> absent;
        for (const std::string& name : portalNames) {
            if (!fs::exists("Portals/" + name)) {
                absent.push_back(name);
            }
        }
        return absent;
    }

    // One edit of the folder; says what it did.
    std::string step() {
        const std::vector<std::string> present = presentPortals();
        const std::vector<std::string> absent = absentPortals();
        const int kind = below(10);
        if (present.empty() || (kind == 0 && !absent.empty())) {
            const std::string& name = absent.empty() ? pick(portalNames) : pick(absent);
            writeByHand(name, portalBytes(x(), title()), ++timeStep);
            return "added by hand " + name;
        }
        const std::string& name = pick(present);
        const std::string path = "Portals/" + name;
        switch (kind) {
        case 1: {
            const std::string& target = absent.empty() ? pick(portalNames) : pick(absent);
            saveAsTheWizard(target, static_cast<float>(below(10)), title());
            return "saved " + target;
        }
        case 2:
            writePortalTitle(name, below(2) == 1, title());
            return "renamed " + name;
        case 3:
            movePortalFileToDeleted(name);
            return "deleted " + name;
        case 4: {
            // A longer first title; the write time put back as it was.
            const fs::file_time_type was = fs::last_write_time(path);
            std::string bytes = support::readFile(path);
            bytes.insert(bytes.find("title=") + 6, 1, "ghij"[below(4)]);
            support::writeFile(path, bytes);
            fs::last_write_time(path, was);
            return "grown by hand, same time " + name;
        }
        case 5: {
            // The same size with other bytes and a new time.
            std::string bytes = support::readFile(path);
            const std::size_t at = bytes.find("x=") + 2;
            bytes[at] = static_cast<char>('0' + (bytes[at] - '0' + 1 + below(8)) % 10);
            support::writeFile(path, bytes);
            fs::last_write_time(path, pastTime(++timeStep));
            return "edited by hand, same size " + name;
        }
        case 6:
            fs::remove(path);
            return "removed by hand " + name;
        case 7: {
            if (absent.empty()) {
                return "nothing";
            }
            const std::string& target = pick(absent);
            fs::rename(path, "Portals/" + target);
            return "renamed by hand " + name + " to " + target;
        }
        case 8: {
            const std::string other = "Portals/" + pick(otherNames);
            if (fs::exists(other)) {
                fs::remove_all(other);
            } else if (below(2) == 0) {
                fs::create_directory(other);
            } else {
                writeByHand(other.substr(8), portalBytes(x(), title()), ++timeStep);
            }
            return "other entry " + other;
        }
        default:
            return "nothing";
        }
    }
};

// The seeds a run uses: PORTALS_RELOAD_SEED alone when set (to replay a failure), else a
// few fixed ones and one fresh one.
std::vector<std::uint32_t> runSeeds() {
    if (const char* chosen = std::getenv("PORTALS_RELOAD_SEED")) {
        return {static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10))};
    }
    return {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, std::random_device{}()};
}

} // namespace

TEST(Reload, afterEachRandomEditTheListEqualsAFullRead) {
    constexpr int stepsPerSeed = 60;
    int remembered = 0;
    for (const std::uint32_t seed : runSeeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PORTALS_RELOAD_SEED)");
        support::freshHost();
        support::WorkingFolder folder;
        fs::create_directory("Portals");
        RandomRun run(seed);
        refreshPortals(pluginState(), RefreshCause::start);
        for (int i = 0; i < stepsPerSeed; ++i) {
            const std::string did = run.step();
            SCOPED_TRACE("step " + std::to_string(i) + ": " + did);
            const std::vector<std::string> read = reloadAfterEdit();
            remembered += static_cast<int>(portalCount(pluginState().portals) - read.size());
            ASSERT_NO_FATAL_FAILURE(expectEqualsAFullRead());
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(remembered, 0) << "no reload built a record without reading its file";
}

TEST(Reload, readsOnlyTheFilesTheListingShowsNewOrChanged) {
    struct Row {
        const char* name;
        void (*edit)();
        std::vector<std::string> read;
    };
    const Row rows[] = {
        {"nothing changed", [] {}, {}},
        {"a save", [] { saveAsTheWizard("b.ini", 7.0f, "Saved"); }, {"b.ini"}},
        {"a rename", [] { writePortalTitle("c.ini", true, "Renamed"); }, {"c.ini"}},
        {"a delete", [] { movePortalFileToDeleted("a.ini"); }, {}},
        {"a new size, the same time",
         [] { writeByHand("b.ini", portalBytes("7.000000", "Longer title"), 1); },
         {"b.ini"}},
        {"the same size, a new time",
         [] { writeByHand("b.ini", portalBytes("7.000000", "Bee"), 10); },
         {"b.ini"}},
        {"a file added by hand",
         [] { writeByHand("d.ini", portalBytes("8.000000", "Dee"), 1); },
         {"d.ini"}},
        {"a file renamed by hand", [] { fs::rename("Portals/c.ini", "Portals/e.ini"); }, {"e.ini"}},
        {"a file removed by hand", [] { fs::remove("Portals/c.ini"); }, {}},
        {"a non-portal entry added", [] { writeByHand("readme.txt", "text", 1); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        writeByHand("a.ini", portalBytes("1.000000", "Aye"), 1);
        writeByHand("b.ini", portalBytes("2.000000", "Bee"), 1);
        writeByHand("c.ini", portalBytes("3.000000", "Cee"), 1);
        refreshPortals(pluginState(), RefreshCause::start);

        row.edit();

        EXPECT_EQ(reloadAfterEdit(), row.read);
        expectEqualsAFullRead();
    }
}

TEST(Reload, aFileJustWrittenIsReadAgainByTheNextReload) {
    // Its next write may fall in the same step of the file system's clock and keep its stamp.
    support::freshHost();
    support::WorkingFolder folder;
    writeByHand("a.ini", portalBytes("1.000000", "Aye"), 1);
    saveAsTheWizard("b.ini", 2.0f, "Bee");
    refreshPortals(pluginState(), RefreshCause::start);

    EXPECT_EQ(reloadAfterEdit(), std::vector<std::string>{"b.ini"});
}

TEST(Reload, aFileReplacedWithTheSameSizeAndTimeIsReadOnlyByAFullRead) {
    struct Row {
        const char* name;
        RefreshCause cause;
        float x;
        std::string title;
    };
    const Row rows[] = {
        {"a reload after an edit keeps what it read", RefreshCause::afterEdit, 1.0f, "Aye"},
        {"a read of every file sees it", RefreshCause::start, 9.0f, "Zed"},
        {"a fresh read of every file sees it", RefreshCause::reloadKey, 9.0f, "Zed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        writeByHand("a.ini", portalBytes("1.000000", "Aye"), 1);
        refreshPortals(pluginState(), RefreshCause::start);
        writeByHand("a.ini", portalBytes("9.000000", "Zed"), 1);

        refreshPortals(pluginState(), row.cause);

        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        support::expectRecord(portalAt(pluginState().portals, 0),
                              {row.x, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, row.title, "Town"});
    }
}

namespace {
// A folder stamped in the past, where a portal file will stand.
void makeFolderByHand(const std::string& name, int timeStep) {
    fs::create_directories("Portals/" + name);
    fs::last_write_time("Portals/" + name, pastTime(timeStep));
}
} // namespace

// A file that could not be read at one reload (here a folder stood in its place, listed with
// the same size and write time as the file that comes after it) is read again at the next:
// its record of defaults is not kept.
TEST(Reload, aFileUnreadableAtOneReloadIsReadAtTheNext) {
    support::freshHost();
    support::WorkingFolder folder;
    makeFolderByHand("a.ini", 1);
    refreshPortals(pluginState(), RefreshCause::start);
    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    support::expectRecord(portalAt(pluginState().portals, 0), support::ExpectedRecord{});

    // The size the listing gives the folder (a folder's own size on this file system).
    struct stat folderInfo {};
    ASSERT_EQ(::stat("Portals/a.ini", &folderInfo), 0);
    const auto listedSize = static_cast<std::size_t>(folderInfo.st_size);
    ASSERT_GT(listedSize, portalBytes("9.000000", "Zed").size());
    fs::remove("Portals/a.ini");
    std::string bytes = portalBytes("9.000000", "Zed");
    bytes.resize(listedSize, ';');
    writeByHand("a.ini", bytes, 1);

    EXPECT_EQ(reloadAfterEdit(), std::vector<std::string>{"a.ini"});
    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    support::expectRecord(portalAt(pluginState().portals, 0),
                          {9.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, "Zed", "Town"});
}
