// The portal-folder checker: one small folder per finding, the clean and the missing folder,
// the text and JSON reports, the exit statuses, and the program itself.

#include "checker/checker.h"
#include "checker/json_report.h"
#include "support/game_facts.h"
#include "support/process_runner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
using Keys = std::vector<std::pair<std::string, std::string>>;

// Every key of a portal whose ends stand 100 apart, as the wizard writes them.
Keys wholePortal() {
    // Both ends sit on the x axis 100 apart, far beyond the 3.0 at which ends count as close, so
    // the whole portal gives no finding; numbers are in six-decimal form, and the titles Here and
    // There recur in the expected texts.
    return {{"x", "0.000000"},  {"y", "0.000000"},  {"z", "0.000000"}, {"x2", "100.000000"},
            {"y2", "0.000000"}, {"z2", "0.000000"}, {"title", "Here"}, {"title2", "There"}};
}

// Replaces the value of every pair named key and keeps the order; a key that is not there is not
// added, which is why the tests that need companions, heading or favourite keys push them on
// instead.
Keys with(Keys keys, const std::string& key, const std::string& value) {
    for (auto& pair : keys) {
        if (pair.first == key) {
            pair.second = value;
        }
    }
    return keys;
}

// Drops every pair named key, as the missing-key rows need.
Keys without(Keys keys, const std::string& key) {
    std::erase_if(keys, [&](const auto& pair) { return pair.first == key; });
    return keys;
}

// Writes one [portal] section with CRLF line ends and the keys in the given order: {{"x", "1"}}
// gives "[portal]\r\nx=1\r\n", and an empty list gives the header alone.
std::string portalBytes(const Keys& keys) {
    std::string bytes = "[portal]\r\n";
    for (const auto& [key, value] : keys) {
        bytes += key + "=" + value + "\r\n";
    }
    return bytes;
}

// name is relative to the Portals folder.
struct FixtureFile {
    std::string name; // inside Portals
    std::string bytes;
};

// Files are written before the folders are made; create_directory returns false without an error
// when Portals already exists, so the hostile-entries test can call this twice on one folder.
void makeFolder(const std::vector<FixtureFile>& files,
                const std::vector<std::string>& folders = {}) {
    std::filesystem::create_directory("Portals");
    for (const FixtureFile& file : files) {
        support::writeFile(std::filesystem::path("Portals") / file.name, file.bytes);
    }
    for (const std::string& folder : folders) {
        std::filesystem::create_directories(std::filesystem::path("Portals") / folder);
    }
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PortalChecker, flagsEachSilentAcceptanceOnce) {
    // 240 bytes of name plus ".ini" is 244; with the 10-byte "./Portals/" prefix seen in the JSON
    // path, that makes the 254-byte path that still loads, and name245 makes 255.
    const std::string name244 = std::string(240, 'n') + ".ini";
    const std::string name245 = std::string(241, 'n') + ".ini";
    // kind is the single expected finding's kind as the JSON names it, and an empty kind marks a
    // row that must have no finding at all.
    struct Row {
        const char* name;
        std::vector<FixtureFile> files;
        std::vector<std::string> folders;
        int status;
        const char* kind;    // the one finding's kind, empty for none
        std::string message; // the one finding's message
    };
    // Each row trips at most one check: 3.00 apart is flagged and 3.01 is clean, the height row
    // measures (0, 0, 0) to (0, 0, 2.5), and a title of 255 gives titleCut alone, while 65 and 254
    // give titleLong.
    const Row rows[] = {
        {"a clean portal", {{"camp.ini", portalBytes(wholePortal())}}, {}, 0, "", ""},
        {"a number key missing",
         {{"camp.ini", portalBytes(without(wholePortal(), "z2"))}},
         {},
         1,
         "missingKey",
         "key z2 is missing: the plug-in takes 0"},
        {"a title key missing",
         {{"camp.ini", portalBytes(without(wholePortal(), "title2"))}},
         {},
         1,
         "missingKey",
         "key title2 is missing: the plug-in takes \" \" (one space)"},
        {"no portal section",
         {{"camp.ini", "[other]\r\nx=1\r\n"}},
         {},
         1,
         "missingKey",
         "no [portal] section with any of its keys, or the file cannot be read: it loads as a "
         "portal at the world origin "
         "with both titles \" \""},
        {"a number with letters after it",
         {{"camp.ini", portalBytes(with(wholePortal(), "x", "12.5abc"))}},
         {},
         1,
         "partlyNumber",
         "x = \"12.5abc\" is only partly a number: the plug-in reads 12.500000"},
        {"letters where a number belongs",
         {{"camp.ini", portalBytes(with(wholePortal(), "y", "abc"))}},
         {},
         1,
         "notNumber",
         "y = \"abc\" is not a number: the plug-in reads 0"},
        {"an empty number",
         {{"camp.ini", portalBytes(with(wholePortal(), "z", ""))}},
         {},
         1,
         "notNumber",
         "z = \"\" is not a number: the plug-in reads 0"},
        {"a hexadecimal number reads whole",
         {{"camp.ini", portalBytes(with(wholePortal(), "y", "0x10"))}},
         {},
         0,
         "",
         ""},
        {"not-a-number coordinate",
         {{"camp.ini", portalBytes(with(wholePortal(), "y2", "nan"))}},
         {},
         1,
         "nonFinite",
         "y2 = \"nan\" reads as nan: the plug-in never offers this portal, and draws no marker "
         "at that end"},
        {"a coordinate beyond float's range",
         {{"camp.ini", portalBytes(with(wholePortal(), "x2", "1e39"))}},
         {},
         1,
         "nonFinite",
         "x2 = \"1e39\" reads as inf: the plug-in never offers this portal, and draws no marker "
         "at that end"},
        {"a name that does not end in .ini",
         {{"camp.ini.bak", portalBytes(wholePortal())}},
         {},
         1,
         "notIniName",
         "the name does not end in .ini, but the plug-in loads it as a portal all the same"},
        {"a capital .INI ending is fine",
         {{"CAMP.INI", portalBytes(wholePortal())}},
         {},
         0,
         "",
         ""},
        {"a sub-folder named like a portal",
         {},
         {"old.ini"},
         1,
         "notAFile",
         "a folder, not a portal file: it loads as a portal at the world origin with both "
         "titles \" \""},
        {"a path of exactly 254 bytes loads",
         {{name244, portalBytes(wholePortal())}},
         {},
         0,
         "",
         ""},
        {"a path of 255 bytes is skipped",
         {{name245, portalBytes(wholePortal())}},
         {},
         1,
         "pathTooLong",
         "its path, the Portals folder's with the name, is 255 bytes, more than 254: the plug-in "
         "does not load it"},
        {"a title of 64 characters fits the keyboard",
         {{"camp.ini", portalBytes(with(wholePortal(), "title", std::string(64, 'T')))}},
         {},
         0,
         "",
         ""},
        {"a title of 65 characters is cut by a rename",
         {{"camp.ini", portalBytes(with(wholePortal(), "title", std::string(65, 'T')))}},
         {},
         1,
         "titleLong",
         checkerTexts::titleLong("title", 65)},
        {"a title of 254 characters is whole but cut by a rename",
         {{"camp.ini", portalBytes(with(wholePortal(), "title2", std::string(254, 'T')))}},
         {},
         1,
         "titleLong",
         checkerTexts::titleLong("title2", 254)},
        {"a title of 255 characters is cut",
         {{"camp.ini", portalBytes(with(wholePortal(), "title2", std::string(255, 'T')))}},
         {},
         1,
         "titleCut",
         "title2 is 255 characters long: the plug-in shows only the first 254"},
        {"ends exactly 3.0 apart share a spot",
         {{"camp.ini", portalBytes(with(wholePortal(), "x2", "3.000000"))}},
         {},
         1,
         "endsClose",
         "the two ends are 3.00 apart: where the player stands within 1.5 of both, the "
         "prompt always sends them to the second end"},
        {"ends apart by height alone",
         {{"camp.ini", portalBytes(with(with(wholePortal(), "x2", "0.000000"), "z2", "2.500000"))}},
         {},
         1,
         "endsClose",
         "the two ends are 2.50 apart: where the player stands within 1.5 of both, the "
         "prompt always sends them to the second end"},
        {"ends 3.01 apart do not",
         {{"camp.ini", portalBytes(with(wholePortal(), "x2", "3.010000"))}},
         {},
         0,
         "",
         ""},
        {"a file without .ini in its name is ignored quietly",
         {{"camp.ini", portalBytes(wholePortal())}, {"notes.txt", "hello"}},
         {},
         0,
         "",
         ""},
    };
    // Every row runs in its own WorkingFolder, and its report is checked through the exit status,
    // the text and the JSON alike, so the three have to agree on the finding.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        makeFolder(row.files, row.folders);

        const checker::FolderReport report = checker::checkPortalFolder("Portals");
        EXPECT_EQ(checker::exitStatusOf(report), row.status);
        const std::string text = checker::describeText(report);
        const std::string json = checker::describeJson(report);
        // A row with no kind expects zero findings, "No findings." in the text and findingCount 0
        // in the JSON; continue skips the single-finding checks below.
        if (row.kind[0] == '\0') {
            EXPECT_EQ(checker::findingCount(report), 0u);
            EXPECT_TRUE(contains(text, "\nNo findings.\n")) << text;
            EXPECT_TRUE(contains(json, "\"findingCount\": 0,")) << json;
            continue;
        }
        EXPECT_EQ(checker::findingCount(report), 1u) << text;
        // In the text, each finding is its message after "! " on its own line, and the count line
        // is singular for one.
        EXPECT_TRUE(contains(text, "! " + std::string(row.message) + "\n")) << text;
        EXPECT_TRUE(contains(text, "\n1 finding.\n")) << text;
        EXPECT_TRUE(contains(json, "\"kind\": \"" + std::string(row.kind) + "\"")) << json;
        EXPECT_TRUE(contains(json, "\"exitStatus\": 1\n")) << json;
    }
}

