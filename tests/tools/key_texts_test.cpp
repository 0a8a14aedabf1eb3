// One name for each key in every text the player or a modder reads: the guide, the README and
// the docs, the shipped settings file, the sandbox's help, the messages and the keys card. A
// modifier is named as the key table names it (left CTRL as "CTRL", the others by their
// settings names), a chord as "MODIFIER + KEY" with the key's table name.

#include "input/key_names.h"

#include "runtime/scenario.h"
#include "support/process_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace scenario;

namespace {

// Every name the key table gives: the settings' names, and the texts' (CTRL for left CTRL).
struct TableNames {
    std::set<std::string> modifiers; // as a chord's first part names them
    std::set<std::string> standing;  // a modifier named alone: either of its names
    std::set<std::string> keys;      // a chord's key
};

TableNames tableNames() {
    TableNames names;
    for (int code = 0x01; code <= 0xFE; ++code) {
        const std::string name = keyName(code);
        names.keys.insert(keyText(code));
        if (modifierKeyCode(name) >= 0) {
            names.modifiers.insert(keyText(code));
            names.standing.insert(keyText(code));
            names.standing.insert(name);
        }
    }
    return names;
}

// A chord's key as written after " + ": one word, or two for "Page Up" and "Numpad 5".
std::string chordKeyAt(const std::string& text, std::size_t at) {
    std::size_t end = text.find_first_of(" \n\t,.;:)\"'`*", at);
    std::string key = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if ((key == "Page" || key == "Numpad") && end != std::string::npos && text[end] == ' ') {
        const std::size_t next = text.find_first_of(" \n\t,.;:)\"'`*", end + 1);
        key = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
    return key;
}

// Each place in `text` that names a modifier otherwise than the table: "left CTRL",
// "Left ALT", "CTRL+T", "Left Ctrl + T", "CTRL + Del".
std::vector<std::string> misnamedKeys(const std::string& text, const TableNames& names) {
    // Any spelling of a modifier's name with its side; script words ("ctrl+t") are lower case.
    static const std::regex modifier(
        R"re(\b((Left|LEFT|left|Right|RIGHT|right)[ -])?(CTRL|Ctrl|ALT|Alt|SHIFT|Shift)\b)re");
    std::vector<std::string> wrong;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), modifier);
         it != std::sregex_iterator(); ++it) {
        const std::string name = it->str();
        const auto after = static_cast<std::size_t>(it->position() + it->length());
        const std::size_t line = static_cast<std::size_t>(
            std::count(text.begin(), text.begin() + it->position(), '\n') + 1);
        const std::string where = "line " + std::to_string(line) + ": ";
        if (text.compare(after, 1, "+") == 0) {
            wrong.push_back(where + name + "+ (a chord is written MODIFIER + KEY)");
        } else if (text.compare(after, 3, " + ") == 0) {
            const std::string key = chordKeyAt(text, after + 3);
            if (names.modifiers.count(name) == 0 || names.keys.count(key) == 0) {
                wrong.push_back(where + name + " + " + key);
            }
        } else if (names.standing.count(name) == 0) {
            wrong.push_back(where + name);
        }
    }
    return wrong;
}

std::string sourceFile(const std::string& path) {
    return support::readFile(std::filesystem::path(PORTALS_SOURCE_DIR) / path);
}

} // namespace

// The check itself finds each kind of other name.
TEST(KeyTexts, namesOtherThanTheTablesAreFound) {
    const TableNames names = tableNames();
    const struct {
        const char* text;
        std::vector<std::string> wrong;
    } rows[] = {
        {"Press CTRL + T, or CTRL + Delete; Left Alt + K; modifier = Left Ctrl, Right Ctrl.", {}},
        {"Press CTRL + Page Up or Right Shift + Numpad 5.", {}},
        {"press left CTRL + T", {"line 1: left CTRL + T"}},
        {"Left ALT + K", {"line 1: Left ALT + K"}},
        {"\nCTRL+T", {"line 2: CTRL+ (a chord is written MODIFIER + KEY)"}},
        {"Left Ctrl + T", {"line 1: Left Ctrl + T"}},
        {"CTRL + Del", {"line 1: CTRL + Del"}},
        {"script: key ctrl+t, rctrl+t", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(misnamedKeys(row.text, names), row.wrong);
    }
}

TEST(KeyTexts, everyTextNamesEachKeyAsTheTableDoes) {
    const TableNames names = tableNames();
    std::vector<std::string> files = {"README.md", "release/README-players.txt.in",
                                      "release/Portals.ini",
                                      "release/Portals/about-portal-files.txt.in"};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PORTALS_SOURCE_DIR) / "docs")) {
        files.push_back("docs/" + entry.path().filename().string());
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(misnamedKeys(sourceFile(file), names), std::vector<std::string>{});
    }

    SCOPED_TRACE("portals-sandbox --help");
    const support::ProgramRun help =
        support::runProgram(std::string(PORTALS_SANDBOX_PROGRAM) + " --help");
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(misnamedKeys(help.output, names), std::vector<std::string>{});
}

// The messages and the card as the game shows them, with the keys as shipped and rebound.
TEST(KeyTexts, messagesAndTheCardNameKeysAsTheTableDoes) {
    const TableNames names = tableNames();
    const std::string shown[] = {
        messages::instructionFirst,
        messages::instructionSecond,
        messages::instructionFirstRebound,
        messages::instructionSecondRebound,
        messages::instructionFirstShift,
        messages::confirmDeleteRebound,
        messages::noPortals,
        messages::noPortalsRebound,
        messages::moving("TITLE"),
    };
    for (const std::string& text : shown) {
        SCOPED_TRACE(text);
        EXPECT_EQ(misnamedKeys(text, names), std::vector<std::string>{});
    }

    support::WorkingFolder folder;
    support::writeFile("Portals.ini",
                       "[keys]\r\nmodifier = Left Alt\r\ncreate = K\r\nlist = L\r\n");
    support::writePortalFile("camp.ini", support::PortalFields{});
    startClean();
    emu::pressKey(vk::leftAlt);
    ASSERT_TRUE(runUntilDrawn(messages::cardCreateLeftAltK, 120));
    for (const std::string& text : textsNow()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(misnamedKeys(text, names), std::vector<std::string>{});
    }
}
