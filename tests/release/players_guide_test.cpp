// The players' guide (release/README-players.txt.in) against what the player meets: every
// message the plug-in shows and the checker's findings about titles and leftover files,
// each quoted as the player reads it on Windows (a path with backslashes), the prompt's key,
// and the troubleshooting section.

#include "support/game_facts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// The guide with each message joined again: a quote too long for 100 columns goes on in the
// next line, indented by one space.
std::string guide() {
    const std::string text = support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) /
                                               "release" / "README-players.txt.in");
    return std::regex_replace(text, std::regex("\n (?=[^ ])"), " ");
}

// A finding with its number written as the guide writes it: N.
std::string titleLongAsWritten() {
    std::string text = checkerTexts::titleLong("title", 0);
    text.replace(text.find(" 0 "), 3, " N ");
    return text;
}

} // namespace

TEST(PlayersGuide, quotesEveryMessageThePlayerCanSee) {
    const std::string text = guide();
    const std::vector<std::string> quoted = {
        messages::instructionFirst,
        messages::instructionSecond,
        messages::instructionFirstPad,
        messages::instructionSecondPad,
        messages::firstTitle,
        messages::firstSaved,
        messages::secondTitle,
        messages::secondSaved,
        messages::fileName,
        messages::fileExists("NAME.ini"),
        paths::asOnWindows(messages::withPath(messages::saved, "NAME.ini")),
        paths::asOnWindows(messages::withPath(messages::notSaved, "NAME.ini")),
        messages::cancelledInput,
        messages::invalidInput,
        messages::creationCancelled,
        messages::portalsMissing,
        messages::with(messages::confirmDelete, "TITLE - TITLE2"),
        messages::with(messages::confirmDeletePad, "TITLE - TITLE2"),
        paths::asOnWindows(messages::deleted),
        paths::asOnWindows(messages::withPath(messages::notDeleted, "NAME.ini")),
        messages::with(messages::renamed, "NEW"),
        messages::renameCancelled,
        messages::titleUnchanged,
        paths::asOnWindows(messages::withPath(messages::notRenamed, "NAME.ini")),
        messages::notAtEnd,
        messages::moving("TITLE"),
        std::string(messages::movingBefore) + "TITLE" + messages::movingAfterPad,
        messages::moved,
        messages::moveCancelled,
        paths::asOnWindows(messages::withPath(messages::notMoved, "NAME.ini")),
        messages::with(messages::restored, "NAME.ini"),
        messages::nothingToRestore,
        messages::notRestoredBecause("NAME.ini", messages::nameTaken),
        paths::asOnWindows(messages::notRestoredBecause("NAME.ini", messages::goneFromDeleted)),
        messages::with(messages::notRestored, "NAME.ini"),
        messages::noPortals,
        messages::noPortalsPad,
        messages::with(messages::loaded, "N"),
        titleLongAsWritten(),
        checkerTexts::leftovers,
        // Deleted files kept inside the game folder, and the last run's log never lost
        paths::asOnWindows(std::string(messages::notDeletedNamed) + "NAME.ini" +
                           messages::deletedNotAFolder),
        paths::asOnWindows(messages::notRestoredBecause("NAME.ini", messages::deletedNotAFolder)),
        messages::logKeptFromLastRun,
        std::string(messages::restBefore) + "12 s",
        messages::refusedWanted,
        messages::refusedCombat,
        messages::refusedMission,
        std::string(messages::notEnoughMoneyBefore) + "2.50" + messages::notEnoughMoneyAfter,
        std::string(messages::paid) + "2.50",
    };
    for (const std::string& message : quoted) {
        SCOPED_TRACE(message);
        EXPECT_NE(text.find("\"" + message + "\"\n"), std::string::npos);
    }
}

TEST(PlayersGuide, saysWhatThePlayerMustKnowToGetGoing) {
    const std::string text = guide();
    // The prompt is on the game's INPUT_ENTER control, whose default key is E; the keyboard
    // takes the keys only once it is open.
    for (const char* part :
         {"press the key the prompt shows (E by default",
          "Wait for the game's keyboard to open before you type", "(W, A, S and D walk)"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(text.find(part), std::string::npos);
    }
    const std::size_t troubleshooting = text.find("\nTROUBLESHOOTING\n");
    ASSERT_NE(troubleshooting, std::string::npos);
    const std::string section = text.substr(troubleshooting);
    for (const char* part :
         {"\"Portals loaded: N\"", "CTRL + F5", "Script Hook RDR2 must match your game's version",
          "~portals-save-", "\"Could not\""}) {
        SCOPED_TRACE(part);
        EXPECT_NE(section.find(part), std::string::npos);
    }
}

// The portal list's keys, footers and messages, as the player reads them.
TEST(PlayersGuide, quotesThePortalList) {
    const std::string text = guide();
    const std::vector<std::string> quoted = {
        messages::listFooterKeys,
        messages::listFooterPad,
        messages::with(messages::routeTo, "TITLE"),
        messages::routeCleared,
        messages::with("TITLE - TITLE2", messages::noEndToGoTo),
        messages::with("TITLE - TITLE2", messages::isFavourite),
        messages::with("TITLE - TITLE2", messages::noLongerFavourite),
        paths::asOnWindows(messages::withPath(messages::notFavourite, "NAME.ini")),
        "CTRL + K",
        "RB + A",
    };
    for (const std::string& message : quoted) {
        EXPECT_NE(text.find(message), std::string::npos) << message;
    }
}