// The first file's name is read from the report rather than assumed to be a.ini, because the
// report follows the folder listing; only the later of the two portals carries sameContents.
TEST(PortalChecker, twoFilesWithOneContentFlagTheLaterOne) {
    support::WorkingFolder folder;
    makeFolder({{"a.ini", portalBytes(wholePortal())}, {"b.ini", portalBytes(wholePortal())}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    ASSERT_EQ(report.portals.size(), 2u);
    EXPECT_TRUE(report.portals[0].findings.empty());
    ASSERT_EQ(report.portals[1].findings.size(), 1u);
    const checker::Finding& finding = report.portals[1].findings[0];
    EXPECT_EQ(finding.kind, checker::FindingKind::sameContents);
    EXPECT_EQ(finding.message, "same contents as \"" + report.portals[0].file +
                                   "\": the same portal is listed twice");
    EXPECT_EQ(checker::exitStatusOf(report), 1);
}

// No Portals folder is made, so the report is unreadable and exits with 2, and the JSON still
// lists every array empty with findingCount 0.
TEST(PortalChecker, missingFolderCannotBeRead) {
    support::WorkingFolder folder;

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    EXPECT_FALSE(report.readable);
    EXPECT_EQ(checker::exitStatusOf(report), 2);
    EXPECT_EQ(checker::describeText(report),
              "Portals folder: Portals\n"
              "Cannot list this folder. The plug-in would load no portals and show \"Portals "
              "folder is missing. No portals were loaded\".\n");
    EXPECT_EQ(checker::describeJson(report),
              "{\n"
              "  \"folder\": \"Portals\",\n"
              "  \"readable\": false,\n"
              "  \"message\": \"Portals folder is missing. No portals were loaded\",\n"
              "  \"portals\": [],\n"
              "  \"notLoaded\": [],\n"
              "  \"ignored\": [],\n"
              "  \"findingCount\": 0,\n"
              "  \"exitStatus\": 2\n"
              "}\n");
}

// Ends at (10.5, 0, 0) and (10, 0, -2) lie sqrt(0.25 + 4) = 2.06 apart, under 3.0, so the one
// finding is endsClose; text coordinates keep six decimals.
TEST(PortalChecker, textShowsOnePortalWhole) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(with(with(with(wholePortal(), "x", "10.5"), "x2", "10"),
                                              "z2", "-2"))}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    EXPECT_EQ(checker::describeText(report),
              "Portals folder: Portals\n"
              "1 portal will load, in this order:\n"
              "\n"
              "  0  camp.ini\n"
              "       first   \"Here\" at (10.500000, 0.000000, 0.000000)\n"
              "       second  \"There\" at (10.000000, 0.000000, -2.000000)\n"
              "       takes your horse and wagon along (by folder order)\n"
              "       ! the two ends are 2.06 apart: where the player stands within 1.5 of "
              "both, the prompt always sends them to the second end\n"
              "\n"
              "1 finding.\n");
}

