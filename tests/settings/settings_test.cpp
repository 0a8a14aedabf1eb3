// Portals.ini as a player writes it, read at start: the keys that then start and cancel the
// wizard (and the instruction naming them), the message shown after the load's, and the
// lines Portals.log holds about the settings.

#include "runtime/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace scenario;

namespace {

// The log's lines about the settings: those between the game folder and the load.
std::vector<std::string> settingsLogLines() {
    const std::vector<std::string> lines = support::logLines();
    std::vector<std::string> settingsLines;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.rfind("hh:mm:ss Game folder: ", 0) == 0) {
            inside = true;
        } else if (line.rfind("hh:mm:ss Loaded ", 0) == 0) {
            inside = false;
        } else if (inside) {
            settingsLines.push_back(line.substr(9));
        }
    }
    return settingsLines;
}

struct Keys {
    int modifier = vk::leftControl;
    int create = vk::t;
    int cancel = vk::y;
};

struct Row {
    const char* label;
    std::optional<std::string> ini; // none: no Portals.ini
    bool iniIsFolder = false;
    std::optional<std::string> shown; // the one message of the first frame, none for none
    std::vector<std::string> log;
    Keys keys;
    const char* instruction = messages::instructionFirst;
    int companionPortals = 7;
};

const std::string readLine = "Settings: " + paths::settingsFile() + " read";

// The problem shown, with how many more the log holds.
std::string moreThan(const char* shown, int more) {
    return std::string(shown) + messages::settingsMoreBefore + std::to_string(more) +
           messages::settingsMoreAfter;
}

std::string shippedSettingsText() {
    return support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / "release/Portals.ini");
}

void startOn(const Row& row) {
    std::filesystem::remove_all("Portals.ini");
    std::filesystem::remove_all("Portals");
    support::writePortalFile("camp.ini",
                             support::PortalFields{{100.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}});
    if (row.iniIsFolder) {
        std::filesystem::create_directories("Portals.ini");
    } else if (row.ini) {
        support::writeFile("Portals.ini", *row.ini);
    }
    support::startPlugin();
}

void expectWizardKeys(const Row& row) {
    emu::clearRecords();
    emu::pressKey(row.keys.modifier);
    emu::pressKey(row.keys.create);
    emu::runFrame();
    emu::releaseKey(row.keys.create);
    emu::releaseKey(row.keys.modifier);
    emu::runFrame();
    EXPECT_EQ(textsNow(), std::vector<std::string>{row.instruction});
    emu::pressKey(row.keys.modifier);
    emu::pressKey(row.keys.cancel);
    emu::runFrame();
    emu::releaseKey(row.keys.cancel);
    emu::releaseKey(row.keys.modifier);
    EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{messages::creationCancelled});
    emu::runFrame();
    EXPECT_TRUE(textsNow().empty()) << "the wizard still waits";
}

