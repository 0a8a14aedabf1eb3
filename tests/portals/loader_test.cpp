// The loader: which folder entries become records, in which order, what a reload keeps,
// and the one message it ever shows, as the game sees it through the objective natives.

#include "portals/file_format.h"
#include "portals/loader.h"
#include "settings/settings.h"
#include "support/expected_record.h"
#include "support/game_facts.h"
#include "support/native_log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// A portal file whose first title is its own name and whose first x is `x`.
void writePortal(const std::string& name, int x = 1) {
    // The numbers 2 to 6 are written as plain integers, not six decimals, and the reader accepts
    // them. The second title is "second of " followed by the name.
    support::writeFile("Portals/" + name,
                       support::portalFileBytes(std::to_string(x), "2", "3", "4", "5", "6", name,
                                                "second of " + name));
}

// The folder's entry names in the order Windows lists them on NTFS.
std::vector<std::string> listingOrder(const char* folder) {
    // Includes "." and "..". A folder that cannot be opened gives an empty list.
    std::vector<std::string> names;
    DIR* directory = opendir(folder);
    if (directory == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        names.emplace_back(entry->d_name);
    }
    closedir(directory);
    return support::inNtfsOrder(names);
}

// The listed names that are among `accepted`, in listing order.
std::vector<std::string> listedAmong(const std::set<std::string>& accepted) {
    // Keeps only the accepted names, in the listing order, which is the order the loaded records
    // must have.
    std::vector<std::string> names;
    for (const std::string& name : listingOrder("Portals")) {
        if (accepted.count(name) != 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Because writePortal titles each file with its own name, this lists the files in the order their
// records were loaded.
std::vector<std::string> firstTitles() {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < portalCount(pluginState().portals); ++i) {
        titles.emplace_back(portalAt(pluginState().portals, i).first.title);
    }
    return titles;
}

} // namespace

TEST(ContainsIgnoreCase, findsTheNeedleAnywhereIgnoringTheCaseOfLetters) {
    struct Row {
        std::string needle;
        std::string haystack;
        bool found;
    };
    // A match anywhere counts, so "a.ini.bak", "notes.ini.txt" and "x.initial" all match. An empty
    // needle never matches, not even in an empty haystack.
    const Row rows[] = {
        {".ini", "a.ini", true},
        {".ini", "A.INI", true},
        {".ini", "Camp.Ini", true},
        {".ini", "a.ini.bak", true},
        {".ini", "notes.ini.txt", true},
        {".ini", "x.initial", true},
        {".ini", ".ini", true},
        {".INI", "camp.ini", true},
        {".ini", "a.in", false},
        {".ini", "aini", false},
        {".ini", "a_ini", false},
        {".ini", ".", false},
        {".ini", "..", false},
        {".ini", "", false},
        {"", "a.ini", false},
        {"", "", false},
        {"camp.ini", "camp", false},
        {"\xC9", "\xE9", false}, // only A to Z fold; bytes from 128 stay as they are
        {"\xC9", "caf\xC9", true},
        {"[", "{", false}, // 0x5B and 0x7B differ by the letter-case bit but are not letters
        {"@", "`", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.needle + "' in '" + row.haystack + "'");
        EXPECT_EQ(containsIgnoreCase(row.needle, row.haystack), row.found);
    }
}

TEST(LoadPortals, unlistableFolderIsReportedOnceThroughTheObjectiveNatives) {
    struct Row {
        const char* name;
        bool portalsIsFile;
    };
    // The folder cannot be listed either when it is absent or when Portals is a regular file.
    const Row rows[] = {{"folder missing", false}, {"Portals is a file", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        pluginState().settings.mapBlips =
            false; // the loader's own calls; blips have tests of their own
        support::WorkingFolder folder;
        // A first successful load leaves one record, so the failing refresh can be seen to empty
        // the list.
        writePortal("earlier.ini");
        refreshPortals(pluginState(), RefreshCause::afterEdit);
        ASSERT_EQ(portalCount(pluginState().portals), 1u);
        std::filesystem::remove_all("Portals");
        if (row.portalsIsFile) {
            support::writeFile("Portals", "[portal]\r\nx=1\r\n");
        }
        // Clears what the first refresh logged, so the checks below see only the failing refresh.
        emu::clearRecords();

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        EXPECT_EQ(portalCount(pluginState().portals), 0u); // the earlier records are gone too
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::portalsMissing});
        // The expected calls in order: a string made from the message, that string set as the
        // objective text by the result of call 0, then a show and a clear.
        support::expectCallLog({
            {hashes::createVarString,
             {gameValues::literalStringKind, support::textSlot(gameValues::literalString),
              support::textSlot(messages::portalsMissing)}},
            {hashes::setObjectiveText, {support::resultOfCall(0)}},
            {hashes::showObjectiveText, {}},
            {hashes::clearObjectiveText, {}},
        });
    }
}