// Ends at (0, 0, 0) and (10, -0.25, 0) are about 10.003 apart, so there is no finding; JSON
// numbers come out short, as 0 and -0.25, not in the text's six-decimal form.
TEST(PortalChecker, jsonShowsOnePortalWhole) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(with(with(wholePortal(), "x2", "10"), "y2", "-0.25"))}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    EXPECT_EQ(checker::describeJson(report),
              "{\n"
              "  \"folder\": \"Portals\",\n"
              "  \"readable\": true,\n"
              "  \"portals\": [\n"
              "    {\"position\": 0, \"file\": \"camp.ini\", \"path\": \"./Portals/camp.ini\", "
              "\"first\": {\"title\": \"Here\", \"x\": 0, \"y\": 0, \"z\": 0}, "
              "\"second\": {\"title\": \"There\", \"x\": 10, \"y\": -0.25, \"z\": 0}, "
              "\"companions\": true, \"companionsBy\": \"folderOrder\", \"findings\": []}\n"
              "  ],\n"
              "  \"notLoaded\": [],\n"
              "  \"ignored\": [],\n"
              "  \"findingCount\": 0,\n"
              "  \"exitStatus\": 0\n"
              "}\n");
}

TEST(PortalChecker, jsonEscapesNamesAndTitles) {
    support::WorkingFolder folder;
    // A quote, a backslash, a tab, a control byte, UTF-8 e-acute, then a lone Latin-1 byte.
    const std::string title = "say \"hi\" \\ \t\x01 \xC3\xA9 \xE9";
    makeFolder({{"we\"ird.ini", portalBytes(with(wholePortal(), "title", title))}});

    const std::string json = checker::describeJson(checker::checkPortalFolder("Portals"));

    EXPECT_TRUE(contains(json, "\"file\": \"we\\\"ird.ini\"")) << json;
    EXPECT_TRUE(contains(json, "\"title\": \"say \\\"hi\\\" \\\\ \\t\\u0001 \xC3\xA9 \\u00E9\""))
        << json;
}

// The control byte 0x1B is printed as the four characters \x1B and the bytes after it as they are,
// so the text report holds no raw control byte.
TEST(PortalChecker, textShowsControlBytesEscaped) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(with(wholePortal(), "title", "a\x1b[2Jb"))}});

    const std::string text = checker::describeText(checker::checkPortalFolder("Portals"));

    EXPECT_TRUE(contains(text, "first   \"a\\x1B[2Jb\" at")) << text;
}

// Eight portals whose first ends lie 100 apart along y, so no two ends are close and no two files
// share contents; with no Portals.ini beside the folder, positions 0 to 6 take companions and
// position 7 does not.
TEST(PortalChecker, onlyTheFirstSevenTakeCompanions) {
    support::WorkingFolder folder;
    std::vector<FixtureFile> files;
    for (int i = 0; i < 8; ++i) {
        const std::string y = std::to_string(i * 100) + ".000000";
        files.push_back(
            {"p" + std::to_string(i) + ".ini", portalBytes(with(wholePortal(), "y", y))});
    }
    makeFolder(files);

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    ASSERT_EQ(report.portals.size(), 8u);
    for (const checker::PortalView& portal : report.portals) {
        SCOPED_TRACE(portal.file);
        EXPECT_EQ(portal.companions, portal.position < 7);
    }
    const std::string text = checker::describeText(report);
    // The entry at list position 7 is printed as its position, two spaces and its file name, with
    // its first end on the next line.
    EXPECT_TRUE(contains(text, "  7  " + report.portals[7].file + "\n       first   \"Here\" at ("))
        << text;
    EXPECT_TRUE(
        contains(text, "only the player travels (by folder order: list position 7 or later)\n"))
        << text;
}