TEST(Settings, keysMessageAndLogFollowTheFile) {
    const Keys rebound{vk::leftShift, vk::f6, vk::k};
    const Keys shiftOnly{vk::leftShift, vk::t, vk::y};
    const Row rows[] = {
        {"no file",
         std::nullopt,
         false,
         std::nullopt,
         {"Settings: " + paths::settingsFile() + " not found; using the defaults"},
         {}},
        {"the shipped file, every value its default",
         shippedSettingsText(),
         false,
         std::nullopt,
         {readLine},
         {}},
        {"every key rebound, names in any case and spacing",
         "[keys]\r\nmodifier = left shift\r\ncreate = f6\r\ncancel = K\r\ndelete = HOME\r\n"
         "rename = Numpad5\r\nreload = 0x77\r\n[teleport]\r\ncompanion portals = 0\r\n"
         "fade = off\r\n[map]\r\nblips = Off\r\n",
         false,
         std::nullopt,
         {readLine, "Setting modifier = Left Shift (default Left Ctrl)",
          "Setting create = F6 (default T)", "Setting cancel = K (default Y)",
          "Setting delete = Home (default Delete)", "Setting rename = Numpad 5 (default F2)",
          "Setting reload = F8 (default F5)", "Setting companion portals = 0 (default 7)",
          "Setting fade = off (default on)", "Setting blips = off (default on)"},
         rebound,
         messages::instructionFirstRebound,
         0},
        {"an unknown key name",
         "[keys]\r\ndelete = F25\r\n",
         false,
         messages::settingsBadKey,
         {readLine, messages::settingsBadKey},
         {}},
        {"a comment after a value is part of it",
         "[keys]\r\ncreate = T ; note\r\n",
         false,
         messages::settingsCommentedKey,
         {readLine, messages::settingsCommentedKey},
         {}},
        {"an unknown modifier",
         "[keys]\r\nmodifier = Windows\r\n",
         false,
         messages::settingsBadModifier,
         {readLine, messages::settingsBadModifier},
         {}},
        {"a count out of range",
         "[teleport]\r\ncompanion portals = 1001\r\n",
         false,
         messages::settingsOutOfRange,
         {readLine, messages::settingsOutOfRange},
         {}},
        {"a count that is no number",
         "[teleport]\r\ncompanion portals = seven\r\n",
         false,
         messages::settingsNotNumber,
         {readLine, messages::settingsNotNumber},
         {}},
        {"a switch neither on nor off",
         "[map]\r\nblips = maybe\r\n",
         false,
         messages::settingsBadSwitch,
         {readLine, messages::settingsBadSwitch},
         {}},
        {"two actions on one key",
         "[keys]\r\nrename = F6\r\nreload = F6\r\n",
         false,
         messages::settingsTwoActions,
         {readLine, messages::settingsTwoActions, "Setting rename = F6 (default F2)"},
         {}},
        {"move and undo rebound, the hints off",
         "[keys]\r\nmove = F7\r\nundo = N\r\n[help]\r\nhints = off\r\n",
         false,
         std::nullopt,
         {readLine, "Setting move = F7 (default F3)", "Setting undo = N (default Z)",
          "Setting hints = off (default on)"},
         {}},
        {"move on the reload key",
         "[keys]\r\nmove = F5\r\n",
         false,
         messages::settingsMoveOnReload,
         {readLine, messages::settingsMoveOnReload},
         {}},
        {"undo on the create key",
         "[keys]\r\nundo = T\r\n",
         false,
         messages::settingsUndoOnCreate,
         {readLine, messages::settingsUndoOnCreate},
         {}},
        {"hints neither on nor off",
         "[help]\r\nhints = sometimes\r\n",
         false,
         messages::settingsBadHints,
         {readLine, messages::settingsBadHints},
         {}},
        {"the modifier as an action key",
         "[keys]\r\nmodifier = Left Shift\r\ncreate = 0xA0\r\n",
         false,
         messages::settingsOnModifier,
         {readLine, messages::settingsOnModifier,
          "Setting modifier = Left Shift (default Left Ctrl)"},
         shiftOnly,
         messages::instructionFirstShift},
        {"several problems: the first in the file's line order (not the settings') is shown "
         "with how many more, all are logged in that order",
         "[teleport]\r\ncompanion portals = 1001\r\n[keys]\r\ndelete = F25\r\n"
         "modifier = Windows\r\n",
         false,
         moreThan(messages::settingsOutOfRange, 2),
         {readLine, messages::settingsOutOfRange, messages::settingsBadKey,
          messages::settingsBadModifier},
         {}},
        {"unknown sections and keys are problems too, in the file's line order",
         "; my settings\r\n[sounds]\r\nvolume = 3\r\n[keys]\r\njump = J\r\n",
         false,
         moreThan(messages::settingsUnknownSection, 1),
         {readLine, messages::settingsUnknownSection, messages::settingsUnknownKey},
         {}},
        {"a section added again is read only the first time, and said so",
         "[map]\r\nblips = on\r\n[teleport]\r\nfade = on\r\n[map]\r\nblips = off\r\n",
         false,
         messages::settingsMapTwice,
         {readLine, messages::settingsMapTwice},
         {}},
        {"a key twice in one section, and a section three times in other letter case: each "
         "where its second copy stands",
         "[keys]\r\ncreate = T\r\n[map]\r\nblips = on\r\nBLIPS = off\r\n[KEYS]\r\n[Keys]\r\n",
         false,
         moreThan(messages::settingsBlipsTwice, 1),
         {readLine, messages::settingsBlipsTwice, messages::settingsKeysThrice},
         {}},
        {"switch words in any letter case",
         "[teleport]\r\nfade = NO\r\n[map]\r\nblips = False\r\n",
         false,
         std::nullopt,
         {readLine, "Setting fade = off (default on)", "Setting blips = off (default on)"},
         {}},
        {"a switch word with a space inside is none",
         "[teleport]\r\nfade = o f f\r\n",
         false,
         messages::settingsSpacedSwitch,
         {readLine, messages::settingsSpacedSwitch},
         {}},
        {"every pad control rebound: names in any letter case, a hash taken as given",
         "[pad]\r\nenabled = off\r\nmodifier = input_frontend_rup\r\ncreate = 0x12AB\r\n"
         "cancel = INPUT_FRONTEND_RLEFT\r\ndelete = 0X5B48F938\r\nrename = 0xdeb34313\r\n"
         "reload = INPUT_FRONTEND_RB\r\nmove = Input_Frontend_Up\r\nundo = 0x05CA7C52\r\n",
         false,
         std::nullopt,
         {readLine, "Setting enabled = off (default on)",
          "Setting modifier = INPUT_FRONTEND_RUP (default INPUT_FRONTEND_RB)",
          "Setting create = 0x000012AB (default INPUT_FRONTEND_UP)",
          "Setting cancel = INPUT_FRONTEND_RLEFT (default INPUT_FRONTEND_DOWN)",
          "Setting delete = INPUT_FRONTEND_RRIGHT (default INPUT_FRONTEND_RIGHT)",
          "Setting rename = INPUT_FRONTEND_RIGHT (default INPUT_FRONTEND_LEFT)",
          "Setting reload = INPUT_FRONTEND_RB (default INPUT_FRONTEND_RUP)",
          "Setting move = INPUT_FRONTEND_UP (default INPUT_FRONTEND_RLEFT)",
          "Setting undo = INPUT_FRONTEND_DOWN (default INPUT_FRONTEND_RRIGHT)"},
         {}},
        {"an unknown control name",
         "[pad]\r\ncreate = INPUT_NOPE\r\n",
         false,
         messages::settingsBadControl,
         {readLine, messages::settingsBadControl},
         {}},
        {"controls that are no name or hash: 0, nine digits, a key name",
         "[pad]\r\nmodifier = 0x0\r\ncreate = 0x123456789\r\ncancel = Y\r\n",
         false,
         moreThan("Portals.ini: \"0x0\" is not a control for modifier; using INPUT_FRONTEND_RB", 2),
         {readLine, "Portals.ini: \"0x0\" is not a control for modifier; using INPUT_FRONTEND_RB",
          "Portals.ini: \"0x123456789\" is not a control for create; using INPUT_FRONTEND_UP",
          "Portals.ini: \"Y\" is not a control for cancel; using INPUT_FRONTEND_DOWN"},
         {}},
        {"two pad actions on one control",
         "[pad]\r\nrename = INPUT_FRONTEND_RUP\r\n",
         false,
         messages::settingsTwoControls,
         {readLine, messages::settingsTwoControls},
         {}},
        {"a pad action on the pad's modifier",
         "[pad]\r\ndelete = 0x17BEC168\r\n",
         false,
         messages::settingsControlOnModifier,
         {readLine, messages::settingsControlOnModifier},
         {}},
        {"the pad's modifier on an action's control",
         "[pad]\r\nmodifier = INPUT_FRONTEND_DOWN\r\n",
         false,
         messages::settingsModifierOnControl,
         {readLine, messages::settingsModifierOnControl},
         {}},
        {"a key and a control with the same number do not clash",
         "[keys]\r\ncreate = 0x45\r\n[pad]\r\ncreate = 0x45\r\n",
         false,
         std::nullopt,
         {readLine, "Setting create = E (default T)",
          "Setting create = 0x00000045 (default INPUT_FRONTEND_UP)"},
         {vk::leftControl, vk::e, vk::y},
         "Creating portal: press E to add your current location as the first portal. Press "
         "CTRL + Y to cancel"},
        {"a folder in the file's place",
         std::nullopt,
         true,
         messages::settingsFolder,
         {"Settings: " + paths::settingsFile() + " is not a file", messages::settingsFolder},
         {}},
    };
    support::WorkingFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        startOn(row);
        const std::vector<std::string> shown =
            row.shown ? std::vector<std::string>{*row.shown} : std::vector<std::string>{};
        EXPECT_EQ(emu::objectiveTexts(), shown);
        EXPECT_EQ(settingsLogLines(), row.log);
        EXPECT_EQ(pluginState().settings.companionPortals, row.companionPortals);
        expectWizardKeys(row);
        support::stopPlugin();
    }
}

