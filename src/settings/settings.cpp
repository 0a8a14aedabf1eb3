// The settings file's reader: one row per setting, read through the INI service, the checks
// between keys, and the lines that tell what was read.
//
// Index: the table / reading values / the file / telling

#include "settings/settings.h"

#include "platform/ascii_text.h"
#include "platform/file_system.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include <array>
#include <string_view>

// ==== the table =============================================================================
namespace {
// How a setting's text is read and its value shown.
enum class SettingKind {
    modifier,  // a modifier's key name, "Left Ctrl"
    actionKey, // an action key's name, "F5"; no two on one key, none on the modifier
    count,     // a whole number from 0 to the row's maximum
    onOff,     // "on" or "off"
};

// One setting. Exactly one field pointer is set, the one its kind reads into.
struct SettingRow {
    const char* section;
    const char* key;
    SettingKind kind;
    int KeySettings::*keyField;
    int Settings::*countField;
    bool Settings::*switchField;
    int maximum;         // of a count
    const char* comment; // the shipped file's comment line above the setting
};

constexpr const char* keysSection = "keys";
constexpr const char* teleportSection = "teleport";
constexpr const char* mapSection = "map";
constexpr const char* promptSection = "prompt";

// In the shipped file's order, which is also the order problems are told in.
constexpr std::array<SettingRow, 10> settingRows = {{
    {keysSection, "modifier", SettingKind::modifier, &KeySettings::modifier, nullptr, nullptr, 0,
     "Left Ctrl, Right Ctrl, Ctrl (either), Left Shift, Right Shift, Shift, Left Alt, Right Alt, "
     "Alt"},
    {keysSection, "create", SettingKind::actionKey, &KeySettings::create, nullptr, nullptr, 0,
     "with the modifier starts the wizard; alone it marks a spot"},
    {keysSection, "cancel", SettingKind::actionKey, &KeySettings::cancel, nullptr, nullptr, 0,
     "with the modifier cancels while a spot is awaited"},
    {keysSection, "delete", SettingKind::actionKey, &KeySettings::remove, nullptr, nullptr, 0,
     "with the modifier, twice at a portal end, deletes that portal"},
    {keysSection, "rename", SettingKind::actionKey, &KeySettings::rename, nullptr, nullptr, 0,
     "with the modifier renames the portal end you stand at"},
    {keysSection, "reload", SettingKind::actionKey, &KeySettings::reload, nullptr, nullptr, 0,
     "with the modifier reloads every portal and these settings"},
    {teleportSection, "companion portals", SettingKind::count, nullptr, &Settings::companionPortals,
     nullptr, maxCompanionPortals,
     "how many portals, in folder order, take the nearby wagon and horse (0 to 1000)"},
    {teleportSection, "fade", SettingKind::onOff, nullptr, nullptr, &Settings::arrivalFade, 0,
     "on or off: the arrival waits behind a screen fade for the world to load"},
    {mapSection, "blips", SettingKind::onOff, nullptr, nullptr, &Settings::mapBlips, 0,
     "on or off: every portal end shows a blip on the game's map"},
    {promptSection, "destination", SettingKind::onOff, nullptr, nullptr,
     &Settings::promptDestination, 0,
     "on or off: the teleport prompt names where it leads (where portals meet it always does)"},
}};

std::string onOff(bool on) {
    return on ? "on" : "off";
}

// The row's value in `values` as the file writes it.
std::string shownValue(const SettingRow& row, const Settings& values) {
    switch (row.kind) {
    case SettingKind::modifier:
    case SettingKind::actionKey:
        return keyName(values.keys.*row.keyField);
    case SettingKind::count:
        return std::to_string(values.*row.countField);
    case SettingKind::onOff:
        return onOff(values.*row.switchField);
    }
    return std::string();
}

// Both values of the row are equal.
bool sameValue(const SettingRow& row, const Settings& a, const Settings& b) {
    return shownValue(row, a) == shownValue(row, b);
}
} // namespace

