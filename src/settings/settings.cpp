// The settings file's reader: key names, numbers and switches through the INI service, the
// checks between keys, and the texts that name keys.
//
// Index: key names / reading values / the file / loading / texts

#include "settings/settings.h"

#include "log/log.h"
#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/paths.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include <array>
#include <cstdio>
#include <string_view>

Settings settings;

// ==== key names =============================================================================
namespace {
struct NamedKey {
    const char* name;
    int code;
};

// Windows virtual-key codes with a name of their own in the settings file.
constexpr int keyInsert = 0x2D;
constexpr int keyHome = 0x24;
constexpr int keyEnd = 0x23;
constexpr int keyPageUp = 0x21;
constexpr int keyPageDown = 0x22;
constexpr int keyDigit0 = 0x30;
constexpr int keyLetterA = 0x41;
constexpr int keyNumpad0 = 0x60;
constexpr int keyF1 = 0x70;
constexpr int functionKeyCount = 24;
constexpr int keyShift = 0x10;
constexpr int keyControl = 0x11;
constexpr int keyAlt = 0x12;
constexpr int keyLeftShift = 0xA0;
constexpr int keyRightShift = 0xA1;
constexpr int keyRightControl = 0xA3;
constexpr int keyLeftAlt = 0xA4;
constexpr int keyRightAlt = 0xA5;

constexpr std::array<NamedKey, 6> namedKeys = {{{"Delete", keyDelete},
                                                {"Insert", keyInsert},
                                                {"Home", keyHome},
                                                {"End", keyEnd},
                                                {"Page Up", keyPageUp},
                                                {"Page Down", keyPageDown}}};

// The modifiers, with the text a message shows for each: left CTRL keeps its old "CTRL".
struct Modifier {
    const char* name;
    int code;
    const char* text;
};
constexpr std::array<Modifier, 9> modifiers = {{{"Left Ctrl", keyLeftControl, "CTRL"},
                                                {"Right Ctrl", keyRightControl, "Right CTRL"},
                                                {"Ctrl", keyControl, "CTRL"},
                                                {"Left Shift", keyLeftShift, "Left SHIFT"},
                                                {"Right Shift", keyRightShift, "Right SHIFT"},
                                                {"Shift", keyShift, "SHIFT"},
                                                {"Left Alt", keyLeftAlt, "Left ALT"},
                                                {"Right Alt", keyRightAlt, "Right ALT"},
                                                {"Alt", keyAlt, "ALT"}}};

// The name folded as names are matched: without case or spaces.
std::string folded(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out.push_back(lowerAscii(c));
        }
    }
    return out;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "0x2E": one or two hexadecimal digits, a code from 0x01 to 0xFE. -1 otherwise.
int parseKeyCode(const std::string& name) {
    if (name.size() < 3 || name.size() > 4 || name[0] != '0' || name[1] != 'x') {
        return -1;
    }
    int code = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
        const int digit = hexDigitValue(name[i]);
        if (digit < 0) {
            return -1;
        }
        code = code * 16 + digit;
    }
    return code >= 0x01 && code <= 0xFE ? code : -1;
}

// An action key's code for its name, -1 for a name that is none.
int actionKeyCode(std::string_view text) {
    const std::string name = folded(text);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return keyLetterA + (name[0] - 'a');
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return keyDigit0 + (name[0] - '0');
    }
    for (const NamedKey& key : namedKeys) {
        if (name == folded(key.name)) {
            return key.code;
        }
    }
    for (int number = 1; number <= functionKeyCount; ++number) {
        if (name == "f" + std::to_string(number)) {
            return keyF1 + number - 1;
        }
    }
    for (int digit = 0; digit <= 9; ++digit) {
        if (name == "numpad" + std::to_string(digit)) {
            return keyNumpad0 + digit;
        }
    }
    return parseKeyCode(name);
}

int modifierCode(std::string_view text) {
    const std::string name = folded(text);
    for (const Modifier& modifier : modifiers) {
        if (name == folded(modifier.name)) {
            return modifier.code;
        }
    }
    return -1;
}

// Left or right of Ctrl, Shift, Alt, or the key for either: the family's either-side code.
int modifierFamily(int code) {
    switch (code) {
    case keyControl:
    case keyLeftControl:
    case keyRightControl:
        return keyControl;
    case keyShift:
    case keyLeftShift:
    case keyRightShift:
        return keyShift;
    case keyAlt:
    case keyLeftAlt:
    case keyRightAlt:
        return keyAlt;
    default:
        return 0;
    }
}

// A key that is the modifier, or held with it whenever it is: Ctrl for left CTRL, say.
bool overlapsModifier(int key, int modifier) {
    if (key == modifier) {
        return true;
    }
    const int family = modifierFamily(key);
    return family != 0 && family == modifierFamily(modifier) &&
           (key == family || modifier == family);
}
} // namespace