TEST(Settings, defaultKeysNoLongerCountOnceRebound) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[keys]\r\nmodifier = Left Shift\r\ncreate = F6\r\n");
    makePortalsFolder();
    startClean();
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::t);
    emu::runFrames(3);
    EXPECT_TRUE(textsNow().empty());
    emu::releaseKey(vk::t);
    emu::releaseKey(vk::leftControl);
    emu::pressKey(vk::leftShift);
    emu::pressKey(vk::t);
    emu::runFrames(3);
    EXPECT_TRUE(textsNow().empty()) << "the modifier with the old create key";
}

// The load's messages first (the missing folder, then how to make a portal), then the
// settings' problem: the last one posted stays on screen.
TEST(Settings, problemIsPostedAfterTheLoadsMessage) {
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[keys]\r\ndelete = F25\r\n");
    support::startPlugin();
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::portalsMissing, messages::noPortals,
                                        messages::settingsBadKey}));
}

// The reload key reads the file again: a key fixed meanwhile counts from then on, and a
// problem is posted after "Portals loaded: N".
TEST(Settings, reloadReadsTheFileAgain) {
    support::WorkingFolder folder;
    support::writePortalFile("camp.ini", support::PortalFields{});
    startClean();
    support::writeFile("Portals.ini", "[keys]\r\nreload = F6\r\ndelete = F25\r\n");
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::f5);
    emu::runFrame();
    emu::releaseKey(vk::f5);
    emu::releaseKey(vk::leftControl);
    emu::runFrame();
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::with(messages::loaded, "1"),
                                        messages::settingsBadKey}));
    emu::clearRecords();
    emu::pressKey(vk::leftControl);
    emu::pressKey(vk::f5);
    emu::runFrame();
    emu::releaseKey(vk::f5);
    emu::runFrame();
    EXPECT_TRUE(emu::objectiveTexts().empty()) << "F5 is no longer the reload key";
    emu::pressKey(vk::f6);
    emu::runFrame();
    emu::releaseKey(vk::f6);
    emu::releaseKey(vk::leftControl);
    EXPECT_EQ(emu::objectiveTexts(),
              (std::vector<std::string>{messages::with(messages::loaded, "1"),
                                        messages::settingsBadKey}));
}

} // namespace

