// Saving a portal file is all or nothing: a disk that fills up part-way, a replace that
// fails, a folder or a planted link in the file's place. After a failure the old file is
// byte for byte as it was and no temporary file is left; a link is replaced, never written
// through.

#include "platform/file_replace.h"
#include "platform/file_write_posix.h"
#include "platform/ini_service.h"
#include "portals/file_format.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A hand-kept file: another section, a comment, LF lines and a key of our own the save
// must keep.
const std::string existingBytes = "; made by hand\n"
                                  "[notes]\n"
                                  "seen=yes\n"
                                  "[portal]\n"
                                  "x=1.000000\n"
                                  "title=Old\n"
                                  "colour=red\n";
// The same file after a whole save of campToTown, as Windows rewrites it.
const std::string savedBytes = "; made by hand\r\n"
                               "[notes]\r\n"
                               "seen=yes\r\n"
                               "[portal]\r\n"
                               "x=10.500000\r\n"
                               "title=Camp\r\n"
                               "colour=red\r\n"
                               "y=-20.250000\r\n"
                               "z=2.000000\r\n"
                               "x2=100.000000\r\n"
                               "y2=200.000000\r\n"
                               "z2=50.000000\r\n"
                               "title2=Town\r\n";
const std::string newFileBytes = support::portalFileBytes(
    "10.500000", "-20.250000", "2.000000", "100.000000", "200.000000", "50.000000", "Camp", "Town");
constexpr const char* target = "./Portals/camp.ini";

bool saveCampToTown() {
    return writePortalFile(target, {10.5f, -20.25f, 2.0f}, {100.0f, 200.0f, 50.0f}, "Camp", "Town");
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Every disk test leaves the disk unlimited, whatever it checked.
struct DiskLimit {
    explicit DiskLimit(std::size_t bytes) { limitDiskRoomForTesting(bytes); }
    ~DiskLimit() { unlimitDiskRoomForTesting(); }
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;
};

} // namespace

