// Hostile and odd portal folders: every entry gives its record (or, past the path limit, is
// skipped); nothing crashes, hangs or overruns a buffer, and loading changes no file.

#include "portals/loader.h"
#include "settings/settings.h"
#include "support/expected_record.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using support::ExpectedRecord;
using support::expectRecord;
using support::sameNumber;

namespace fs = std::filesystem;
using namespace std::string_literals;

// The whole file in one read: the shared helper goes byte by byte, slow for 50 MB.
std::string fileBytes(const fs::path& path) {
    // An empty string comes back when the file cannot be opened, for example when it has no read
    // permission, and fs::file_size is then never called. Otherwise the string is sized from
    // fs::file_size and filled by a single read.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        bytes.resize(static_cast<std::size_t>(fs::file_size(path)));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return bytes;
}

// What loading must leave alone: every entry under the working folder, and each regular
// file's bytes and modification time.
struct FileState {
    // Stays false for directories and for every symbolic link, so for those only the path's
    // presence is compared, with empty bytes and a default time.
    bool regular = false;
    std::string bytes;
    fs::file_time_type modified;
};

// Walks the current folder, which is the test's WorkingFolder, and keys each entry by its path
// text. Two snapshots therefore compare path by path in a fixed order.
std::map<std::string, FileState> snapshot() {
    std::map<std::string, FileState> state;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        FileState file;
        // is_symlink is tested first, so a link is never followed. A dead or looping link is
        // recorded without being opened, and a link's target is not read twice.
        if (!entry.is_symlink() && entry.is_regular_file()) {
            file.regular = true;
            file.bytes = fileBytes(entry.path());
            file.modified = fs::last_write_time(entry.path());
        }
        // Each path is visited once, so operator[] only inserts here and never overwrites.
        state[entry.path().string()] = file;
    }
    return state;
}

// Checks that after holds the same set of paths as before, and for each one the same kind, bytes
// and modification time.
void expectUnchanged(const std::map<std::string, FileState>& before,
                     const std::map<std::string, FileState>& after) {
    // Fatal, so a made or removed entry stops the comparison before the per-path lookups. Being a
    // fatal assertion in a void helper, it returns only from this function.
    ASSERT_EQ(after.size(), before.size()) << "loading made or removed an entry";
    for (const auto& [path, file] : before) {
        SCOPED_TRACE(path);
        auto found = after.find(path);
        ASSERT_NE(found, after.end());
        EXPECT_EQ(found->second.regular, file.regular);
        // The == under EXPECT_TRUE means a failure prints only the note, not both byte strings,
        // which can be 50 MB each.
        EXPECT_TRUE(found->second.bytes == file.bytes) << "bytes changed";
        EXPECT_TRUE(found->second.modified == file.modified) << "modification time changed";
    }
}

// Every regular file gets the same old modification time, so any write would show.
void ageFiles() {
    // Backdates by 400 days, so any write by the loader would move the time to now and differ from
    // the snapshot.
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        // Links are skipped because last_write_time follows them: that would touch the target, and
        // a dead link would throw.
        if (!entry.is_symlink() && entry.is_regular_file()) {
            fs::last_write_time(entry.path(), old);
        }
    }
}

// Bytes from a fixed generator that never form a line end, a NUL or a section opening.
std::string garbage(std::size_t size, bool anyByte) {
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on every run, so a failing row can be repeated exactly.
    std::uint32_t state = 0x2545F491u;
    for (char& c : bytes) {
        // A linear congruential step. The unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // Only the top eight bits of the state are used for each byte.
        auto byte = static_cast<unsigned char>(state >> 24);
        // The four bytes are replaced by '#' only when anyByte is false. With anyByte true, line
        // ends, NULs and '[' can all appear, as in the "nothing but garbage" row.
        if (!anyByte && (byte == '\r' || byte == '\n' || byte == '\0' || byte == '[')) {
            byte = '#';
        }
        c = static_cast<char>(byte);
    }
    return bytes;
}