namespace {
// One "key = value" line of the shipped file, with its section and the comment line above it.
struct ShippedLine {
    std::string section;
    std::string line;
    std::string comment;
};

std::vector<ShippedLine> linesOfShippedFile() {
    std::vector<ShippedLine> lines;
    std::string section;
    std::string comment;
    std::istringstream in(shippedSettingsText());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("[", 0) == 0) {
            section = line.substr(1, line.find(']') - 1);
            comment.clear();
        } else if (line.rfind("; ", 0) == 0) {
            comment = line.substr(2);
        } else if (!line.empty()) {
            lines.push_back(ShippedLine{section, line, comment});
            comment.clear();
        }
    }
    return lines;
}
} // namespace

// Each setting is one row of the plug-in's table: the shipped Portals.ini holds exactly those
// rows, in their order, each with its default and its comment above it.
TEST(Settings, shippedFileHoldsEveryRowAndNothingElse) {
    const std::vector<ShippedLine> shipped = linesOfShippedFile();
    const std::vector<ShippedSetting> rows = ::shippedSettings();
    ASSERT_EQ(shipped.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].line);
        EXPECT_EQ(shipped[i].section, rows[i].section);
        EXPECT_EQ(shipped[i].line, rows[i].line);
        EXPECT_EQ(shipped[i].comment, rows[i].comment);
    }
}