// A file's companions = on|off decides for its portal, and the report says why each portal
// takes them or not; headings show with their ends, and one that is no finite number, or a
// companions value neither on nor off, is a finding.
TEST(PortalChecker, headingsAndCompanionsByTheFile) {
    support::WorkingFolder folder;
    // on.ini asks for companions and a heading of -90, which the report gives as 270, that is -90
    // + 360.
    Keys on = wholePortal();
    on.push_back({"companions", "on"});
    on.push_back({"heading", "-90"});
    // Each file gets its own y, so the three differ in contents; off.ini turns companions off and
    // gives an infinite heading2.
    Keys off = with(wholePortal(), "y", "100.000000");
    off.push_back({"companions", "off"});
    off.push_back({"heading2", "inf"});
    // unsure.ini holds a companions value that is neither on nor off and a heading2 that is no
    // number: two findings, expected in that order.
    Keys unsure = with(wholePortal(), "y", "200.000000");
    unsure.push_back({"companions", "maybe"});
    unsure.push_back({"heading2", "north"});
    makeFolder({{"on.ini", portalBytes(on)},
                {"off.ini", portalBytes(off)},
                {"unsure.ini", portalBytes(unsure)}});
    // companion portals = 0 in the Portals.ini beside the folder gives no portal companions by
    // folder order, so only on.ini's own companions = on brings them along, and unsure.ini falls
    // back to that order of none.
    support::writeFile("Portals.ini", "[teleport]\r\ncompanion portals = 0\r\n");

    const checker::FolderReport report = checker::checkPortalFolder("Portals");
    ASSERT_EQ(report.portals.size(), 3u);
    const std::string text = checker::describeText(report);
    for (const checker::PortalView& portal : report.portals) {
        SCOPED_TRACE(portal.file);
        std::vector<std::string> messages;
        for (const checker::Finding& finding : portal.findings) {
            messages.push_back(finding.message);
        }
        if (portal.file == "on.ini") {
            EXPECT_TRUE(portal.companions);
            EXPECT_TRUE(portal.first.hasHeading);
            EXPECT_EQ(portal.first.heading, 270.0f);
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(contains(text, "\"Here\" at (0.000000, 0.000000, 0.000000), facing "
                                       "270.000000\n"))
                << text;
        } else if (portal.file == "off.ini") {
            EXPECT_FALSE(portal.companions);
            EXPECT_FALSE(portal.second.hasHeading);
            // An infinite heading counts as no heading: hasHeading is false and the finding's kind
            // is badHeading.
            EXPECT_EQ(messages, std::vector<std::string>{"heading2 = \"inf\" reads as inf: the "
                                                         "plug-in turns no one arriving at this "
                                                         "end"});
            EXPECT_EQ(portal.findings[0].kind, checker::FindingKind::badHeading);
        } else {
            EXPECT_FALSE(portal.companions);
            EXPECT_EQ(messages,
                      (std::vector<std::string>{
                          "heading2 = \"north\" is not a number: the plug-in turns no one "
                          "arriving at this end",
                          "companions = \"maybe\" is neither on nor off: folder order decides "
                          "whether the horse and wagon come along"}));
        }
    }
    // Each reason is printed: by its file for on.ini and off.ini, and by folder order, with the
    // limit of 0, for unsure.ini.
    EXPECT_TRUE(contains(text, "takes your horse and wagon along (by its file)\n")) << text;
    EXPECT_TRUE(contains(text, "only the player travels (by its file)\n")) << text;
    EXPECT_TRUE(
        contains(text, "only the player travels (by folder order: list position 0 or later)\n"))
        << text;
    EXPECT_TRUE(contains(checker::describeJson(report), "\"companionsBy\": \"file\""));
}

// c.INI.txt does not end in .ini but has .INI in its name, and it is expected among the three
// portals; titles are matched by file name, so the listing order is not assumed.
TEST(PortalChecker, listsEveryPortalWithWhatItsFileHolds) {
    support::WorkingFolder folder;
    makeFolder({{"a.ini", portalBytes(with(wholePortal(), "title", "Alpha"))},
                {"b.ini", portalBytes(with(wholePortal(), "title", "Beta"))},
                {"c.INI.txt", portalBytes(with(wholePortal(), "title", "Gamma"))}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    ASSERT_EQ(report.portals.size(), 3u);
    const std::pair<const char*, const char*> titleOf[] = {
        {"a.ini", "Alpha"}, {"b.ini", "Beta"}, {"c.INI.txt", "Gamma"}};
    for (std::size_t i = 0; i < report.portals.size(); ++i) {
        const checker::PortalView& portal = report.portals[i];
        SCOPED_TRACE(portal.file);
        // position is expected to equal the index in report.portals.
        EXPECT_EQ(portal.position, i);
        for (const auto& [file, title] : titleOf) {
            if (portal.file == file) {
                EXPECT_EQ(portal.first.title, title);
            }
        }
        EXPECT_EQ(portal.second.title, "There");
        EXPECT_EQ(portal.second.position.x, 100.0f);
    }
}

// odd.ini uses LF line ends, spaces around =, a comment, a quoted title and a blank line; after
// the run both files are compared byte for byte, and odd.ini's modification time is compared too.
TEST(PortalChecker, readsWithoutChangingAnyFile) {
    support::WorkingFolder folder;
    const std::string odd = "[portal]\nx = 1\n; a comment\ntitle=\"quoted\"\n\n";
    makeFolder({{"odd.ini", odd}, {"camp.ini", portalBytes(wholePortal())}});
    const auto before = std::filesystem::last_write_time("Portals/odd.ini");

    checker::checkPortalFolder("Portals");

    EXPECT_EQ(support::readFile("Portals/odd.ini"), odd);
    EXPECT_EQ(support::readFile("Portals/camp.ini"), portalBytes(wholePortal()));
    EXPECT_EQ(std::filesystem::last_write_time("Portals/odd.ini"), before);
}

// runChecker is given the arguments after the program name and two streams; the fixture's portal
// lacks x, so a readable Portals folder gives status 1.
TEST(PortalChecker, commandLineTakesFolderAndJson) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* start; // of the output
    };
    // A folder that does not exist still writes its report to out with status 2, while an unknown
    // option, two folder names or an empty name give status 2 with nothing checked of out.
    const Row rows[] = {
        {"default folder", {}, 1, "Portals folder: Portals\n"},
        {"named folder", {"Portals"}, 1, "Portals folder: Portals\n"},
        {"json", {"--json"}, 1, "{\n  \"folder\": \"Portals\",\n  \"readable\": true,\n"},
        {"missing folder", {"Elsewhere"}, 2, "Portals folder: Elsewhere\nCannot list"},
        {"unknown option", {"--yaml"}, 2, ""},
        {"two folders", {"a", "b"}, 2, ""},
        {"version", {"--version"}, 0, "portals-check " PORTALS_PROJECT_VERSION "\n"},
        {"empty folder name", {""}, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        makeFolder({{"camp.ini", portalBytes(without(wholePortal(), "x"))}});
        std::ostringstream out;
        std::ostringstream errors;

        EXPECT_EQ(checker::runChecker(row.args, out, errors), row.status);

        // An empty start matches any output, since substr(0, 0) is empty, so the usage-error rows
        // check only errors, which the next check requires to be non-empty exactly when start is
        // empty.
        EXPECT_EQ(out.str().substr(0, std::string(row.start).size()), row.start);
        EXPECT_EQ(errors.str().empty(), row.start[0] != '\0') << errors.str();
    }
}

// Runs the built program through the shell in the test folder: with no argument it reads the clean
// ./Portals, and Flagged holds x = 1x, which is only partly a number; stderr is merged so either
// stream can hold the expected part.
TEST(PortalChecker, programReportsAndExitsWithItsStatus) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(wholePortal())}});
    std::filesystem::create_directory("Flagged");
    support::writeFile("Flagged/camp.ini", portalBytes(with(wholePortal(), "x", "1x")));
    const std::string program = PORTALS_CHECK_PROGRAM;
    struct Row {
        const char* name;
        std::string args;
        int status;
        const char* part;
    };
    const Row rows[] = {
        {"clean default folder", "", 0, "\nNo findings.\n"},
        {"flagged folder", " Flagged", 1, "! x = \"1x\" is only partly a number"},
        {"flagged folder as json", " Flagged --json", 1, "\"kind\": \"partlyNumber\""},
        {"missing folder", " Missing", 2, "Cannot list this folder."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const support::ProgramRun run = support::runProgram(program + row.args + " 2>&1");
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(contains(run.output, row.part)) << run.output;
    }
}

