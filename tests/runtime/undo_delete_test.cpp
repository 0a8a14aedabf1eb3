// Undoing a delete from the game on left CTRL + Z, as the player sees it: the files moved
// back from Portals/deleted (newest first, under their own names), a name taken meanwhile,
// nothing to restore, a file gone from deleted, and a game session started afresh.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace scenario;

namespace {

struct Portal {
    const char* file;
    emu::Vec3 first;
    std::string bytes;
};

std::string bytesAt(float x, const char* title) {
    const std::string number = support::sixDecimals(x);
    return "[portal]\r\nx=" + number + "\r\ny=20.000000\r\nz=5.000000\r\nx2=" + number +
           "\r\ny2=120.000000\r\nz2=5.000000\r\ntitle=" + title + "\r\ntitle2=Far\r\n";
}

const Portal camp{"camp.ini", {1000.0f, 20.0f, 5.0f}, bytesAt(1000.0f, "Camp")};
const Portal fort{"fort.ini", {2000.0f, 20.0f, 5.0f}, bytesAt(2000.0f, "Fort")};
const Portal mill{"mill.ini", {3000.0f, 20.0f, 5.0f}, bytesAt(3000.0f, "Mill")};
constexpr emu::Vec3 farAway{-500.0f, -500.0f, 0.0f};

void startOnPortals(const std::vector<Portal>& portals,
                    const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    std::filesystem::remove_all("Portals");
    for (const Portal& portal : portals) {
        support::writeFile(std::string("Portals/") + portal.file, portal.bytes);
    }
    for (const auto& [path, bytes] : extra) {
        support::writeFile(path, bytes);
    }
    startClean();
}

// Both presses of a delete at the portal's first end.
void deleteAt(const Portal& portal) {
    standAt(portal.first);
    chord(vk::del);
    chord(vk::del);
}

void undo() {
    standAt(farAway);
    chord(vk::z);
}

std::string restoredText(const std::string& file) {
    return messages::with(messages::restored, file);
}

// The undo chord in a frame of its own, after which camp.ini is back as it was deleted.
void undoBringsCampBack() {
    emu::clearRecords();
    undo();
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{restoredText("camp.ini")});
    EXPECT_EQ(support::readFile("Portals/camp.ini"), camp.bytes);
}

std::string inPortals(const std::string& file) {
    return "Portals/" + file;
}

} // namespace

TEST(UndoDelete, restoresTheSameBytesAndLoadsThePortal) {
    support::WorkingFolder folder;
    startOnPortals({camp});
    deleteAt(camp);
    ASSERT_EQ(portalCount(pluginState().portals), 0u);
    emu::clearRecords();

    undo();
    emu::runFrame();

    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{restoredText("camp.ini")});
    EXPECT_EQ(support::readFile("Portals/camp.ini"), camp.bytes);
    EXPECT_FALSE(std::filesystem::exists("Portals/deleted/camp.ini"));
    ASSERT_EQ(portalCount(pluginState().portals), 1u);
    // Loaded again at once: the prompt shows at its end.
    standAt(camp.first);
    emu::runFrame();
    EXPECT_TRUE(promptShows());
    const std::vector<std::string> log = support::logLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "hh:mm:ss Restored " + paths::portalsFolder() +
                            "camp.ini (moved back from " + paths::portalsFolder() + "deleted" +
                            paths::separator + "camp.ini)"),
              log.end());
    support::stopPlugin();
}

// Three deletes come back newest first; one stored under a numbered name in deleted (an older
// fort.ini was there) comes back under its own, and the older file stays.
TEST(UndoDelete, threeDeletesComeBackInReverseOrder) {
    support::WorkingFolder folder;
    startOnPortals({camp, fort, mill}, {{"Portals/deleted/fort.ini", "older"}});
    deleteAt(camp);
    deleteAt(fort);
    deleteAt(mill);
    ASSERT_TRUE(std::filesystem::exists("Portals/deleted/fort (2).ini"));
    emu::clearRecords();

    struct Step {
        std::string message;
        std::vector<const Portal*> back; // in Portals after this undo
        std::size_t portals;
    };
    const Step steps[] = {
        {restoredText("mill.ini"), {&mill}, 1},
        {restoredText("fort.ini"), {&mill, &fort}, 2},
        {restoredText("camp.ini"), {&mill, &fort, &camp}, 3},
        {messages::nothingToRestore, {&mill, &fort, &camp}, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        emu::clearRecords();
        undo();
        emu::runFrame();
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{step.message});
        for (const Portal* portal : step.back) {
            EXPECT_EQ(support::readFile(inPortals(portal->file)), portal->bytes);
        }
        EXPECT_EQ(portalCount(pluginState().portals), step.portals);
    }
    EXPECT_EQ(support::readFile("Portals/deleted/fort.ini"), "older");
    EXPECT_FALSE(std::filesystem::exists("Portals/deleted/fort (2).ini"));
}