// A name one or two letters from a setting's (a letter added, dropped or changed, or two
// swapped) is told with the name meant: on screen as the first problem, and in the log in the
// same words. A name far from every one keeps the plain words.
TEST(Settings, misspelledNameSuggestsTheOneMeant) {
    const struct {
        const char* label;
        const char* ini;
        const char* problem;
    } rows[] = {
        {"a swapped pair", "[keys]\r\nrelaod = F6\r\n", messages::settingsMisspelledReload},
        {"one letter dropped", "[map]\r\nblip = off\r\n", messages::settingsMisspelledBlips},
        {"two letters dropped", "[prompt]\r\ndestnaton = off\r\n",
         messages::settingsMisspelledDestination},
        {"another section's key", "[keys]\r\nblips = off\r\n", messages::settingsBlipsInKeys},
        {"another section's key, misspelled", "[map]\r\nfdae = off\r\n",
         messages::settingsFadeMisspelledInMap},
        {"a section one letter off", "[telport]\r\nfade = off\r\n",
         messages::settingsMisspelledTeleport},
        {"a three-letter section one letter off", "[mop]\r\nblips = off\r\n",
         messages::settingsMisspelledMap},
        {"a key far from every one", "[keys]\r\njump = J\r\n", messages::settingsUnknownKey},
        {"a short key three letters from one", "[map]\r\nbl = off\r\n",
         messages::settingsUnknownKeyBl},
        {"a short section two letters from one", "[me]\r\nblips = off\r\n",
         messages::settingsUnknownSectionMe},
        {"a section far from every one", "[sounds]\r\nvolume = 3\r\n",
         messages::settingsUnknownSection},
    };
    support::WorkingFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Row start{};
        start.ini = row.ini;
        startOn(start);
        EXPECT_EQ(emu::objectiveTexts(), std::vector<std::string>{row.problem});
        EXPECT_EQ(settingsLogLines(), (std::vector<std::string>{readLine, row.problem}));
        support::stopPlugin();
    }
}

// docs/settings.md's table lists every setting once, section by section and key by key in
// the shipped file's order, so that a reader finds each where the file has it.
TEST(Settings, docsTableFollowsTheShippedFilesOrder) {
    const std::string docs =
        support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / "docs/settings.md");
    std::vector<std::string> listed; // "[keys] create"
    std::istringstream lines(docs);
    std::string line;
    while (std::getline(lines, line)) {
        // | `[keys]` | create, cancel | values | defaults |
        if (line.rfind("| `[", 0) != 0) {
            continue;
        }
        const std::size_t sectionEnd = line.find("]`");
        const std::string section = line.substr(3, sectionEnd - 2);
        const std::size_t keysStart = line.find("| ", sectionEnd) + 2;
        std::istringstream keys(line.substr(keysStart, line.find(" |", keysStart) - keysStart));
        std::string key;
        while (std::getline(keys, key, ',')) {
            listed.push_back(section + " " + key.substr(key.find_first_not_of(' ')));
        }
    }
    std::vector<std::string> shipped;
    for (const ShippedSetting& setting : shippedSettings()) {
        shipped.push_back("[" + setting.section + "] " +
                          setting.line.substr(0, setting.line.find(" = ")));
    }
    EXPECT_EQ(listed, shipped);
}

// ==== what the message says: the first problem by line, and only what the log holds ==========
namespace {

// The problem shown, with how many more the log holds when it holds fewer than there are.
std::string moreThanAtLeast(const std::string& shown, std::size_t logged) {
    return shown + messages::settingsMoreThanBefore + std::to_string(logged) +
           messages::settingsMoreThanAfter;
}

// The one message of a read as the game last showed it on the objective line.
std::string lastObjective() {
    const std::vector<std::string> shown = emu::objectiveTexts();
    EXPECT_EQ(emu::callsOf(hashes::showObjectiveText).size(), shown.size());
    return shown.empty() ? std::string() : shown.back();
}

// The problems of the log's settings lines.
std::vector<std::string> loggedProblems() {
    std::vector<std::string> problems;
    for (const std::string& line : settingsLogLines()) {
        if (line.rfind("Portals.ini: ", 0) == 0) {
            problems.push_back(line);
        }
    }
    return problems;
}

} // namespace

