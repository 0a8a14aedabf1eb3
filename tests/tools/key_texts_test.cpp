// One name for each key in every text the player or a modder reads: the guide, the README and
// the docs, the shipped settings file, the sandbox's help, the messages, the keys card and the
// portal list. A modifier is named as the key table names it (left CTRL as "CTRL", the others
// by their settings names), a chord as "MODIFIER + KEY" with the key's table name; the list's
// footer names the keys and buttons the game puts on its menus' controls.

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

// "Enter: route  Space: favourite  Backspace: close": what comes before each ": ".
std::vector<std::string> footerKeys(const std::string& footer) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < footer.size();) {
        const std::size_t colon = footer.find(": ", at);
        if (colon == std::string::npos) {
            break;
        }
        keys.push_back(footer.substr(at, colon - at));
        const std::size_t next = footer.find("  ", colon);
        at = next == std::string::npos ? footer.size() : next + 2;
    }
    return keys;
}

// The keys a keyboard footer names that are neither the key table's nor the game's menu keys.
std::vector<std::string> misnamedFooterKeys(const std::string& footer, const TableNames& names) {
    std::vector<std::string> wrong;
    for (const std::string& key : footerKeys(footer)) {
        const auto& menu = menuKeys::keyboard;
        if (names.keys.count(key) == 0 &&
            std::find(std::begin(menu), std::end(menu), key) == std::end(menu)) {
            wrong.push_back(key);
        }
    }
    return wrong;
}

// The buttons a pad footer names that are not the game's menu buttons.
std::vector<std::string> misnamedFooterButtons(const std::string& footer) {
    std::vector<std::string> wrong;
    for (const std::string& button : footerKeys(footer)) {
        const auto& menu = menuKeys::pad;
        if (std::find(std::begin(menu), std::end(menu), button) == std::end(menu)) {
            wrong.push_back(button);
        }
    }
    return wrong;
}

// Every text drawn this frame names its keys as the table does, `expected` among them.
void expectDrawnNamesKeysAsTheTableDoes(const TableNames& names, const std::string& expected) {
    const std::vector<std::string> drawn = textsNow();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), expected), drawn.end()) << expected;
    for (const std::string& text : drawn) {
        SCOPED_TRACE(text);
        EXPECT_EQ(misnamedKeys(text, names), std::vector<std::string>{});
    }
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
    const struct {
        const char* footer;
        std::vector<std::string> wrong;
    } footers[] = {
        {"Enter: route  Space: favourite  F: travel  Backspace: close", {}},
        {"Return: route  Del: favourite  Backspace: close", {"Return", "Del"}},
    };
    for (const auto& row : footers) {
        SCOPED_TRACE(row.footer);
        EXPECT_EQ(misnamedFooterKeys(row.footer, names), row.wrong);
    }
    EXPECT_EQ(misnamedFooterButtons("A: route  RT: favourite  B: close"),
              std::vector<std::string>{"RT"});
}

TEST(KeyTexts, everyTextNamesEachKeyAsTheTableDoes) {
    const TableNames names = tableNames();
    for (const std::string& file : support::readerTextFiles(PORTALS_SOURCE_DIR)) {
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
        messages::instructionFirstPad,
        messages::instructionSecondPad,
        messages::confirmDelete,
        messages::confirmDeleteRebound,
        messages::confirmDeletePad,
        messages::noPortals,
        messages::noPortalsRebound,
        messages::noPortalsPad,
        messages::moving("TITLE"),
        std::string(messages::movingBefore) + "TITLE" + messages::movingAfterPad,
        messages::cardList,
        messages::cardListPad,
        messages::cardListLeftAltL,
        messages::listFooterKeys,
        messages::listFooterKeysTravel,
        messages::listFooterPad,
        messages::listFooterPadTravel,
    };
    for (const std::string& text : shown) {
        SCOPED_TRACE(text);
        EXPECT_EQ(misnamedKeys(text, names), std::vector<std::string>{});
    }
    for (const char* footer : {messages::listFooterKeys, messages::listFooterKeysTravel}) {
        SCOPED_TRACE(footer);
        EXPECT_EQ(misnamedFooterKeys(footer, names), std::vector<std::string>{});
    }
    for (const char* footer : {messages::listFooterPad, messages::listFooterPadTravel}) {
        SCOPED_TRACE(footer);
        EXPECT_EQ(misnamedFooterButtons(footer), std::vector<std::string>{});
    }

    support::WorkingFolder folder;
    support::writeFile("Portals.ini",
                       "[keys]\r\nmodifier = Left Alt\r\ncreate = K\r\nlist = L\r\n");
    support::writePortalFile("camp.ini", support::PortalFields{});
    startClean();
    emu::pressKey(vk::leftAlt);
    ASSERT_TRUE(runUntilDrawn(messages::cardCreateLeftAltK, 120));
    const std::vector<std::string> card = textsNow();
    EXPECT_NE(std::find(card.begin(), card.end(), messages::cardListLeftAltL), card.end());
    for (const std::string& text : card) {
        SCOPED_TRACE(text);
        EXPECT_EQ(misnamedKeys(text, names), std::vector<std::string>{});
    }
    emu::releaseKey(vk::leftAlt);
    emu::runFrame();

    // The list opened by its rebound chord.
    chord(vk::l, vk::leftAlt);
    expectDrawnNamesKeysAsTheTableDoes(names, messages::listFooterKeys);
    support::stopPlugin();
}

// The portal list as the game draws it, opened from the keyboard and from the pad, and the
// keys card's list line on each, with the list's travel on.
TEST(KeyTexts, thePortalListAndItsCardLineNameKeysAsTheTableDoes) {
    const TableNames names = tableNames();
    support::WorkingFolder folder;
    support::writeFile("Portals.ini", "[list]\r\ntravel = on\r\n");
    support::writePortalFile("camp.ini", support::PortalFields{});
    startClean();

    emu::pressKey(vk::leftControl);
    ASSERT_TRUE(runUntilDrawn(messages::cardList, 120));
    expectDrawnNamesKeysAsTheTableDoes(names, messages::cardList);
    emu::releaseKey(vk::leftControl);
    emu::runFrame();
    chord(vk::k);
    expectDrawnNamesKeysAsTheTableDoes(names, messages::listFooterKeysTravel);
    chord(vk::k);

    emu::pressPadButton(emu::PadButton::rb);
    ASSERT_TRUE(runUntilDrawn(messages::cardListPad, 120));
    expectDrawnNamesKeysAsTheTableDoes(names, messages::cardListPad);
    emu::releasePadButton(emu::PadButton::rb);
    emu::runFrame();
    padChord(emu::PadButton::a);
    expectDrawnNamesKeysAsTheTableDoes(names, messages::listFooterPadTravel);
    support::stopPlugin();
}