// ==== reading values ========================================================================
namespace {
// A default no settings file holds: reading it back means the key is missing.
constexpr const char* missingMark = "\x01portals: no such key\x01";
constexpr std::uint32_t valueSize = 256;
constexpr std::uint32_t listSize = 32 * 1024;

constexpr const char* keysSection = "keys";
constexpr const char* teleportSection = "teleport";
constexpr const char* mapSection = "map";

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

// The action keys in the order of the file, with their names there.
struct ActionKey {
    const char* name;
    int KeySettings::*field;
};
constexpr std::array<ActionKey, 5> actionKeys = {{{"create", &KeySettings::create},
                                                  {"cancel", &KeySettings::cancel},
                                                  {"delete", &KeySettings::remove},
                                                  {"rename", &KeySettings::rename},
                                                  {"reload", &KeySettings::reload}}};

struct Switch {
    const char* section;
    const char* name;
    bool Settings::*field;
};
constexpr std::array<Switch, 2> switches = {{{teleportSection, "fade", &Settings::arrivalFade},
                                             {mapSection, "blips", &Settings::mapBlips}}};

constexpr const char* companionKey = "companion portals";

// The known sections with their keys, for telling unknown ones apart.
struct KnownSection {
    const char* name;
    std::array<const char*, 6> keys;
};
constexpr std::array<KnownSection, 3> knownSections = {
    {{keysSection, {"modifier", "create", "cancel", "delete", "rename", "reload"}},
     {teleportSection, {companionKey, "fade", nullptr, nullptr, nullptr, nullptr}},
     {mapSection, {"blips", nullptr, nullptr, nullptr, nullptr, nullptr}}}};

std::string onOff(bool on) {
    return on ? "on" : "off";
}

void readKeys(const char* path, SettingsRead& read) {
    const KeySettings defaults;
    KeySettings& keys = read.values.keys;
    const ValueRead modifier = readValue(path, keysSection, "modifier");
    if (modifier.present) {
        const int code = modifierCode(modifier.text);
        if (code < 0) {
            read.problems.push_back(problem(quoted(modifier.text) +
                                            " is not a modifier key name; using " +
                                            keyName(defaults.modifier)));
        } else {
            keys.modifier = code;
        }
    }
    // One problem at most per key (a key whose name is bad keeps its default, which no key
    // set in the file is moved back to), told of in the order of the keys.
    std::array<std::string, actionKeys.size()> keyProblems;
    std::array<bool, actionKeys.size()> fromFile{};
    for (std::size_t i = 0; i < actionKeys.size(); ++i) {
        const ActionKey& action = actionKeys[i];
        const ValueRead value = readValue(path, keysSection, action.name);
        if (!value.present) {
            continue;
        }
        const int code = actionKeyCode(value.text);
        if (code < 0) {
            keyProblems[i] = problem(quoted(value.text) + " is not a key name for " + action.name +
                                     "; using " + keyName(defaults.*action.field));
            continue;
        }
        keys.*action.field = code;
        fromFile[i] = code != defaults.*action.field;
    }
    // Each clash puts one key set in the file back to its default (the later one of two set
    // there); defaults never clash, so this ends.
    for (bool clashed = true; clashed;) {
        clashed = false;
        for (std::size_t i = 0; i < actionKeys.size() && !clashed; ++i) {
            const ActionKey& action = actionKeys[i];
            if (fromFile[i] && overlapsModifier(keys.*action.field, keys.modifier)) {
                keyProblems[i] =
                    problem(std::string(action.name) + " is on the modifier (" +
                            keyName(keys.modifier) + "); using " + keyName(defaults.*action.field));
                keys.*action.field = defaults.*action.field;
                fromFile[i] = false;
                clashed = true;
                break;
            }
            for (std::size_t j = i + 1; j < actionKeys.size(); ++j) {
                const ActionKey& other = actionKeys[j];
                if (keys.*action.field != keys.*other.field) {
                    continue;
                }
                const std::size_t back = fromFile[j] ? j : i;
                const ActionKey& moved = actionKeys[back];
                keyProblems[back] = problem(keyName(keys.*action.field) + " is both " +
                                            action.name + " and " + other.name + "; using " +
                                            keyName(defaults.*moved.field) + " for " + moved.name);
                keys.*moved.field = defaults.*moved.field;
                fromFile[back] = false;
                clashed = true;
                break;
            }
        }
    }
    for (const std::string& clash : keyProblems) {
        if (!clash.empty()) {
            read.problems.push_back(clash);
        }
    }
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

void readTeleport(const char* path, SettingsRead& read) {
    const Settings defaults;
    const ValueRead companions = readValue(path, teleportSection, companionKey);
    if (!companions.present) {
        return;
    }
    long long number = 0;
    if (companions.text.empty() || !parseWholeNumber(companions.text, number)) {
        read.problems.push_back(problem(quoted(companions.text) + " is not a number for " +
                                        companionKey + "; using " +
                                        std::to_string(defaults.companionPortals)));
    } else if (number < 0 || number > maxCompanionPortals) {
        read.problems.push_back(problem(quoted(companions.text) + " is out of range for " +
                                        companionKey + " (0 to " +
                                        std::to_string(maxCompanionPortals) + "); using " +
                                        std::to_string(defaults.companionPortals)));
    } else {
        read.values.companionPortals = static_cast<int>(number);
    }
}

void readSwitches(const char* path, SettingsRead& read) {
    const Settings defaults;
    for (const Switch& entry : switches) {
        const ValueRead value = readValue(path, entry.section, entry.name);
        if (!value.present) {
            continue;
        }
        const std::string word = folded(value.text);
        if (word == "on" || word == "off") {
            read.values.*entry.field = word == "on";
        } else {
            read.problems.push_back(problem(quoted(value.text) + " is not on or off for " +
                                            entry.name + "; using " +
                                            onOff(defaults.*entry.field)));
        }
    }
}

const KnownSection* knownSectionOf(const std::string& name) {
    for (const KnownSection& section : knownSections) {
        if (equalsIgnoreCase(name, section.name)) {
            return &section;
        }
    }
    return nullptr;
}

void noteUnknownNames(const char* path, SettingsRead& read) {
    for (const std::string& section : readNames(path, nullptr)) {
        const KnownSection* known = knownSectionOf(section);
        if (known == nullptr) {
            read.ignored.push_back(problem("unknown section [" + section + "], ignored"));
            continue;
        }
        for (const std::string& key : readNames(path, known->name)) {
            bool isKnown = false;
            for (const char* name : known->keys) {
                isKnown = isKnown || (name != nullptr && equalsIgnoreCase(key, name));
            }
            if (!isKnown) {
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
    readKeys(path, read);
    readTeleport(path, read);
    readSwitches(path, read);
    noteUnknownNames(path, read);
    return read;
}

std::vector<std::string> describeChangedSettings(const Settings& values) {
    const Settings defaults;
    std::vector<std::string> lines;
    auto addKey = [&](const char* name, int value, int standard) {
        if (value != standard) {
            lines.push_back(std::string(name) + " = " + keyName(value) + " (default " +
                            keyName(standard) + ")");
        }
    };
    addKey("modifier", values.keys.modifier, defaults.keys.modifier);
    for (const ActionKey& action : actionKeys) {
        addKey(action.name, values.keys.*action.field, defaults.keys.*action.field);
    }
    if (values.companionPortals != defaults.companionPortals) {
        lines.push_back(std::string(companionKey) + " = " +
                        std::to_string(values.companionPortals) + " (default " +
                        std::to_string(defaults.companionPortals) + ")");
    }
    for (const Switch& entry : switches) {
        if (values.*entry.field != defaults.*entry.field) {
            lines.push_back(std::string(entry.name) + " = " + onOff(values.*entry.field) +
                            " (default " + onOff(defaults.*entry.field) + ")");
        }
    }
    return lines;
}

// ==== loading ===============================================================================
std::string loadSettings() {
    const SettingsRead read = readSettingsFile(platformPath(settingsPathText).c_str());
    settings = read.values;
    logLine(std::string("Settings: ") + settingsPathText +
            (read.folder  ? " is not a file"
             : read.found ? " read"
                          : " not found; using the defaults"));
    for (const std::string& line : read.problems) {
        logLine(line);
    }
    for (const std::string& line : read.ignored) {
        logLine(line);
    }
    for (const std::string& line : describeChangedSettings(settings)) {
        logLine("Setting " + line);
    }
    return read.problems.empty() ? std::string() : read.problems.front();
}

// ==== texts =================================================================================
std::string keyName(int virtualKey) {
    if (virtualKey >= keyLetterA && virtualKey < keyLetterA + 26) {
        return std::string(1, static_cast<char>('A' + virtualKey - keyLetterA));
    }
    if (virtualKey >= keyDigit0 && virtualKey <= keyDigit0 + 9) {
        return std::string(1, static_cast<char>('0' + virtualKey - keyDigit0));
    }
    if (virtualKey >= keyF1 && virtualKey < keyF1 + functionKeyCount) {
        return "F" + std::to_string(virtualKey - keyF1 + 1);
    }
    if (virtualKey >= keyNumpad0 && virtualKey <= keyNumpad0 + 9) {
        return "Numpad " + std::to_string(virtualKey - keyNumpad0);
    }
    for (const NamedKey& key : namedKeys) {
        if (key.code == virtualKey) {
            return key.name;
        }
    }
    for (const Modifier& modifier : modifiers) {
        if (modifier.code == virtualKey) {
            return modifier.name;
        }
    }
    char text[8] = {};
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(virtualKey) & 0xFFu);
    return text;
}

std::string modifierText(int virtualKey) {
    for (const Modifier& modifier : modifiers) {
        if (modifier.code == virtualKey) {
            return modifier.text;
        }
    }
    return keyName(virtualKey);
}

std::string chordText(int virtualKey) {
    return modifierText(settings.keys.modifier) + " + " + keyName(virtualKey);
}