// Problems are told in the order of the lines they stand at, whatever the order of the
// settings: a value, an unknown or repeated name at its line (a repeated one at its second
// copy), a clash of two keys where the later of them stands. The first is the one shown.
TEST(Settings, problemsAreToldInTheFilesLineOrder) {
    const struct {
        const char* label;
        std::string ini;
        std::vector<std::string> problems;
    } rows[] = {
        {"an unknown key before a bad value of its section",
         "[keys]\r\njump = J\r\ndelete = F25\r\n",
         {messages::settingsUnknownKey, messages::settingsBadKey}},
        {"an unknown section before a bad value",
         "[sounds]\r\nvolume = 3\r\n[map]\r\nblips = maybe\r\n",
         {messages::settingsUnknownSection, messages::settingsBadSwitch}},
        {"a clash stands where the later of its two keys does",
         "[keys]\r\nreload = F6\r\njump = J\r\nrename = F6\r\nmodifier = Windows\r\n",
         {messages::settingsUnknownKey, messages::settingsTwoActions,
          messages::settingsBadModifier}},
        {"a clash with a key left at its default stands where the other is",
         "[help]\r\nhints = sometimes\r\n[keys]\r\nmove = F5\r\njump = J\r\n",
         {messages::settingsBadHints, messages::settingsMoveOnReload,
          messages::settingsUnknownKey}},
        {"a repeated section stands at its second copy",
         "[map]\r\n[keys]\r\njump = J\r\n[map]\r\n[help]\r\nhints = sometimes\r\n",
         {messages::settingsUnknownKey, messages::settingsMapTwice, messages::settingsBadHints}},
        {"comment lines and lines without '=' are lines too",
         "[keys]\r\n; jump = J\r\nlonely\r\n\r\njump = J\r\ndelete = F25\r\n",
         {messages::settingsUnknownKey, messages::settingsBadKey}},
        {"a value longer than the service hands out of a whole section (32,767 characters) "
         "changes no place",
         "[keys]\r\njump = " + std::string(40000, 'j') + "\r\ndelete = F25\r\n[sounds]\r\n",
         {messages::settingsUnknownKey, messages::settingsBadKey,
          messages::settingsUnknownSection}},
    };
    support::WorkingFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Row start{};
        start.ini = row.ini;
        startOn(start);
        EXPECT_EQ(lastObjective(), moreThan(row.problems.front().c_str(),
                                            static_cast<int>(row.problems.size()) - 1));
        EXPECT_EQ(loggedProblems(), row.problems);
        support::stopPlugin();
    }
}