// Entries that cannot be read as files: each is a finding with what the loader does with it,
// the checker neither stops nor waits, and every other entry is still looked at.
TEST(PortalChecker, reportsEntriesItCannotReadAndGoesOn) {
    // Each odd entry has a name ending in .ini, so it counts as a portal; the five are found by
    // name, not by order, and the second makeFolder call adds e-town.ini to the folder that
    // already exists.
    support::WorkingFolder folder;
    makeFolder({{"a-camp.ini", portalBytes(wholePortal())}});
    // Reading /proc/self/mem at its start fails with an I/O error.
    std::filesystem::create_symlink("/proc/self/mem", "Portals/b-io-error.ini");
    // A FIFO with no writer is what opening for reading blocks on, and the checker is expected to
    // report it as notAFile instead of waiting.
    ASSERT_EQ(mkfifo("Portals/c-pipe.ini", 0666), 0);
    // /dev/zero is a character device reached through a symlink, and only the opening words of its
    // message are compared.
    std::filesystem::create_symlink("/dev/zero", "Portals/d-device.ini");
    makeFolder({{"e-town.ini", portalBytes(with(wholePortal(), "title", "Town"))}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    ASSERT_EQ(report.portals.size(), 5u);
    struct Row {
        const char* file;
        std::vector<checker::FindingKind> kinds;
        const char* message; // of the first finding
    };
    const Row rows[] = {
        {"a-camp.ini", {}, ""},
        {"b-io-error.ini",
         {checker::FindingKind::unreadable},
         "cannot be read: Input/output error; it loads as a portal at the world origin with "
         "both titles \" \""},
        {"c-pipe.ini",
         {checker::FindingKind::notAFile},
         "not a file, not a portal file: it loads as a portal at the world origin with both "
         "titles \" \""},
        {"d-device.ini", {checker::FindingKind::notAFile}, "not a file, not a portal file"},
        {"e-town.ini", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto portal =
            std::find_if(report.portals.begin(), report.portals.end(),
                         [&](const checker::PortalView& view) { return view.file == row.file; });
        ASSERT_NE(portal, report.portals.end());
        std::vector<checker::FindingKind> kinds;
        for (const checker::Finding& finding : portal->findings) {
            kinds.push_back(finding.kind);
        }
        EXPECT_EQ(kinds, row.kinds);
        if (!portal->findings.empty()) {
            // Only as many bytes of the message as row.message holds are compared, so the d-device
            // row needs just its first words to match.
            EXPECT_EQ(portal->findings[0].message.substr(0, std::strlen(row.message)), row.message);
        }
    }
    // Findings on some entries make the exit status 1, though every entry was still looked at.
    EXPECT_EQ(checker::exitStatusOf(report), 1);
}

// The program itself on such a folder: a finding and exit status 1, not a crash or a hang.
TEST(PortalChecker, programNeitherCrashesNorHangsOnHostileEntries) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(wholePortal())}});
    // The same two kinds of entry as above, now read by the built program with no arguments, which
    // reads ./Portals.
    std::filesystem::create_symlink("/proc/self/mem", "Portals/io-error.ini");
    ASSERT_EQ(mkfifo("Portals/pipe.ini", 0666), 0);
    const std::string program = PORTALS_CHECK_PROGRAM;

    // timeout ends a hang with status 124.
    const support::ProgramRun run = support::runProgram("timeout 20 " + program + " 2>&1");

    // Status 1 shows the program finished and reported findings; a hang would have ended as
    // timeout's 124.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "cannot be read: Input/output error")) << run.output;
    EXPECT_TRUE(contains(run.output, "not a file, not a portal file")) << run.output;
}