// ==== reading values ========================================================================
namespace {
// A default no settings file holds: reading it back means the key is missing.
constexpr const char* missingMark = "\x01portals: no such key\x01";
constexpr std::uint32_t valueSize = 256;
constexpr std::uint32_t listSize = 32 * 1024;

struct ValueRead {
    bool present = false;
    std::string text;
};

ValueRead readValue(const char* path, const char* section, const char* key) {
    char text[valueSize] = {};
    GetPrivateProfileStringA(section, key, missingMark, text, valueSize, path);
    if (std::string_view(text) == missingMark) {
        return ValueRead{};
    }
    return ValueRead{true, text};
}

// The NUL-separated names the service lists (sections, or the keys of one section).
std::vector<std::string> readNames(const char* path, const char* section) {
    std::vector<char> buffer(listSize, '\0');
    const std::uint32_t count =
        GetPrivateProfileStringA(section, nullptr, "", buffer.data(), listSize, path);
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < count) {
        const std::string name(buffer.data() + at);
        names.push_back(name);
        at += name.size() + 1;
    }
    return names;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string problem(const std::string& text) {
    return std::string(settingsFileName) + ": " + text;
}

// The word folded as switches are matched: without case or spaces.
std::string foldedWord(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out.push_back(lowerAscii(c));
        }
    }
    return out;
}

// A whole number in decimal, a sign allowed; false for anything else.
bool parseWholeNumber(const std::string& text, long long& number) {
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at >= text.size()) {
        return false;
    }
    number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') {
            return false;
        }
        // Any number this large is out of range already; stop before it overflows.
        if (number < 1000000000LL) {
            number = number * 10 + (text[at] - '0');
        }
    }
    if (text[0] == '-') {
        number = -number;
    }
    return true;
}

// Reads one row's text into `values`; the problem with it, empty when none.
std::string readRow(const SettingRow& row, const std::string& text, Settings& values) {
    const Settings defaults;
    const std::string usingDefault = "; using " + shownValue(row, defaults);
    switch (row.kind) {
    case SettingKind::modifier: {
        const int code = modifierKeyCode(text);
        if (code < 0) {
            return problem(quoted(text) + " is not a modifier key name" + usingDefault);
        }
        values.keys.*row.keyField = code;
        return std::string();
    }
    case SettingKind::actionKey: {
        const int code = actionKeyCode(text);
        if (code < 0) {
            return problem(quoted(text) + " is not a key name for " + row.key + usingDefault);
        }
        values.keys.*row.keyField = code;
        return std::string();
    }
    case SettingKind::count: {
        long long number = 0;
        if (text.empty() || !parseWholeNumber(text, number)) {
            return problem(quoted(text) + " is not a number for " + row.key + usingDefault);
        }
        if (number < 0 || number > row.maximum) {
            return problem(quoted(text) + " is out of range for " + row.key + " (0 to " +
                           std::to_string(row.maximum) + ")" + usingDefault);
        }
        values.*row.countField = static_cast<int>(number);
        return std::string();
    }
    case SettingKind::onOff: {
        const std::string word = foldedWord(text);
        if (word != "on" && word != "off") {
            return problem(quoted(text) + " is not on or off for " + row.key + usingDefault);
        }
        values.*row.switchField = word == "on";
        return std::string();
    }
    }
    return std::string();
}

// Each clash puts one action key set in the file back to its default (the later one of two
// set there); defaults never clash, so this ends. `fromFile` marks the rows whose key the
// file moved; `problems` gets one problem at most per row.
void settleKeyClashes(KeySettings& keys, std::array<bool, settingRows.size()>& fromFile,
                      std::array<std::string, settingRows.size()>& problems) {
    const KeySettings defaults;
    const auto isActionKey = [](std::size_t i) {
        return settingRows[i].kind == SettingKind::actionKey;
    };
    for (bool clashed = true; clashed;) {
        clashed = false;
        for (std::size_t i = 0; i < settingRows.size() && !clashed; ++i) {
            if (!isActionKey(i)) {
                continue;
            }
            const SettingRow& action = settingRows[i];
            if (fromFile[i] && overlapsModifier(keys.*action.keyField, keys.modifier)) {
                problems[i] = problem(std::string(action.key) + " is on the modifier (" +
                                      keyName(keys.modifier) + "); using " +
                                      keyName(defaults.*action.keyField));
                keys.*action.keyField = defaults.*action.keyField;
                fromFile[i] = false;
                clashed = true;
                break;
            }
            for (std::size_t j = i + 1; j < settingRows.size(); ++j) {
                const SettingRow& other = settingRows[j];
                if (!isActionKey(j) || keys.*action.keyField != keys.*other.keyField) {
                    continue;
                }
                const std::size_t back = fromFile[j] ? j : i;
                const SettingRow& moved = settingRows[back];
                problems[back] = problem(keyName(keys.*action.keyField) + " is both " + action.key +
                                         " and " + other.key + "; using " +
                                         keyName(defaults.*moved.keyField) + " for " + moved.key);
                keys.*moved.keyField = defaults.*moved.keyField;
                fromFile[back] = false;
                clashed = true;
                break;
            }
        }
    }
}