// "(N more in Portals.log)" counts only the problems the log took. A log that filled up on
// the way (at 1 MB a run) holds fewer: the message then says there are more than those, and the
// log ends with the line that says it is full.
TEST(Settings, messageCountsOnlyWhatTheLogHolds) {
    constexpr std::size_t logCap = 1024 * 1024;
    // A line's bytes in the file: "hh:mm:ss ", the text and CR LF.
    const auto lineBytes = [](const std::string& text) { return text.size() + 11; };
    const std::string reload = "Reload";
    const struct {
        const char* label;
        // The lines the log has room for after filling it; none: not filled.
        std::optional<std::vector<std::string>> room;
        std::string shown;
    } rows[] = {
        {"room for every line", std::nullopt, moreThan(messages::settingsBadKey, 2)},
        {"room for the first two problems",
         std::vector<std::string>{reload, readLine, messages::settingsBadKey,
                                  messages::settingsBadModifier},
         moreThanAtLeast(messages::settingsBadKey, 1)},
        {"room for the first problem only",
         std::vector<std::string>{reload, readLine, messages::settingsBadKey},
         moreThanAtLeast(messages::settingsBadKey, 0)},
        {"full before the settings", std::vector<std::string>{reload},
         moreThanAtLeast(messages::settingsBadKey, 0)},
    };
    support::WorkingFolder folder;
    support::writeFile(
        "Portals.ini",
        "[keys]\r\ndelete = F25\r\nmodifier = Windows\r\n[map]\r\nblips = maybe\r\n");
    support::writePortalFile("camp.ini", support::PortalFields{});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startClean();
        if (row.room) {
            // Filled with lines of its own so that exactly the row's lines fit before the full
            // one.
            std::size_t room = lineBytes(messages::logFull);
            for (const std::string& line : *row.room) {
                room += lineBytes(line);
            }
            Log& log = pluginState().log;
            while (logCap - log.written > room) {
                const std::size_t gap = logCap - log.written - room;
                ASSERT_TRUE(logLine(log, std::string(gap > 1100 ? 1000 : gap - 11, 'a')));
            }
        }
        emu::pressKey(vk::leftControl);
        emu::pressKey(vk::f5);
        emu::runFrame();
        emu::releaseKey(vk::f5);
        emu::releaseKey(vk::leftControl);
        emu::runFrame();
        EXPECT_EQ(lastObjective(), row.shown);
        const std::vector<std::string> lines = support::logLines();
        if (!row.room) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(),
                                 "hh:mm:ss " + std::string(messages::settingsBadSwitch)),
                      2)
                << "logged at the start and at the reload";
        } else {
            std::vector<std::string> expected = *row.room;
            expected.push_back(messages::logFull);
            ASSERT_GE(lines.size(), expected.size());
            std::vector<std::string> tail;
            for (std::size_t i = lines.size() - expected.size(); i < lines.size(); ++i) {
                tail.push_back(lines[i].substr(9));
            }
            EXPECT_EQ(tail, expected);
        }
        support::stopPlugin();
    }
}

// A run whose log could not be started (the last run's kept, a folder in the way of moving it
// aside) logs none of the problems: the message counts none of them.
TEST(Settings, messageCountsNoneWithoutALog) {
    support::WorkingFolder folder;
    std::filesystem::create_directories("Portals.log");
    support::writeFile("Portals.previous.log/kept.txt", "kept");
    support::writeFile("Portals.ini", "[keys]\r\ndelete = F25\r\nmodifier = Windows\r\n");
    support::writePortalFile("camp.ini", support::PortalFields{});
    support::startPlugin();
    // The settings' message, then the log's own.
    EXPECT_EQ(lastObjective(), messages::logKeptFromLastRun);
    const std::vector<std::string> shown = emu::objectiveTexts();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], moreThanAtLeast(messages::settingsBadKey, 0));
}

// A list of names the plug-in reads only its first 32 KB of (the keys of a section, the
// section names) leaves the names past them unchecked: the log says so, and the message counts
// the problems it holds as a floor.
TEST(Settings, namesPastTheListedKilobytesMakeTheCountAFloor) {
    const auto numbered = [](const char* before, const char* after) {
        std::string text;
        for (int i = 0; i < 6000; ++i) {
            char name[8] = {};
            std::snprintf(name, sizeof name, "x%04d", i);
            text += before + std::string(name) + after;
        }
        return text;
    };
    const struct {
        const char* label;
        std::string ini;
        const char* first;
        const char* unchecked;
    } rows[] = {
        {"a section whose keys' names pass 32 KB", "[keys]\r\n" + numbered("", " = 1\r\n"),
         messages::settingsUnknownKeyX0000, messages::settingsKeysNotChecked},
        {"section names past 32 KB", numbered("[", "]\r\n"), messages::settingsUnknownSectionX0000,
         messages::settingsSectionsNotChecked},
    };
    support::WorkingFolder folder;
    support::writePortalFile("camp.ini", support::PortalFields{});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        support::writeFile("Portals.ini", row.ini);
        support::startPlugin();
        const std::vector<std::string> problems = loggedProblems();
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), row.first);
        EXPECT_EQ(problems.back(), row.unchecked);
        // The problems logged besides the one shown: every name listed, none past the list.
        const std::size_t others = problems.size() - 2;
        EXPECT_GT(others, 4000u);
        EXPECT_LT(others, 5999u);
        EXPECT_EQ(lastObjective(), moreThanAtLeast(row.first, others));
        support::stopPlugin();
    }
}