TEST(PortalChecker, flagsFilesOver64KbWithTheirSize) {
    struct Row {
        const char* name;
        // padding is the size of the whole file, keys included.
        std::size_t padding; // bytes of a comment line after the keys
        bool flagged;
    };
    const Row rows[] = {
        {"64 KB exactly", 64 * 1024, false},
        {"one byte more", 64 * 1024 + 1, true},
        {"a megabyte", 1024 * 1024, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        std::string bytes = portalBytes(wholePortal());
        // The comment line is ";" plus enough x to bring the file to exactly padding bytes, with
        // no line end after it; at 64 * 1024 the file is 65536 bytes and passes, at 65537 it is
        // flagged.
        bytes += ";" + std::string(row.padding - bytes.size() - 1, 'x');
        ASSERT_EQ(bytes.size(), row.padding);
        // Two identical copies show whether contents are compared: below the limit the later copy
        // is sameContents, above it both are largeFile and no sameContents appears.
        makeFolder({{"big.ini", bytes}, {"copy.ini", bytes}});

        const checker::FolderReport report = checker::checkPortalFolder("Portals");

        ASSERT_EQ(report.portals.size(), 2u);
        // Large files are flagged, each on its own; smaller ones are compared, and the later
        // of the two copies is flagged as the same.
        std::vector<checker::FindingKind> kinds;
        for (const checker::PortalView& portal : report.portals) {
            for (const checker::Finding& finding : portal.findings) {
                kinds.push_back(finding.kind);
                if (finding.kind == checker::FindingKind::largeFile) {
                    // The message carries the exact byte count, 65537 for the one-byte-more row.
                    EXPECT_EQ(finding.message,
                              "the file is " + std::to_string(row.padding) +
                                  " bytes, over 64 KB where a portal file takes a few hundred: "
                                  "the plug-in reads all of it at every load (at start-up and "
                                  "after each save), holding up the game for as long as that "
                                  "takes, and then loads it as any other");
                }
            }
        }
        if (row.flagged) {
            EXPECT_EQ(kinds, std::vector<checker::FindingKind>(2, checker::FindingKind::largeFile));
        } else {
            EXPECT_EQ(kinds, std::vector<checker::FindingKind>{checker::FindingKind::sameContents});
        }
    }
}

// Output that cannot be written is an error, never a silent success.
TEST(PortalChecker, programFailsWhenItsReportCannotBeWritten) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(wholePortal())}});
    const std::string program = PORTALS_CHECK_PROGRAM;
    struct Row {
        const char* name;
        std::string args;
    };
    // The empty folder name is passed as '', so the shell hands the program an empty argument.
    const Row rows[] = {
        {"text", ""},        {"json", " --json"},       {"empty folder name", " ''"},
        {"help", " --help"}, {"version", " --version"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const support::ProgramRun run =
            support::runProgram(program + row.args + " 2>&1 >/dev/full");
        // Each run, --help and --version included, has to end with status 2 and an error that
        // starts "portals-check: ".
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(contains(run.output, "portals-check: ")) << run.output;
    }
}

// Entries far larger than a portal file, one of them endless: the checker reads no more
// than 64 KB and a byte of any, so it is done at once and flags them as large.
TEST(PortalChecker, programReadsNoMoreThanItNeedsOfHugeEntries) {
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(wholePortal())}});
    // 20 << 30 is 21474836480 bytes, 20 GiB.
    constexpr std::uintmax_t twentyGigabytes = std::uintmax_t{20} << 30;
    { std::ofstream sparse("Portals/sparse.ini", std::ios::binary); }
    // The empty file is extended to that size by truncation rather than by writing any data to it.
    std::filesystem::resize_file("Portals/sparse.ini", twentyGigabytes);
    // 256 GB read one page-table entry at a time, though the file system says 0 bytes.
    std::filesystem::create_symlink("/proc/self/pagemap", "Portals/pagemap.ini");
    const std::string program = PORTALS_CHECK_PROGRAM;

    // Reading either whole would take far longer than timeout allows; it ends with 124.
    const support::ProgramRun run = support::runProgram("timeout 20 " + program + " 2>&1");

    // The sparse file is flagged with its full size, and pagemap.ini has to be listed by name;
    // status 1 rather than 124 shows neither was read whole.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output,
                         "! the file is " + std::to_string(twentyGigabytes) + " bytes, over 64 KB"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "pagemap.ini\n")) << run.output;
}

// What an interrupted save leaves is named as such, apart from the other names it ignores,
// and is no finding: the plug-in never loads it.
TEST(PortalChecker, namesWhatAnInterruptedSaveLeft) {
    // The temp file's name is one an interrupted save leaves: it goes to leftovers, not to
    // ignored, and adds no finding, so the exit status stays 0.
    support::WorkingFolder folder;
    makeFolder({{"camp.ini", portalBytes(wholePortal())},
                {"~portals-save-4242-0.tmp", portalBytes(wholePortal())},
                {"notes.txt", "hello"}});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    EXPECT_EQ(report.leftovers, std::vector<std::string>{"~portals-save-4242-0.tmp"});
    EXPECT_EQ(report.ignored, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(checker::exitStatusOf(report), 0);
    const std::string text = checker::describeText(report);
    // In the text, the ignored names come first, then a blank line, then the leftovers line led by
    // checkerTexts::leftovers; the JSON keeps ignored before leftovers as well.
    EXPECT_TRUE(contains(text, "\nIgnored (no \".ini\" in the name): \"notes.txt\"\n\n" +
                                   std::string(checkerTexts::leftovers) +
                                   " \"~portals-save-4242-0.tmp\"\n"))
        << text;
    const std::string json = checker::describeJson(report);
    EXPECT_TRUE(contains(json, "\"ignored\": [\n    \"notes.txt\"\n  ],\n  \"leftovers\": [\n    "
                               "\"~portals-save-4242-0.tmp\"\n  ],"))
        << json;
}

// The folder as the zip ships it, and once a portal was deleted in the game: its notes and
// the deleted folder are named for what they are, not as mistakes, and are no finding.
TEST(PortalChecker, namesTheFoldersOwnEntriesForWhatTheyAre) {
    // about-portal-files.txt and the deleted sub-folder are named under "Also here, never loaded",
    // while notes.txt stays among the ignored; a folder with no .ini in its name is no notAFile
    // finding.
    support::WorkingFolder folder;
    makeFolder({{"about-portal-files.txt", "notes"}, {"notes.txt", "hello"}}, {"deleted"});

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    EXPECT_EQ(checker::exitStatusOf(report), 0);
    EXPECT_EQ(checker::describeText(report),
              "Portals folder: Portals\nNo portals will load.\n\n"
              "Ignored (no \".ini\" in the name): \"notes.txt\"\n\n"
              "Also here, never loaded: \"about-portal-files.txt\" (the folder's notes) "
              "\"deleted\" (portals deleted in the game)\n\nNo findings.\n");
}

} // namespace