// A portal file of the name is in Portals again: nothing moves, the file stays in deleted,
// and once the name is free the next press brings it back.
TEST(UndoDelete, aNameTakenMeanwhileMovesNothing) {
    const std::string taken = messages::notRestoredBecause("camp.ini", messages::nameTaken);
    const struct {
        const char* name;
        const char* newFile;
    } rows[] = {{"the same name", "Portals/camp.ini"},
                {"in another letter case", "Portals/CAMP.INI"}};
    support::WorkingFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOnPortals({camp});
        deleteAt(camp);
        support::writeFile(row.newFile, fort.bytes);
        emu::clearRecords();

        undo();
        emu::runFrame();
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{taken});
        EXPECT_EQ(support::readFile(row.newFile), fort.bytes);
        EXPECT_EQ(support::readFile("Portals/deleted/camp.ini"), camp.bytes);

        std::filesystem::remove(row.newFile);
        undoBringsCampBack();
        support::stopPlugin();
    }
}

TEST(UndoDelete, nothingToRestore) {
    const struct {
        const char* name;
        std::function<void()> before;
    } rows[] = {
        {"nothing deleted", [] {}},
        {"a delete only asked for",
         [] {
             standAt(camp.first);
             chord(vk::del);
             emu::clearRecords();
         }},
    };
    support::WorkingFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOnPortals({camp});
        row.before();
        undo();
        emu::runFrame();
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::nothingToRestore});
        EXPECT_EQ(support::readFile("Portals/camp.ini"), camp.bytes);
        support::stopPlugin();
    }
}

// A game session started afresh (the plug-in's state made new) remembers no delete: the file
// stays in deleted for the player to bring back by hand.
TEST(UndoDelete, aNewGameSessionHasNothingToRestore) {
    support::WorkingFolder folder;
    startOnPortals({camp});
    deleteAt(camp);
    support::stopPlugin();

    startClean();
    undo();
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::nothingToRestore});
    EXPECT_EQ(support::readFile("Portals/deleted/camp.ini"), camp.bytes);
    EXPECT_FALSE(std::filesystem::exists("Portals/camp.ini"));
    support::stopPlugin();
}

// A file taken out of deleted by hand: that press says so and drops it; the next press tries
// the delete before it.
TEST(UndoDelete, aFileGoneFromDeletedIsSkippedWithItsOwnMessage) {
    support::WorkingFolder folder;
    startOnPortals({camp, fort});
    deleteAt(camp);
    deleteAt(fort);
    std::filesystem::remove("Portals/deleted/fort.ini");
    emu::clearRecords();

    undo();
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::notRestoredBecause(
                                         "fort.ini", messages::goneFromDeleted)});
    undoBringsCampBack();
    support::stopPlugin();
}

// Deleted files never leave the game folder: a link at Portals/deleted (to a folder elsewhere,
// to nothing) or a file there refuses the delete, and the portal file stays where it was; an
// undo reads nothing through such a deleted, and keeps the delete for a later press.
TEST(UndoDelete, deletedThatIsNotARealFolderRefusesBothWays) {
    struct Row {
        const char* name;
        std::function<void()> plant;
    };
    const Row rows[] = {
        {"a link to a folder elsewhere",
         [] {
             std::filesystem::create_directories("Elsewhere");
             std::filesystem::create_directory_symlink(std::filesystem::absolute("Elsewhere"),
                                                       "Portals/deleted");
         }},
        {"a dangling link",
         [] {
             std::filesystem::create_directory_symlink("/nonexistent/folder", "Portals/deleted");
         }},
        {"a file", [] { support::writeFile("Portals/deleted", "not a folder"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::WorkingFolder folder;
        startOnPortals({camp});
        row.plant();
        emu::clearRecords();

        deleteAt(camp);

        EXPECT_EQ(emu::objectiveTexts(),
                  (std::vector<std::string>{messages::with(messages::confirmDelete, "Camp - Far"),
                                            std::string(messages::notDeletedNamed) + "camp.ini" +
                                                messages::deletedNotAFolder}));
        EXPECT_EQ(support::readFile("Portals/camp.ini"), camp.bytes);
        EXPECT_FALSE(std::filesystem::exists("Elsewhere/camp.ini"));
        EXPECT_EQ(portalCount(pluginState().portals), 1u);
        support::stopPlugin();
    }

    // A delete made, then its folder swapped for a link to a folder holding a file of its name.
    support::WorkingFolder folder;
    startOnPortals({camp});
    deleteAt(camp);
    std::filesystem::rename("Portals/deleted", "Kept");
    std::filesystem::create_directories("Elsewhere");
    support::writeFile("Elsewhere/camp.ini", fort.bytes);
    std::filesystem::create_directory_symlink(std::filesystem::absolute("Elsewhere"),
                                              "Portals/deleted");
    emu::clearRecords();
    undo();
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::notRestoredBecause(
                                         "camp.ini", messages::deletedNotAFolder)});
    EXPECT_FALSE(std::filesystem::exists("Portals/camp.ini"));
    EXPECT_EQ(support::readFile("Elsewhere/camp.ini"), fort.bytes);
    // Put right, the same delete comes back.
    std::filesystem::remove("Portals/deleted");
    std::filesystem::rename("Kept", "Portals/deleted");
    undoBringsCampBack();
    support::stopPlugin();
}