// Widens each char to two bytes by pairing it with a zero byte, after it for little endian and
// before it for big endian. "x" gives "x\0" or "\0x". Only plain ASCII input yields proper UTF-16.
std::string utf16(const std::string& ascii, bool bigEndian, bool withMark) {
    std::string bytes;
    if (withMark) {
        // The two-byte order mark for the chosen endianness comes first, when asked for.
        bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    }
    for (char c : ascii) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// A 50 MB file: the portal's keys at both ends of 5,000 long lines with no key in them.
std::string fiftyMegabytes() {
    // x and title come before the bulk, and y and title2 come after it, so the record is only
    // right if the whole file is scanned.
    std::string bytes = "[portal]\r\nx=7\r\ntitle=Start\r\n";
    // 9,998 letters plus CR LF make 10,000 bytes, so the 5,000 lines come to 50,000,000 bytes.
    const std::string line = std::string(9998, 'a') + "\r\n";
    // One allocation up front instead of repeated growth while appending 50 MB.
    bytes.reserve(bytes.size() + 5000 * line.size() + 64);
    for (int i = 0; i < 5000; ++i) {
        bytes += line;
    }
    bytes += "y=8\r\ntitle2=End\r\n";
    return bytes;
}

// A file to place in the Portals folder: name is the bare file name, bytes its whole contents.
struct File {
    std::string name;
    std::string bytes;
};

} // namespace