namespace {

// The Portals.ini beside the folder counts as the plug-in's own: its problems are findings in
// the plug-in's words, and its count of companion portals decides who travels along.
TEST(PortalChecker, readsThePortalsIniBesideTheFolder) {
    // The settings path follows the folder path: Portals gives ./Portals.ini, and a trailing
    // separator is dropped, so game/Portals/ gives game/Portals.ini.
    struct Row {
        const char* label;
        std::string folder;
        std::string settingsPath;
    };
    const Row rows[] = {
        {"the folder by its name", "Portals", "./Portals.ini"},
        {"the folder in another", "game/Portals", "game/Portals.ini"},
        {"the folder with a separator after it", "game/Portals/", "game/Portals.ini"},
    };
    // The rows share one WorkingFolder, so each clears its folder first and removes its settings
    // file at the end, since the last two rows use the same paths.
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove_all(row.folder);
        std::filesystem::create_directories(row.folder);
        for (int i = 0; i < 3; ++i) {
            const std::string y = std::to_string(i * 100) + ".000000";
            support::writeFile(std::filesystem::path(row.folder) /
                                   ("p" + std::to_string(i) + ".ini"),
                               portalBytes(with(wholePortal(), "y", y)));
        }
        // companion portals = 2 gives companions to positions 0 and 1 only; the file's other lines
        // bring two settings findings, listed under Settings in line order, which make the exit
        // status 1.
        support::writeFile(row.settingsPath, "[keys]\r\ndelete = F25\r\n[teleport]\r\n"
                                             "companion portals = 2\r\n[sounds]\r\n");

        const checker::FolderReport report = checker::checkPortalFolder(row.folder);

        ASSERT_EQ(report.portals.size(), 3u);
        for (const checker::PortalView& portal : report.portals) {
            EXPECT_EQ(portal.companions, portal.position < 2) << portal.file;
        }
        EXPECT_EQ(checker::exitStatusOf(report), 1);
        const std::string text = checker::describeText(report);
        EXPECT_TRUE(
            contains(text, "only the player travels (by folder order: list position 2 or later)\n"))
            << text;
        EXPECT_TRUE(contains(text, "\nSettings: " + row.settingsPath + "\n       ! " +
                                       messages::settingsBadKey + "\n       ! " +
                                       messages::settingsUnknownSection + "\n\n2 findings.\n"))
            << text;
        // Settings findings have the JSON kind settings.
        EXPECT_TRUE(contains(checker::describeJson(report), "\"kind\": \"settings\""));
        std::filesystem::remove(row.settingsPath);
    }
}

// The checker lists the settings' problems as the log does: in the order of the file's lines,
// and with the names it left unchecked past the 32 KB of a list.
TEST(PortalChecker, listsSettingsProblemsInTheFilesLineOrder) {
    support::WorkingFolder folder;
    std::filesystem::create_directories("Portals");
    // The first three entries each bring one problem, expected in this order; then 6000 lines of
    // 12 bytes each, such as "k10000 = 1\r\n", 72000 bytes in all, run past the 32 KB after which
    // names are left unchecked.
    std::string ini = "[map]\r\nblips = maybe\r\n[keys]\r\njump = J\r\nmodifier = Windows\r\n";
    for (int i = 0; i < 6000; ++i) {
        ini += "k" + std::to_string(10000 + i) + " = 1\r\n";
    }
    support::writeFile("Portals.ini", ini);
    const std::string text = checker::describeText(checker::checkPortalFolder("Portals"));
    EXPECT_TRUE(contains(text, "\nSettings: ./Portals.ini\n       ! " +
                                   std::string(messages::settingsBadSwitch) + "\n       ! " +
                                   messages::settingsUnknownKey + "\n       ! " +
                                   messages::settingsBadModifier + "\n"))
        << text;
    // The unchecked-names note is printed indented without "! ", unlike a finding.
    EXPECT_TRUE(contains(text, "\n       " + std::string(messages::settingsKeysNotChecked) + "\n"))
        << text;
}

// What the checker says of a file's values and what the plug-in's log says of them are the
// same words: the checker's findings for each key are the log's lines for that file.
TEST(PortalChecker, valueFindingsAreTheLogsWords) {
    support::WorkingFolder folder;
    // broken.ini lacks z and has x = abc and x2 = 1e999, and empty.ini has no key at all, so the
    // checker finds four things.
    makeFolder({{"broken.ini",
                 portalBytes(with(with(without(wholePortal(), "z"), "x", "abc"), "x2", "1e999"))},
                {"empty.ini", ""}});
    // Running the plug-in once fills the log that the checker's findings are compared against.
    support::startPlugin();
    support::stopPlugin();
    const std::vector<std::string> log = support::logLines();

    const checker::FolderReport report = checker::checkPortalFolder("Portals");
    std::size_t compared = 0;
    for (const checker::PortalView& portal : report.portals) {
        for (const checker::Finding& finding : portal.findings) {
            SCOPED_TRACE(finding.message);
            // Each finding has to appear as a whole log line: the literal hh:mm:ss, the quoted
            // file name, then the message.
            const std::string line = "hh:mm:ss \"" + portal.file + "\": " + finding.message;
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end());
            ++compared;
        }
    }
    // broken.ini: z missing, x not a number, x2 not finite; empty.ini: no key at all.
    EXPECT_EQ(compared, 4u);
}

} // namespace

// ==== hubs ================================================================================

namespace {
// A portal from (x, 0, 0) to (x2, 0, 0) with these titles.
std::string lineBytes(const std::string& x, const std::string& x2, const std::string& title,
                      const std::string& title2) {
    // Only x changes on each end, so both ends of every portal lie on the x axis.
    return portalBytes(
        with(with(with(with(wholePortal(), "x", x), "x2", x2), "title", title), "title2", title2));
}

// Sorting the destinations lets rows compare hubs whatever the load order.
std::vector<std::string> sortedTexts(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}
} // namespace

