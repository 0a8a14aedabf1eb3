// Portal file changes made from the game: the free name a moved file gets in
// Portals/deleted, and titles written to one key through the INI service and read back by
// it exactly.

#include "platform/ini_service.h"
#include "portals/portal_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PortalFiles, freeNamesNumberBeforeTheLastDot) {
    struct Row {
        const char* name;
        std::set<std::string> taken;
        const char* expected;
    };
    const Row rows[] = {
        {"camp.ini", {}, "camp.ini"},
        {"camp.ini", {"camp.ini"}, "camp (2).ini"},
        {"camp.ini", {"camp.ini", "camp (2).ini"}, "camp (3).ini"},
        {"a.ini.bak", {"a.ini.bak"}, "a.ini (2).bak"},
        {".ini", {".ini"}, " (2).ini"},
        {"noext", {"noext"}, "noext (2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(freeFileName(row.name,
                               [&](const std::string& name) { return row.taken.count(name) > 0; }),
                  row.expected);
    }
    EXPECT_EQ(freeFileName("camp.ini", [](const std::string&) { return true; }), "");
}

TEST(PortalFiles, titlesReadBackExactlyThroughTheIniService) {
    const std::string titles[] = {
        std::string(64, 'q'),
        "\"Quoted\"",
        "'single'",
        "\"",
        "''",
        "say \"hi\"",
        "a;b",
        ";c",
        "k=v",
        "=",
        " lead",
        "trail ",
        "\ttab\t",
        "Caf\xe9",
        "\xc3\xa9t\xc3\xa9",
        "\xa0nbsp\xa0",
    };
    support::WorkingFolder folder;
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        support::writeFile("Portals/camp.ini", "[portal]\r\ntitle=Camp\r\ntitle2=Town\r\n");
        ASSERT_TRUE(writePortalTitle("camp.ini", true, title));
        char read[255] = {};
        GetPrivateProfileStringA("portal", "title2", "", read, 255, "./Portals/camp.ini");
        EXPECT_EQ(std::string(read), title);
        GetPrivateProfileStringA("portal", "title", "", read, 255, "./Portals/camp.ini");
        EXPECT_EQ(std::string(read), "Camp");
    }
    // A missing file is not made anew; a record without a file name touches nothing.
    EXPECT_FALSE(writePortalTitle("gone.ini", false, "Never"));
    EXPECT_FALSE(std::filesystem::exists("Portals/gone.ini"));
    EXPECT_FALSE(writePortalTitle("", false, "Never"));
    EXPECT_FALSE(movePortalFileToDeleted(""));
    EXPECT_TRUE(std::filesystem::is_directory("Portals"));
    EXPECT_FALSE(std::filesystem::exists("Portals/deleted"));
}