// The disk fills up after ever more bytes, as on a small tmpfs, so that each of the copy and
// the eight writes in turn stops part-way: each save either leaves the whole new file or the
// old file untouched, and never a temporary file.
TEST(AtomicSave, aDiskThatFillsUpLeavesTheOldFileOrTheWholeNewOne) {
    struct Row {
        const char* name;
        const char* existing; // nullptr: no file yet
        const std::string& saved;
    };
    const Row rows[] = {
        {"existing file", existingBytes.c_str(), savedBytes},
        {"new file", nullptr, newFileBytes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool someFailed = false;
        // A step shorter than any one write, and prime so that it falls anywhere in each.
        constexpr std::size_t roomStep = 7;
        for (std::size_t room = 0;; room += roomStep) {
            SCOPED_TRACE("room " + std::to_string(room));
            support::WorkingFolder folder;
            fs::create_directory("Portals");
            if (row.existing != nullptr) {
                support::writeFile(target, row.existing);
            }
            bool saved = false;
            {
                DiskLimit limit(room);
                saved = saveCampToTown();
            }
            if (!saved) {
                someFailed = true;
                if (row.existing != nullptr) {
                    ASSERT_EQ(support::readFile(target), row.existing);
                    ASSERT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
                } else {
                    ASSERT_TRUE(namesIn("Portals").empty());
                }
                continue;
            }
            EXPECT_TRUE(someFailed) << "the smallest disk already held the save";
            EXPECT_EQ(support::readFile(target), row.saved);
            EXPECT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
            break;
        }
    }
}

TEST(AtomicSave, aFailedReplaceLeavesTheOldFile) {
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    support::writeFile(target, existingBytes);

    failNextReplaceForTesting();
    EXPECT_FALSE(saveCampToTown());

    EXPECT_EQ(support::readFile(target), existingBytes);
    EXPECT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
    // The next save goes through.
    EXPECT_TRUE(saveCampToTown());
    EXPECT_EQ(support::readFile(target), savedBytes);
}

TEST(AtomicSave, keepsEverySectionAndKeyOfAnExistingFile) {
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    support::writeFile(target, existingBytes);

    EXPECT_TRUE(saveCampToTown());

    EXPECT_EQ(support::readFile(target), savedBytes);
    EXPECT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
}

TEST(AtomicSave, keepsTheFilesPermissions) {
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    support::writeFile(target, existingBytes);
    const fs::perms own = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(target, own);

    EXPECT_TRUE(saveCampToTown());

    EXPECT_EQ(fs::status(target).permissions(), own);
}

// What stands in the file's place decides: files are replaced, folders and devices are not,
// and a read-only file is refused as Windows refuses to replace it.
TEST(AtomicSave, refusesWhatIsNoPlainFile) {
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    fs::create_directory("Portals/folder.ini");
    ASSERT_EQ(mkfifo("Portals/pipe.ini", 0666), 0);
    support::writeFile("Portals/locked.ini", existingBytes);
    fs::permissions("Portals/locked.ini", fs::perms::owner_read | fs::perms::group_read);

    for (const char* path :
         {"./Portals/folder.ini", "./Portals/pipe.ini", "./Portals/locked.ini"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(writePortalFile(path, {1, 2, 3}, {4, 5, 6}, "A", "B"));
    }
    EXPECT_TRUE(fs::is_directory("Portals/folder.ini"));
    EXPECT_TRUE(fs::is_fifo("Portals/pipe.ini"));
    EXPECT_EQ(support::readFile("Portals/locked.ini"), existingBytes);
    EXPECT_EQ(namesIn("Portals"), (std::set<std::string>{"folder.ini", "pipe.ini", "locked.ini"}));
}

// A link planted under the file's name, pointing out of the folder (to a file, to nothing,
// to a folder): the save replaces the link with a file of its own, and nothing outside the
// folder is changed, made or read into the portal file.
TEST(AtomicSave, replacesAPlantedLinkAndNeverWritesThroughIt) {
    const struct {
        const char* name;
        bool outsideExists;
        bool outsideIsFolder;
    } rows[] = {
        {"link to a file", true, false},
        {"dangling link", false, false},
        {"link to a folder", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        fs::create_directory("Portals");
        fs::create_directory("outside");
        if (row.outsideExists && row.outsideIsFolder) {
            fs::create_directory("outside/victim");
        } else if (row.outsideExists) {
            support::writeFile("outside/victim", existingBytes);
        }
        fs::create_symlink("../outside/victim", "Portals/camp.ini");

        EXPECT_TRUE(saveCampToTown());

        EXPECT_FALSE(fs::is_symlink("Portals/camp.ini"));
        EXPECT_EQ(support::readFile(target), newFileBytes);
        EXPECT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
        if (row.outsideExists && row.outsideIsFolder) {
            EXPECT_TRUE(fs::is_empty("outside/victim"));
        } else if (row.outsideExists) {
            EXPECT_EQ(support::readFile("outside/victim"), existingBytes);
        }
        EXPECT_EQ(namesIn("outside").size(), row.outsideExists ? 1u : 0u);
    }
}

// One key in one step, for edits of a single value.
TEST(AtomicSave, writesOneValueInOneStep) {
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    support::writeFile(target, existingBytes);

    failNextReplaceForTesting();
    EXPECT_FALSE(writePortalValue(target, "title", "New"));
    EXPECT_EQ(support::readFile(target), existingBytes);

    EXPECT_TRUE(writePortalValue(target, "title", "New"));
    EXPECT_EQ(support::readFile(target), "; made by hand\r\n[notes]\r\nseen=yes\r\n[portal]\r\n"
                                         "x=1.000000\r\ntitle=New\r\ncolour=red\r\n");
    EXPECT_EQ(namesIn("Portals"), std::set<std::string>{"camp.ini"});
}