TEST(PortalChecker, hubIsToldOfInLoadOrderAsInformationNotAFinding) {
    support::WorkingFolder folder;
    // Three portals with an end at (500, 0, 0), the fort's by its second end; one elsewhere.
    makeFolder({{"town.ini", lineBytes("500", "600", "Crossing", "Town")},
                {"mill.ini", lineBytes("500", "800", "Crossing", "Mill")},
                {"fort.ini", lineBytes("300", "500", "Fort", "Crossing")},
                {"lake.ini", lineBytes("-1000", "-2000", "Lake", "Farm")}});
    // Each portal with an end at the hub offers the title of its other end: Town, Mill, and Fort,
    // the last through its second end; lake.ini lies far away and adds nothing.
    const std::vector<std::pair<std::string, std::string>> offered = {
        {"town.ini", "Town"}, {"mill.ini", "Mill"}, {"fort.ini", "Fort"}};

    const checker::FolderReport report = checker::checkPortalFolder("Portals");

    // The load order is the folder listing's: the destinations follow it.
    std::vector<std::string> expected;
    // Expected destinations are gathered in report order, so the hub has to list them in load
    // order.
    for (const checker::PortalView& portal : report.portals) {
        for (const auto& [file, title] : offered) {
            if (portal.file == file) {
                expected.push_back(title);
            }
        }
    }
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(report.hubs.size(), 1u);
    EXPECT_EQ(report.hubs[0].destinations, expected);
    // Hub coordinates carry two decimals, unlike the six of portal ends in the text.
    const std::string message = "hub at (500.00, 0.00, 0.00): 3 destinations: " + expected[0] +
                                ", " + expected[1] + ", " + expected[2];
    EXPECT_EQ(report.hubs[0].message, message);
    // A hub is information only: zero findings and exit status 0.
    EXPECT_EQ(checker::findingCount(report), 0u);
    EXPECT_EQ(checker::exitStatusOf(report), 0);
    const std::string text = checker::describeText(report);
    EXPECT_TRUE(contains(text, "\n     " + message + "\n")) << text;
    EXPECT_TRUE(contains(text, "\nNo findings.\n")) << text;
    const std::string json = checker::describeJson(report);
    EXPECT_TRUE(contains(json, "  \"hubs\": [\n    {\"kind\": \"hub\", \"x\": 500, \"y\": 0, "
                               "\"z\": 0, \"destinations\": [\n"))
        << json;
    EXPECT_TRUE(contains(json, "\"message\": \"" + message + "\"}\n  ],\n")) << json;
    EXPECT_TRUE(contains(json, "\"findingCount\": 0,\n  \"exitStatus\": 0\n")) << json;
}

TEST(PortalChecker, hubsGroupEndsWithinThePromptsRadius) {
    struct Row {
        const char* label;
        std::vector<FixtureFile> files;
        std::vector<std::vector<std::string>> hubs; // destinations, sorted
    };
    // Ends 1.5 apart join and 1.6 apart do not, so the radius is inclusive; in the chain, the ends
    // at 0 and 2 lie 2 apart but join through the end at 1; a.ini with both ends in the group
    // offers its second end's title; a nan end makes b.ini offer nothing, and one portal's ends
    // alone make no hub.
    const Row rows[] = {
        {"ends 1.5 apart",
         {{"a.ini", lineBytes("0", "100", "A", "Ay")},
          {"b.ini", lineBytes("1.5", "-100", "B", "Bee")}},
         {{"Ay", "Bee"}}},
        {"ends 1.6 apart",
         {{"a.ini", lineBytes("0", "100", "A", "Ay")},
          {"b.ini", lineBytes("1.6", "-100", "B", "Bee")}},
         {}},
        {"a chain of ends 1.0 apart",
         {{"a.ini", lineBytes("0", "100", "A", "Ay")},
          {"b.ini", lineBytes("1", "-100", "B", "Bee")},
          {"c.ini", lineBytes("2", "200", "C", "Sea")}},
         {{"Ay", "Bee", "Sea"}}},
        {"both ends of one portal in the group: its second end",
         {{"a.ini", lineBytes("0", "1", "A", "Ay")},
          {"b.ini", lineBytes("0.5", "-100", "B", "Bee")}},
         {{"Ay", "Bee"}}},
        {"a portal with a non-finite end offers nothing",
         {{"a.ini", lineBytes("0", "100", "A", "Ay")},
          {"b.ini", lineBytes("0.5", "nan", "B", "Bee")}},
         {}},
        {"one portal alone", {{"a.ini", lineBytes("0", "1", "A", "Ay")}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        support::WorkingFolder folder;
        makeFolder(row.files);

        const checker::FolderReport report = checker::checkPortalFolder("Portals");

        // When no hub is expected, none of the destinations are compared; instead the hubs key and
        // the "Where portals meet" heading have to be absent, not empty.
        ASSERT_EQ(report.hubs.size(), row.hubs.size());
        for (std::size_t i = 0; i < row.hubs.size(); ++i) {
            EXPECT_EQ(sortedTexts(report.hubs[i].destinations), row.hubs[i]);
        }
        if (row.hubs.empty()) {
            EXPECT_FALSE(contains(checker::describeJson(report), "\"hubs\""));
            EXPECT_FALSE(contains(checker::describeText(report), "Where portals meet"));
        }
    }
}

// ==== favourites ============================================================================

// A favourite, in any of its words, is told with its portal; a portal without one is not.
TEST(PortalChecker, listsFavourites) {
    // favourite = yes marks camp.ini and favourite = 0 does not; the favourite line has to appear
    // exactly once, which find and rfind agreeing shows.
    support::WorkingFolder folder;
    Keys favourite = wholePortal();
    favourite.emplace_back("favourite", "yes");
    Keys notFavourite = wholePortal();
    notFavourite.emplace_back("favourite", "0");
    makeFolder({{"camp.ini", portalBytes(favourite)}, {"mill.ini", portalBytes(notFavourite)}});
    const checker::FolderReport report = checker::checkPortalFolder("Portals");
    ASSERT_EQ(report.portals.size(), 2u);
    for (const checker::PortalView& portal : report.portals) {
        EXPECT_EQ(portal.favourite, portal.file == "camp.ini") << portal.file;
    }
    const std::string text = checker::describeText(report);
    const std::string line = "       a favourite: at the top of the portal list\n";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line), text.rfind(line)) << "once";
}