// Each row gets its own host, working folder and single file. The row then expects exactly one
// record, no host calls and an unchanged folder after one refresh.
TEST(BadPortalInput, eachFileGivesItsRecordAndStaysUnchanged) {
    // Has no CR, LF, NUL or '[', so the whole 100,000 bytes stay one title value; only its first
    // 254 bytes are expected back.
    const std::string longTitle = garbage(100000, false);
    // Both UTF-16 rows with a mark must give the same record as this text would.
    const std::string wideText = "[portal]\r\nx=1.5\r\ny=-2\r\ntitle=Camp\r\ntitle2=Town\r\n";
    // ExpectedRecord's order, as the rows show, is x, y, z, x2, y2, z2, title, title2.
    const ExpectedRecord wideRecord{1.5f, -2.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Camp", "Town"};
    const float inf = HUGE_VALF;
    struct Row {
        const char* name;
        File file;
        ExpectedRecord expected;
    };
    // An empty ExpectedRecord is expected where no portal section can be found, and a missing
    // title is expected as a single space. Value edge cases: a NUL ends a value, so "x=1\0 99"
    // reads as 1. "1,5" reads as 1, " 1e2 " as 100, and "0x10" as 16. 3.4028236e38 lies past the
    // largest float and becomes infinity.
    const Row rows[] = {
        {"garbage line between keys",
         {"g.ini", "[portal]\r\nx=1\r\n" + garbage(4096, false) + "\r\ny=2\r\n"},
         {1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, " ", " "}},
        {"nothing but garbage", {"g.ini", garbage(65536, true)}, {}},
        {"NUL bytes cut values short",
         {"n.ini", "[portal]\r\nx=1\0"
                   "99\r\ny=2\r\ntitle=ab\0cd\r\ntitle2=Town\r\n"s},
         {1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, "ab", "Town"}},
        {"nothing but NUL bytes", {"n.ini", std::string(4096, '\0')}, {}},
        {"control and high bytes in a title",
         {"c.ini", "[portal]\r\ntitle=\x01\x1A\x7F\x81\xFF\r\ntitle2=caf\xC3\xA9\r\n"},
         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "\x01\x1A\x7F\x81\xFF", "caf\xC3\xA9"}},
        {"a title line of 100,000 characters",
         {"l.ini", "[portal]\r\nx=1\r\ntitle=" + longTitle + "\r\ny=2\r\ntitle2=Town\r\n"},
         {1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, longTitle.substr(0, 254), "Town"}},
        {"a number of 100,000 digits", // only 254 of them are read: about 1.1e253
         {"l.ini", "[portal]\r\nx=" + std::string(100000, '1') + "\r\ny=2\r\n"},
         {inf, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, " ", " "}},
        {"UTF-16 little endian with its mark", {"w.ini", utf16(wideText, false, true)}, wideRecord},
        {"UTF-16 big endian with its mark", {"w.ini", utf16(wideText, true, true)}, wideRecord},
        {"UTF-16 without a mark", {"w.ini", utf16(wideText, false, false)}, {}},
        {"UTF-8 with its mark",
         {"u.ini", "\xEF\xBB\xBF[portal]\r\nx=2\r\ntitle=caf\xC3\xA9\r\n"},
         {2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "caf\xE9", " "}},
        {"numbers that are not plain",
         {"f.ini", "[portal]\r\nx=nan\r\ny=inf\r\nz=1e999\r\nx2=12.5abc\r\ny2=-Infinity\r\n"
                   "z2=1e-999\r\n"},
         {NAN, inf, inf, 12.5f, -inf, 0.0f, " ", " "}},
        {"numbers in other forms",
         {"f.ini",
          "[portal]\r\nx=0x10\r\ny=+5\r\nz=-0\r\nx2=1,5\r\ny2= 1e2 \r\nz2=3.4028236e38\r\n"},
         {16.0f, 5.0f, -0.0f, 1.0f, 100.0f, inf, " ", " "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh host for each row means the empty-calls check at the end concerns only this
        // row's refresh.
        support::freshHost();
        pluginState().settings.mapBlips =
            false; // the loader's own calls; blips have tests of their own
        // Scoped to the loop body. The relative paths below, and snapshot's walk of ".", fall in
        // this row's own folder.
        support::WorkingFolder folder;
        support::writeFile("Portals/" + row.file.name, row.file.bytes);
        // Aging comes before the snapshot, so the snapshot records the old times the loader must
        // leave alone.
        ageFiles();
        const auto before = snapshot();

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        // Fatal, so portalAt(…, 0) is never read from an empty list.
        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        expectRecord(portalAt(pluginState().portals, 0), row.expected);
        // A found folder with a readable name shows no message, so the host sees no calls at all.
        EXPECT_TRUE(emu::host().calls.empty());
        expectUnchanged(before, snapshot());
    }
}

TEST(BadPortalInput, fiftyMegabyteFileIsReadWhole) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals/big.ini", fiftyMegabytes());
    ageFiles();
    const auto before = snapshot();

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    // 7 and "Start" come from the lines before the 50 MB of filler, and 8 and "End" from the lines
    // after it.
    expectRecord(portalAt(pluginState().portals, 0),
                 ExpectedRecord{7.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Start", "End"});
    expectUnchanged(before, snapshot());
}

// An entry whose name holds ".ini" but that cannot be read as a file still yields one record, and
// every field of it keeps its default.
TEST(BadPortalInput, entriesThatCannotBeReadGiveRecordsOfDefaults) {
    struct Row {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*make)();
    };
    // Link targets are relative to the link's own folder. "missing-target.ini" resolves to a
    // missing Portals/missing-target.ini, and Portals/loop.ini points at itself.
    const Row rows[] = {
        {"link to nowhere", [] { fs::create_symlink("missing-target.ini", "Portals/dead.ini"); }},
        {"link to itself", [] { fs::create_symlink("loop.ini", "Portals/loop.ini"); }},
        {"sub-folder", [] { fs::create_directory("Portals/old.ini"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        // Created here because no writeFile call makes the folder in these rows.
        fs::create_directory("Portals");
        row.make();
        // No ageFiles call, since none of these rows makes a regular file.
        const auto before = snapshot();

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        expectRecord(portalAt(pluginState().portals, 0), ExpectedRecord{});
        expectUnchanged(before, snapshot());
    }
}

TEST(BadPortalInput, fileWithoutReadPermissionGivesRecordOfDefaults) {
    support::freshHost();
    support::WorkingFolder folder;
    support::writeFile("Portals/locked.ini", "[portal]\r\nx=5\r\ntitle=Locked\r\n");
    ageFiles();
    // Set after ageFiles, because aging needs to write the time. Changing permissions leaves the
    // modification time as it is.
    fs::permissions("Portals/locked.ini", fs::perms::none);
    // For a user who is not the superuser, fileBytes cannot open the file, so both snapshots hold
    // empty bytes. Only presence and time are then compared for it.
    const auto before = snapshot();

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    // An effective user id of 0 is the superuser, for whom the file stays readable.
    if (::geteuid() == 0) {
        // Permissions do not stop the superuser: the file reads as it is.
        expectRecord(portalAt(pluginState().portals, 0),
                     ExpectedRecord{5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Locked", " "});
    } else {
        expectRecord(portalAt(pluginState().portals, 0), ExpectedRecord{});
    }
    expectUnchanged(before, snapshot());
    // Zero-initialised, so a failed stat leaves no stale mode behind.
    struct stat status {};
    ASSERT_EQ(::stat("Portals/locked.ini", &status), 0);
    // 07777 keeps the permission, set-id and sticky bits. All must still be zero, so loading did
    // not restore or change permissions.
    EXPECT_EQ(status.st_mode & 07777, 0u);
}

TEST(BadPortalInput, namesPastThePathLimitAreSkipped) {
    // ".\Portals/" is 10 bytes: a 244-byte name makes the longest path text of 254 bytes.
    struct Row {
        // The whole file name including ".ini".
        std::size_t nameLength;
        bool loaded;
    };
    // 244 is the longest name that is loaded and 245 the shortest that is skipped. 243 and 255 lie
    // on either side of that boundary.
    const Row rows[] = {{243, true}, {244, true}, {245, false}, {255, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nameLength);
        support::freshHost();
        pluginState().settings.mapBlips =
            false; // the loader's own calls; blips have tests of their own
        support::WorkingFolder folder;
        // For example, 244 gives 240 'n's followed by ".ini".
        const std::string name = std::string(row.nameLength - 4, 'n') + ".ini";
        support::writeFile("Portals/" + name, "[portal]\r\nx=3\r\ntitle=Long\r\n");
        ageFiles();
        const auto before = snapshot();

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        if (row.loaded) {
            ASSERT_EQ(portalCount(pluginState().portals), 1u);
            expectRecord(portalAt(pluginState().portals, 0),
                         ExpectedRecord{3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Long", " "});
        } else {
            // A skipped name gives no record at all. An unreadable entry, by contrast, still gives
            // a record of defaults.
            EXPECT_EQ(portalCount(pluginState().portals), 0u);
        }
        // Even with the only file skipped, no message is shown.
        EXPECT_TRUE(emu::host().calls.empty());
        expectUnchanged(before, snapshot());
    }
}

TEST(BadPortalInput, tenThousandFilesAreAllLoadedInNtfsOrder) {
    support::freshHost();
    pluginState().settings.mapBlips =
        false; // the loader's own calls; blips have tests of their own
    support::WorkingFolder folder;
    fs::create_directory("Portals");
    // Each file's x is its index and its first title is its own name, so both the order and the
    // contents of every record can be checked.
    for (int i = 0; i < 10000; ++i) {
        const std::string index = std::to_string(i);
        support::writeFile("Portals/p" + index + ".ini",
                           "[portal]\r\nx=" + index + "\r\ntitle=p" + index + ".ini\r\n");
    }
    ageFiles();
    const auto before = snapshot();

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    std::vector<std::string> listed;
    DIR* directory = opendir("Portals");
    ASSERT_NE(directory, nullptr);
    while (const dirent* entry = readdir(directory)) {
        // Drops "." and "..". No other name written here starts with a dot.
        if (entry->d_name[0] != '.') {
            listed.emplace_back(entry->d_name);
        }
    }
    closedir(directory);
    // The loader's records must follow this sorted order, not readdir's raw order.
    listed = support::inNtfsOrder(listed);
    ASSERT_EQ(listed.size(), 10000u);
    ASSERT_EQ(portalCount(pluginState().portals), 10000u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const PortalRecord& record = portalAt(pluginState().portals, i);
        // Fatal, so one misplaced record stops the loop instead of reporting up to 10,000
        // failures.
        ASSERT_EQ(std::string(record.first.title), listed[i]) << "at position " << i;
        // std::stof reads the digits after 'p' and stops at ".ini", so "p42.ini" gives 42.
        ASSERT_EQ(record.first.position.x, std::stof(listed[i].substr(1))) << listed[i];
    }
    EXPECT_TRUE(emu::host().calls.empty());
    expectUnchanged(before, snapshot());
}