// Over five frames each message is shown once, not once per frame.
TEST(LoadPortals, missingFolderAtStartUpIsReportedOnlyOnce) {
    support::WorkingFolder folder;
    support::startPlugin();
    emu::runFrames(5);

    // Then how to make a portal, once too.
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::portalsMissing, messages::noPortals}));
    // Two messages, two sets of the objective text in all.
    EXPECT_EQ(emu::callsOf(hashes::setObjectiveText).size(), 2u);
    EXPECT_EQ(portalCount(pluginState().portals), 0u);
    EXPECT_TRUE(emu::host().prompt.registered); // start-up goes on
    EXPECT_TRUE(emu::host().fault.empty());
    // Stops the plugin started above.
    support::stopPlugin();
}

// A folder that exists but holds no portal names is not reported, unlike one that cannot be
// listed.
TEST(LoadPortals, folderWithoutPortalNamesGivesNoRecordsAndNoMessage) {
    struct Row {
        const char* name;
        std::vector<std::string> files;
    };
    const Row rows[] = {
        {"empty folder", {}},
        {"other names only", {"a.in", "aini", "readme.txt", "portal", "ini"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        pluginState().settings.mapBlips =
            false; // the loader's own calls; blips have tests of their own
        support::WorkingFolder folder;
        std::filesystem::create_directory("Portals");
        for (const std::string& name : row.files) {
            writePortal(name);
        }
        // earlier.ini is loaded and then removed, so the second refresh starts from one record and
        // must drop it.
        writePortal("earlier.ini");
        refreshPortals(pluginState(), RefreshCause::afterEdit);
        std::filesystem::remove("Portals/earlier.ini");
        emu::clearRecords();

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        EXPECT_EQ(portalCount(pluginState().portals), 0u);
        // Not even the message calls are made.
        EXPECT_TRUE(emu::host().calls.empty());
        EXPECT_TRUE(emu::objectiveTexts().empty());
    }
}

TEST(LoadPortals, everyNameHoldingDotIniIsReadInListingOrder) {
    support::freshHost();
    pluginState().settings.mapBlips =
        false; // the loader's own calls; blips have tests of their own
    support::WorkingFolder folder;
    // ".ini" alone and "x.initial" count as portal names too, since the test is containment of
    // ".ini" in any letter case.
    const std::set<std::string> accepted = {"b.ini",         "C.INI",     "Camp.Ini", "d.ini.bak",
                                            "notes.ini.txt", "x.initial", ".ini"};
    for (const std::string& name : accepted) {
        writePortal(name);
    }
    // None of these holds ".ini", so none may give a record.
    for (const char* name : {"a.in", "aini", "readme.txt"}) {
        writePortal(name);
    }

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    EXPECT_EQ(firstTitles(), listedAmong(accepted));
    EXPECT_TRUE(emu::host().calls.empty());
}

TEST(LoadPortals, recordsFollowTheFoldersListingOrder) {
    support::freshHost();
    support::WorkingFolder folder;
    std::set<std::string> names;
    // x is each file's index, so every record's numbers can be tied to its file.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "p" + std::to_string(i) + ".ini";
        writePortal(name, i);
        names.insert(name);
    }

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    const std::vector<std::string> expected = listedAmong(names);
    ASSERT_EQ(firstTitles(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        // "p17.ini" gives x 17. The other fields are those writePortal always writes.
        support::expectRecord(portalAt(pluginState().portals, i),
                              {std::stof(expected[i].substr(1)), 2.0f, 3.0f, 4.0f, 5.0f, 6.0f,
                               expected[i], "second of " + expected[i]});
    }
}

TEST(LoadPortals, eachFileIsReadByItsNameAsListed) {
    support::freshHost();
    support::WorkingFolder folder;
    writePortal("CAMP.INI");
    std::vector<std::string> paths;

    // The callback is called with each folder entry the loader sees.
    loadPortalsFrom(pluginState().portals, pluginPortalsFolder(),
                    [&](const FolderEntry& entry) { paths.emplace_back(entry.path); });

    std::vector<std::string> loadedPaths;
    // Entries with an empty path are dropped, so only the non-empty paths must match.
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(loadedPaths),
                 [](const std::string& path) { return !path.empty(); });
    // The name is used as listed, upper case kept, behind the "./Portals/" prefix.
    EXPECT_EQ(loadedPaths, std::vector<std::string>{"./Portals/CAMP.INI"});
    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    EXPECT_STREQ(portalAt(pluginState().portals, 0).first.title, "CAMP.INI");
}

// The folder is not descended into: its inner file's x=9 never appears, and the folder gives a
// record of defaults.
TEST(LoadPortals, subFolderNamedLikeAPortalGivesARecordOfDefaults) {
    support::freshHost();
    pluginState().settings.mapBlips =
        false; // the loader's own calls; blips have tests of their own
    support::WorkingFolder folder;
    // create_directories makes Portals and its sub-folder in one call.
    std::filesystem::create_directories("Portals/old.ini");
    support::writeFile("Portals/old.ini/inner.ini", "[portal]\r\nx=9\r\n");

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    support::expectRecord(portalAt(pluginState().portals, 0), {}); // all zero, titles " "
    EXPECT_TRUE(emu::host().calls.empty());
}

TEST(LoadPortals, reloadRebuildsTheListFromTheFolderAlone) {
    support::freshHost();
    support::WorkingFolder folder;
    writePortal("a.ini", 1);
    writePortal("b.ini", 2);
    refreshPortals(pluginState(), RefreshCause::afterEdit);
    ASSERT_EQ(portalCount(pluginState().portals), 2u);

    std::filesystem::remove("Portals/a.ini");
    writePortal("b.ini", 9); // same size as before: only the contents tell
    writePortal("c.ini", 3);
    refreshPortals(pluginState(), RefreshCause::afterEdit);

    // a.ini's record is gone and c.ini's is added, all in listing order.
    EXPECT_EQ(firstTitles(), listedAmong({"b.ini", "c.ini"}));
    for (std::size_t i = 0; i < portalCount(pluginState().portals); ++i) {
        const PortalRecord& record = portalAt(pluginState().portals, i);
        SCOPED_TRACE(record.first.title);
        // b.ini's record must show its new x of 9, and c.ini's its x of 3.
        EXPECT_EQ(record.first.position.x, record.first.title[0] == 'b' ? 9.0f : 3.0f);
    }
    // Two records with two titles each.
    EXPECT_EQ(pluginState().portals.titleBuffers.size(),
              4u); // the dropped records' titles are freed
}

TEST(LoadPortals, reloadOfAnUnchangedFolderGivesTheSameRecords) {
    support::freshHost();
    support::WorkingFolder folder;
    writePortal("a.ini", 1);
    writePortal("b.ini", 2);
    refreshPortals(pluginState(), RefreshCause::afterEdit);
    const std::vector<std::string> firstLoad = firstTitles();

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    EXPECT_EQ(firstTitles(), firstLoad);
    EXPECT_EQ(portalCount(pluginState().portals), 2u);
    // Still four after a second load of two records, so the old titles are not kept beside the new
    // ones.
    EXPECT_EQ(pluginState().portals.titleBuffers.size(), 4u);
}

TEST(LoadPortals, identicalFilesGiveTwoRecords) {
    support::freshHost();
    support::WorkingFolder folder;
    const std::string bytes =
        support::portalFileBytes("10.500000", "-20.250000", "2.000000", "100.000000", "200.000000",
                                 "50.000000", "Camp", "Town");
    support::writeFile("Portals/one.ini", bytes);
    support::writeFile("Portals/two.ini", bytes);

    refreshPortals(pluginState(), RefreshCause::afterEdit);

    ASSERT_EQ(portalCount(pluginState().portals), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        support::expectRecord(portalAt(pluginState().portals, i),
                              {10.5f, -20.25f, 2.0f, 100.0f, 200.0f, 50.0f, "Camp", "Town"});
    }
    // Identical files still get title storage at different addresses, one per record.
    EXPECT_NE(portalAt(pluginState().portals, 0).first.title,
              portalAt(pluginState().portals, 1).first.title);
}

TEST(LoadPortals, filesLoadInTheOrderWindowsListsThemOnNtfs) {
    // Upper-cased, then byte by byte: '_' and '[' fall between the letters' two cases, and
    // digits compare one by one, not as numbers.
    struct Row {
        const char* name;
        std::vector<std::string> written; // in this order
        std::vector<std::string> loaded;
    };
    // Upper-cased, "A.INI2" comes before "A_.INI" because '.' is below '_', and "Z.INI" comes
    // before "[Y].INI" because 'Z' is below '['. "p10" comes before "p9" because '1' is below '9'.
    const Row rows[] = {
        {"eight portals written out of order",
         {"p5.ini", "p1.ini", "p7.ini", "p2.ini", "p8.ini", "p3.ini", "p6.ini", "p4.ini"},
         {"p1.ini", "p2.ini", "p3.ini", "p4.ini", "p5.ini", "p6.ini", "p7.ini", "p8.ini"}},
        {"letter case does not count",
         {"b.ini", "C.INI", "a.ini", "Ab.ini"},
         {"a.ini", "Ab.ini", "b.ini", "C.INI"}},
        {"signs between the letters' cases",
         {"_x.ini", "a_.ini", "[y].ini", "z.ini", "A.ini2"},
         {"A.ini2", "a_.ini", "z.ini", "[y].ini", "_x.ini"}},
        {"digits one by one", {"p9.ini", "p10.ini", "p1.ini"}, {"p1.ini", "p10.ini", "p9.ini"}},
        {"bytes from 128 after every letter",
         {"\xE9t\xE9.ini", "Z.ini"},
         {"Z.ini", "\xE9t\xE9.ini"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::freshHost();
        support::WorkingFolder folder;
        // Names are written in the row's own order, which differs from the expected one, so the
        // loaded order cannot come from the creation order.
        for (const std::string& name : row.written) {
            writePortal(name);
        }

        refreshPortals(pluginState(), RefreshCause::afterEdit);

        EXPECT_EQ(firstTitles(), row.loaded);
    }
}