bool isKnownSection(const std::string& name) {
    for (const SettingRow& row : settingRows) {
        if (equalsIgnoreCase(name, row.section)) {
            return true;
        }
    }
    return false;
}

bool isKnownKey(const std::string& section, const std::string& key) {
    for (const SettingRow& row : settingRows) {
        if (equalsIgnoreCase(section, row.section) && equalsIgnoreCase(key, row.key)) {
            return true;
        }
    }
    return false;
}

void noteUnknownNames(const char* path, SettingsRead& read) {
    for (const std::string& section : readNames(path, nullptr)) {
        if (!isKnownSection(section)) {
            read.ignored.push_back(problem("unknown section [" + section + "], ignored"));
            continue;
        }
        for (const std::string& key : readNames(path, section.c_str())) {
            if (!isKnownKey(section, key)) {
                read.ignored.push_back(
                    problem("unknown key \"" + key + "\" in [" + section + "], ignored"));
            }
        }
    }
}
} // namespace

// ==== the file ==============================================================================
SettingsRead readSettingsFile(const char* path) {
    SettingsRead read;
    read.found = pathExists(path);
    read.folder = read.found && isFolder(path);
    if (read.folder) {
        read.problems.push_back(std::string(settingsFileName) +
                                " is a folder, not a settings file; using the defaults");
        return read;
    }
    if (!read.found) {
        return read;
    }
    const Settings defaults;
    // One problem at most per row (a key whose name is bad keeps its default, which no key
    // set in the file is moved back to), told of in the rows' order.
    std::array<std::string, settingRows.size()> problems;
    std::array<bool, settingRows.size()> fromFile{};
    for (std::size_t i = 0; i < settingRows.size(); ++i) {
        const SettingRow& row = settingRows[i];
        const ValueRead value = readValue(path, row.section, row.key);
        if (value.present) {
            problems[i] = readRow(row, value.text, read.values);
            fromFile[i] = problems[i].empty() && !sameValue(row, read.values, defaults);
        }
    }
    settleKeyClashes(read.values.keys, fromFile, problems);
    for (const std::string& text : problems) {
        if (!text.empty()) {
            read.problems.push_back(text);
        }
    }
    noteUnknownNames(path, read);
    return read;
}

// ==== telling ===============================================================================
std::vector<std::string> describeChangedSettings(const Settings& values) {
    const Settings defaults;
    std::vector<std::string> lines;
    for (const SettingRow& row : settingRows) {
        if (!sameValue(row, values, defaults)) {
            lines.push_back(std::string(row.key) + " = " + shownValue(row, values) + " (default " +
                            shownValue(row, defaults) + ")");
        }
    }
    return lines;
}

std::vector<std::string> settingsLogLines(const SettingsRead& read) {
    std::vector<std::string> lines;
    lines.push_back(std::string("Settings: ") + settingsPathText +
                    (read.folder  ? " is not a file"
                     : read.found ? " read"
                                  : " not found; using the defaults"));
    lines.insert(lines.end(), read.problems.begin(), read.problems.end());
    lines.insert(lines.end(), read.ignored.begin(), read.ignored.end());
    for (const std::string& line : describeChangedSettings(read.values)) {
        lines.push_back("Setting " + line);
    }
    return lines;
}

std::vector<ShippedSetting> shippedSettings() {
    const Settings defaults;
    std::vector<ShippedSetting> shipped;
    for (const SettingRow& row : settingRows) {
        shipped.push_back(ShippedSetting{
            row.section, std::string(row.key) + " = " + shownValue(row, defaults), row.comment});
    }
    return shipped;
}
