// The settings file's reader: one row per setting, read through the INI service, the checks
// between keys, and the lines that tell what was read.
//
// Index: the table / reading values / the file / telling

#include "settings/settings.h"

#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/paths.h"

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include <algorithm>
#include <array>
#include <compare>
#include <limits>
#include <string_view>
#include <unordered_map>

// ==== the table =============================================================================
namespace {
// How a setting's text is read and its value shown.
enum class SettingKind {
    modifier,  // a modifier's key name, "Left Ctrl"
    actionKey, // an action key's name, "F5"; no two on one key, none on the modifier
    control,   // a game control's name or hash, "INPUT_FRONTEND_UP"; no two actions on one,
               // none on the pad's modifier
    count,     // a whole number from 0 to the row's maximum
    onOff,     // "on" or "off"
    dollars,   // dollars with up to two decimals, "2.50", into cents up to the row's maximum
    rule,      // "refuse" or "allow": a travel rule, true when it refuses
};

// One setting. Exactly one field pointer is set, the one its kind reads into.
struct SettingRow {
    const char* section;
    const char* key;
    SettingKind kind;
    int KeySettings::*keyField;
    std::uint32_t PadSettings::*controlField;
    int Settings::*countField;
    bool Settings::*switchField;
    int maximum;         // of a count
    const char* comment; // the shipped file's comment line above the setting
};

constexpr const char* keysSection = "keys";
constexpr const char* padSection = "pad";
constexpr const char* teleportSection = "teleport";
constexpr const char* mapSection = "map";
constexpr const char* promptSection = "prompt";
constexpr const char* helpSection = "help";
constexpr const char* travelSection = "travel";
constexpr const char* listSection = "list";

// In the shipped file's order.
constexpr std::array<SettingRow, 31> settingRows = {{
    {keysSection, "modifier", SettingKind::modifier, &KeySettings::modifier, nullptr, nullptr,
     nullptr, 0,
     "Left Ctrl, Right Ctrl, Ctrl (either), Left Shift, Right Shift, Shift, Left Alt, Right Alt, "
     "Alt"},
    {keysSection, "create", SettingKind::actionKey, &KeySettings::create, nullptr, nullptr, nullptr,
     0, "with the modifier starts the wizard; alone it marks a spot"},
    {keysSection, "cancel", SettingKind::actionKey, &KeySettings::cancel, nullptr, nullptr, nullptr,
     0, "with the modifier cancels while a spot is awaited"},
    {keysSection, "delete", SettingKind::actionKey, &KeySettings::remove, nullptr, nullptr, nullptr,
     0, "with the modifier, twice at a portal end, deletes that portal"},
    {keysSection, "rename", SettingKind::actionKey, &KeySettings::rename, nullptr, nullptr, nullptr,
     0, "with the modifier renames the portal end you stand at"},
    {keysSection, "reload", SettingKind::actionKey, &KeySettings::reload, nullptr, nullptr, nullptr,
     0, "with the modifier reloads every portal and these settings"},
    {keysSection, "move", SettingKind::actionKey, &KeySettings::move, nullptr, nullptr, nullptr, 0,
     "with the modifier moves the portal end you stand at (not M: the game's map)"},
    {keysSection, "undo", SettingKind::actionKey, &KeySettings::undo, nullptr, nullptr, nullptr, 0,
     "with the modifier brings back the portal deleted last"},
    {keysSection, "list", SettingKind::actionKey, &KeySettings::list, nullptr, nullptr, nullptr, 0,
     "with the modifier opens and closes the list of every portal"},
    {padSection, "enabled", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::padEnabled, 0,
     "on or off: the actions on a controller, read while the controller was used last"},
    {padSection, "modifier", SettingKind::control, nullptr, &PadSettings::modifier, nullptr,
     nullptr, 0, "held for every action below (RB)"},
    {padSection, "create", SettingKind::control, nullptr, &PadSettings::create, nullptr, nullptr, 0,
     "with the modifier starts the wizard, and marks a spot (D-pad up)"},
    {padSection, "cancel", SettingKind::control, nullptr, &PadSettings::cancel, nullptr, nullptr, 0,
     "with the modifier cancels while a spot is awaited (D-pad down)"},
    {padSection, "delete", SettingKind::control, nullptr, &PadSettings::remove, nullptr, nullptr, 0,
     "with the modifier, twice at a portal end, deletes that portal (D-pad right)"},
    {padSection, "rename", SettingKind::control, nullptr, &PadSettings::rename, nullptr, nullptr, 0,
     "with the modifier renames the portal end you stand at (D-pad left)"},
    {padSection, "reload", SettingKind::control, nullptr, &PadSettings::reload, nullptr, nullptr, 0,
     "with the modifier reloads every portal and these settings (Y)"},
    {padSection, "move", SettingKind::control, nullptr, &PadSettings::move, nullptr, nullptr, 0,
     "with the modifier moves the portal end you stand at (X)"},
    {padSection, "undo", SettingKind::control, nullptr, &PadSettings::undo, nullptr, nullptr, 0,
     "with the modifier brings back the portal deleted last (B)"},
    {padSection, "list", SettingKind::control, nullptr, &PadSettings::list, nullptr, nullptr, 0,
     "with the modifier opens and closes the list of every portal (A)"},
    {teleportSection, "companion portals", SettingKind::count, nullptr, nullptr,
     &Settings::companionPortals, nullptr, maxCompanionPortals,
     "how many portals, in folder order, take the nearby horse and wagon (0 to 1000)"},
    {teleportSection, "fade", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::arrivalFade,
     0, "on or off: the arrival waits behind a screen fade for the world to load"},
    {mapSection, "blips", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::mapBlips, 0,
     "on or off: every portal end shows a blip on the game's map"},
    {promptSection, "destination", SettingKind::onOff, nullptr, nullptr, nullptr,
     &Settings::promptDestination, 0,
     "on or off: the teleport prompt names where it leads (where portals meet it always does)"},
    {helpSection, "hints", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::hints, 0,
     "on or off: holding the modifier shows the keys; a load with no portal says how to make one"},
    // The travel rules: asked only in the frame a teleport prompt completes, in this order with
    // the cost last, so that nothing is charged for a refused trip.
    {travelSection, "cost", SettingKind::dollars, nullptr, nullptr, &Settings::travelCostCents,
     nullptr, maxTravelCostCents,
     "dollars a teleport costs, paid once you arrive (0 to 10000, cents allowed; 0: free)"},
    {travelSection, "cooldown", SettingKind::count, nullptr, nullptr,
     &Settings::travelCooldownSeconds, nullptr, maxTravelCooldownSeconds,
     "seconds of game time after an arrival before the portals take you again (0 to 3600)"},
    {travelSection, "wanted", SettingKind::rule, nullptr, nullptr, nullptr, &Settings::refuseWanted,
     0, "refuse or allow: a teleport while the law wants you"},
    {travelSection, "combat", SettingKind::rule, nullptr, nullptr, nullptr,
     &Settings::refuseInCombat, 0, "refuse or allow: a teleport in the middle of a fight"},
    {travelSection, "missions", SettingKind::rule, nullptr, nullptr, nullptr,
     &Settings::refuseOnMission, 0, "refuse or allow: a teleport during a mission"},
    {listSection, "travel", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::listTravel, 0,
     "on or off: the list travels to the portal chosen (off: it only sets a route)"},
    {listSection, "sounds", SettingKind::onOff, nullptr, nullptr, nullptr, &Settings::listSounds, 0,
     "on or off: the list's menu sounds"},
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
    case SettingKind::control:
        return controlSettingText(values.pad.*row.controlField);
    case SettingKind::count:
        return std::to_string(values.*row.countField);
    case SettingKind::onOff:
        return onOff(values.*row.switchField);
    case SettingKind::dollars:
        return dollarsText(values.*row.countField);
    case SettingKind::rule:
        return values.*row.switchField ? "refuse" : "allow";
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

// The NUL-separated names the service lists (sections, or the keys of one section), every
// copy of a repeated one included.
struct NameList {
    std::vector<std::string> names;
    bool cut = false; // the list filled the buffer: names past it are missing, the last
                      // one may be cut short
};

NameList readNames(const char* path, const char* section) {
    std::vector<char> buffer(listSize, '\0');
    const std::uint32_t count =
        GetPrivateProfileStringA(section, nullptr, "", buffer.data(), listSize, path);
    NameList list;
    // The service gives the buffer's size less two when the names do not fit.
    list.cut = count >= listSize - 2;
    std::size_t at = 0;
    while (at < count) {
        const std::string name(buffer.data() + at);
        list.names.push_back(name);
        at += name.size() + 1;
    }
    // The last name of a cut list may be a part of a name: checked, it would be a problem the
    // file does not have.
    if (list.cut && !list.names.empty()) {
        list.names.pop_back();
    }
    return list;
}

// Each name once, in the order of its first copy, with how many copies stand in the list,
// letter case aside (as the service compares names), and the places of its first two copies.
struct CountedName {
    std::string name;
    std::size_t count = 0;
    std::size_t first = 0;
    std::size_t second = 0; // when count > 1
};

std::vector<CountedName> countedNames(const std::vector<std::string>& names) {
    std::vector<CountedName> counted;
    std::unordered_map<std::string, std::size_t> at; // lower-cased name -> its place
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string key = names[i];
        for (char& c : key) {
            c = lowerAscii(c);
        }
        const auto [found, isNew] = at.emplace(key, counted.size());
        if (isNew) {
            counted.push_back(CountedName{names[i], 0, i, 0});
        }
        CountedName& name = counted[found->second];
        if (++name.count == 2) {
            name.second = i;
        }
    }
    return counted;
}

// Where a name stands in the file, so that problems are told in the file's line order: its
// section's place among the headers the service lists (each copy of a repeated one its own),
// then its key's among that section's listed keys, which are its lines with '=' in their
// order, 0 being the header. A problem of no line comes after every one that has one.
constexpr std::size_t noPlace = std::numeric_limits<std::size_t>::max();
struct FilePlace {
    std::size_t section = noPlace;
    std::size_t line = 0;
    auto operator<=>(const FilePlace&) const = default;
};

bool hasPlace(const FilePlace& place) {
    return place.section != noPlace;
}

// The later of two places, where only one may stand in the file.
FilePlace laterPlace(const FilePlace& a, const FilePlace& b) {
    if (!hasPlace(a) || !hasPlace(b)) {
        return hasPlace(a) ? a : b;
    }
    return std::max(a, b);
}

// A known section as the service reads it (its first copy): where its header stands among the
// file's, and its keys in the file's order.
struct KnownSection {
    std::string name;
    std::size_t header = 0;
    NameList keys;
};

// The place of keys.names[key].
FilePlace keyPlace(const KnownSection& section, std::size_t key) {
    return FilePlace{section.header, key + 1};
}

// The file's headers in their order, each name counted, and the known sections.
struct FileLayout {
    NameList sections;
    std::vector<CountedName> counted;
    std::vector<KnownSection> known;
};

// Where the row's key stands, when the file holds it: past the keys listed of its section when
// the list was cut before it.
FilePlace rowPlace(const FileLayout& layout, const SettingRow& row) {
    for (const KnownSection& section : layout.known) {
        if (!equalsIgnoreCase(section.name, row.section)) {
            continue;
        }
        const std::vector<std::string>& keys = section.keys.names;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (equalsIgnoreCase(keys[k], row.key)) {
                return keyPlace(section, k);
            }
        }
        return FilePlace{section.header, noPlace};
    }
    return FilePlace{};
}

std::string timesText(std::size_t count) {
    return count == 2 ? "twice" : std::to_string(count) + " times";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string problem(const std::string& text) {
    return std::string(settingsFileName) + ": " + text;
}

// A problem and where in the file it stands.
struct PlacedProblem {
    std::string text;
    FilePlace place;
};

// The words a switch takes, in any letter case; spaces inside one make it none of them.
struct SwitchWord {
    const char* word;
    bool on;
};
constexpr std::array<SwitchWord, 8> switchWords = {{{"on", true},
                                                    {"off", false},
                                                    {"yes", true},
                                                    {"no", false},
                                                    {"true", true},
                                                    {"false", false},
                                                    {"1", true},
                                                    {"0", false}}};

const SwitchWord* switchWordOf(const std::string& text) {
    for (const SwitchWord& word : switchWords) {
        if (equalsIgnoreCase(text, word.word)) {
            return &word;
        }
    }
    return nullptr;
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

// Dollars with up to two decimals ("2", "2.5", "2.50", a "$" before them allowed) into cents;
// false for anything else. Any amount this long is out of range already: the digits stop
// counting before they overflow.
bool parseDollars(const std::string& text, long long& cents) {
    std::size_t at = !text.empty() && text[0] == '$' ? 1 : 0;
    long long whole = 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        if (whole < 1000000000LL) {
            whole = whole * 10 + (text[at] - '0');
        }
    }
    long long fraction = 0;
    std::size_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++decimals) {
            fraction = fraction * 10 + (text[at] - '0');
        }
        if (decimals == 0 || decimals > 2) {
            return false;
        }
    }
    if (digits == 0 || at != text.size()) {
        return false;
    }
    cents = whole * 100 + (decimals == 1 ? fraction * 10 : fraction);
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
    case SettingKind::control: {
        std::uint32_t hash = 0;
        if (!parseControl(text, hash)) {
            return problem(quoted(text) + " is not a control for " + row.key + usingDefault);
        }
        values.pad.*row.controlField = hash;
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
        const SwitchWord* word = switchWordOf(text);
        if (word == nullptr) {
            return problem(quoted(text) + " is not on or off for " + row.key + usingDefault);
        }
        values.*row.switchField = word->on;
        return std::string();
    }
    case SettingKind::dollars: {
        long long cents = 0;
        if (!parseDollars(text, cents)) {
            return problem(quoted(text) + " is not an amount in dollars for " + row.key +
                           usingDefault);
        }
        if (cents > row.maximum) {
            return problem(quoted(text) + " is out of range for " + row.key + " (0 to " +
                           std::to_string(row.maximum / 100) + ")" + usingDefault);
        }
        values.*row.countField = static_cast<int>(cents);
        return std::string();
    }
    case SettingKind::rule: {
        if (!equalsIgnoreCase(text, "refuse") && !equalsIgnoreCase(text, "allow")) {
            return problem(quoted(text) + " is not refuse or allow for " + row.key + usingDefault);
        }
        values.*row.switchField = equalsIgnoreCase(text, "refuse");
        return std::string();
    }
    }
    return std::string();
}

// An action's key or control: what may clash with another action's in its section, or with
// the section's modifier. The pad's modifier is a control row too, but no action.
bool isActionRow(const SettingRow& row) {
    return row.kind == SettingKind::actionKey ||
           (row.kind == SettingKind::control && row.controlField != &PadSettings::modifier);
}

// The row of the modifier the action is held with: the one named so in its section.
std::size_t modifierRowOf(const SettingRow& action) {
    for (std::size_t i = 0; i < settingRows.size(); ++i) {
        if (std::string_view(settingRows[i].section) == action.section &&
            std::string_view(settingRows[i].key) == "modifier") {
            return i;
        }
    }
    return 0;
}

// The action's key code or control hash, to compare within one section.
std::uint32_t boundValue(const SettingRow& action, const Settings& values) {
    return action.kind == SettingKind::actionKey
               ? static_cast<std::uint32_t>(values.keys.*action.keyField)
               : values.pad.*action.controlField;
}

// A key held with the modifier whenever it is (Ctrl for left CTRL), or the modifier's control.
bool isOnModifier(const SettingRow& action, const Settings& values) {
    return action.kind == SettingKind::actionKey
               ? overlapsModifier(values.keys.*action.keyField, values.keys.modifier)
               : values.pad.*action.controlField == values.pad.modifier;
}

// The list's key and control came after players had bound theirs: left at its default, it gives
// way to an action the file puts there, and then has no chord (actions/action_input.h).
bool yieldsDefault(const SettingRow& row, bool fromFile) {
    return !fromFile &&
           (row.keyField == &KeySettings::list || row.controlField == &PadSettings::list);
}

void putDefault(const SettingRow& row, Settings& values) {
    const Settings defaults;
    if (row.keyField != nullptr) {
        values.keys.*row.keyField = defaults.keys.*row.keyField;
    } else {
        values.pad.*row.controlField = defaults.pad.*row.controlField;
    }
}

// Each clash puts one key or control set in the file back to its default: the action's when
// it is on its modifier (the modifier's when only that was set in the file), the later one
// of two actions on one key or control. Defaults never clash, so this ends. `fromFile` marks
// the rows whose value the file moved; `problems` gets one problem at most per row. A clash
// has no line of its own: it stands where the later of its two keys does in the file (`places`
// of the rows), since reading down the file it is there that it arises.
void settleClashes(Settings& values, std::array<bool, settingRows.size()>& fromFile,
                   std::array<PlacedProblem, settingRows.size()>& problems,
                   const std::array<FilePlace, settingRows.size()>& places) {
    const Settings defaults;
    // "<text>; using <default><after>", for `row`, which clashes with `other`
    const auto putBack = [&](std::size_t row, std::size_t other, const std::string& text,
                             const std::string& after) {
        problems[row] = PlacedProblem{
            problem(text + "; using " + shownValue(settingRows[row], defaults) + after),
            laterPlace(places[row], places[other])};
        putDefault(settingRows[row], values);
        fromFile[row] = false;
    };
    for (bool clashed = true; clashed;) {
        clashed = false;
        for (std::size_t i = 0; i < settingRows.size() && !clashed; ++i) {
            const SettingRow& action = settingRows[i];
            if (!isActionRow(action)) {
                continue;
            }
            const std::size_t modifier = modifierRowOf(action);
            if ((fromFile[i] || fromFile[modifier]) && isOnModifier(action, values)) {
                const std::string modifierText = shownValue(settingRows[modifier], values);
                if (fromFile[i]) {
                    putBack(i, modifier,
                            std::string(action.key) + " is on the modifier (" + modifierText + ")",
                            "");
                } else {
                    putBack(modifier, i,
                            "modifier is on " + std::string(action.key) + " (" + modifierText + ")",
                            "");
                }
                clashed = true;
                break;
            }
            for (std::size_t j = i + 1; j < settingRows.size(); ++j) {
                const SettingRow& other = settingRows[j];
                if (!isActionRow(other) || other.kind != action.kind ||
                    boundValue(action, values) != boundValue(other, values) ||
                    yieldsDefault(action, fromFile[i]) || yieldsDefault(other, fromFile[j])) {
                    continue;
                }
                const std::size_t back = fromFile[j] ? j : i;
                putBack(back, back == j ? i : j,
                        shownValue(action, values) + " is both " + action.key + " and " + other.key,
                        std::string(" for ") + settingRows[back].key);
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

// How many letters apart two names are, letter case aside: a letter added, dropped or changed,
// or two neighbours swapped, counts one ("relaod" is one from "reload").
std::size_t lettersApart(std::string_view a, std::string_view b) {
    // Three rows of the distance table are all the swap needs.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
                lowerAscii(a[i - 2]) == lowerAscii(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

// How far `name` is from `known` as a misspelling of it: its letters apart when one or two
// letters off, and only one off a name of three letters (every three-letter word is two from
// "map"); notNear when it is no misspelling of it.
constexpr std::size_t notNear = std::numeric_limits<std::size_t>::max();
std::size_t misspellingDistance(std::string_view name, std::string_view known) {
    const std::size_t apart = lettersApart(name, known);
    return apart <= std::min<std::size_t>(2, known.size() / 2) ? apart : notNear;
}

// The known key an unknown one in `section` was probably meant to be: the nearest of that
// section's keys, else the same or a near key of another section; null for none.
const SettingRow* suggestedRow(const std::string& section, const std::string& key) {
    for (const bool ownSection : {true, false}) {
        const SettingRow* best = nullptr;
        std::size_t bestApart = notNear;
        for (const SettingRow& row : settingRows) {
            if (equalsIgnoreCase(section, row.section) != ownSection) {
                continue;
            }
            const std::size_t apart = misspellingDistance(key, row.key);
            if (apart < bestApart) {
                best = &row;
                bestApart = apart;
            }
        }
        if (best != nullptr) {
            return best;
        }
    }
    return nullptr;
}

// The known section an unknown one was probably meant to be; null for none.
const char* suggestedSection(const std::string& section) {
    const char* best = nullptr;
    std::size_t bestApart = notNear;
    for (const SettingRow& row : settingRows) {
        const std::size_t apart = misspellingDistance(section, row.section);
        if (apart < bestApart) {
            best = row.section;
            bestApart = apart;
        }
    }
    return best;
}

std::string unknownKeyProblem(const std::string& section, const std::string& key) {
    const SettingRow* meant = suggestedRow(section, key);
    if (meant == nullptr) {
        return problem("unknown key \"" + key + "\" in [" + section + "], ignored");
    }
    const std::string where = equalsIgnoreCase(section, meant->section)
                                  ? ""
                                  : " in [" + std::string(meant->section) + "]";
    return problem(quoted(key) + " is not a setting in [" + section + "]; did you mean " +
                   quoted(meant->key) + where + "?");
}

std::string unknownSectionProblem(const std::string& section) {
    const char* meant = suggestedSection(section);
    if (meant == nullptr) {
        return problem("unknown section [" + section + "], ignored");
    }
    return problem("[" + section + "] is not a section; did you mean [" + meant + "]?");
}

// The file's headers, and the keys of each known section.
FileLayout readLayout(const char* path) {
    FileLayout layout;
    layout.sections = readNames(path, nullptr);
    layout.counted = countedNames(layout.sections.names);
    for (const CountedName& name : layout.counted) {
        if (isKnownSection(name.name)) {
            layout.known.push_back(
                KnownSection{name.name, name.first, readNames(path, name.name.c_str())});
        }
    }
    return layout;
}

// Every section and key the rows do not read, and every one the INI service reads only the
// first of: a [map] added at the end of a file that has one already does nothing. A repeated
// name stands where its second copy does, the first one the service does not read.
void noteNamesNotRead(const FileLayout& layout, std::vector<PlacedProblem>& problems,
                      SettingsRead& read) {
    for (const CountedName& section : layout.counted) {
        if (!isKnownSection(section.name)) {
            problems.push_back(
                PlacedProblem{unknownSectionProblem(section.name), FilePlace{section.first, 0}});
        } else if (section.count > 1) {
            problems.push_back(
                PlacedProblem{problem("[" + section.name + "] appears " + timesText(section.count) +
                                      "; only the first is read"),
                              FilePlace{section.second, 0}});
        }
    }
    if (layout.sections.cut) {
        read.ignored.push_back(problem("the sections past the first " +
                                       std::to_string(listSize / 1024) +
                                       " KB of section names were not checked"));
    }
    for (const KnownSection& section : layout.known) {
        for (const CountedName& key : countedNames(section.keys.names)) {
            if (!isKnownKey(section.name, key.name)) {
                problems.push_back(PlacedProblem{unknownKeyProblem(section.name, key.name),
                                                 keyPlace(section, key.first)});
            } else if (key.count > 1) {
                problems.push_back(
                    PlacedProblem{problem(key.name + " appears " + timesText(key.count) + " in [" +
                                          section.name + "]; only the first is read"),
                                  keyPlace(section, key.second)});
            }
        }
        if (section.keys.cut) {
            read.ignored.push_back(problem("the keys past the first " +
                                           std::to_string(listSize / 1024) + " KB of [" +
                                           section.name + "] were not checked"));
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
    const FileLayout layout = readLayout(path);
    // One problem at most per row (a key whose name is bad keeps its default, which no key
    // set in the file is moved back to).
    std::array<PlacedProblem, settingRows.size()> rowProblems;
    std::array<FilePlace, settingRows.size()> places;
    std::array<bool, settingRows.size()> fromFile{};
    for (std::size_t i = 0; i < settingRows.size(); ++i) {
        const SettingRow& row = settingRows[i];
        const ValueRead value = readValue(path, row.section, row.key);
        if (value.present) {
            places[i] = rowPlace(layout, row);
            rowProblems[i] = PlacedProblem{readRow(row, value.text, read.values), places[i]};
            fromFile[i] = rowProblems[i].text.empty() && !sameValue(row, read.values, defaults);
        }
    }
    settleClashes(read.values, fromFile, rowProblems, places);
    std::vector<PlacedProblem> problems;
    for (PlacedProblem& rowProblem : rowProblems) {
        if (!rowProblem.text.empty()) {
            problems.push_back(std::move(rowProblem));
        }
    }
    noteNamesNotRead(layout, problems, read);
    // In the file's line order; problems of no line, or past the keys listed of a section,
    // keep the order they were found in.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const PlacedProblem& a, const PlacedProblem& b) { return a.place < b.place; });
    for (PlacedProblem& placed : problems) {
        read.problems.push_back(std::move(placed.text));
    }
    return read;
}

// ==== telling ===============================================================================
std::string dollarsText(int cents) {
    const std::string hundredths = std::to_string(100 + cents % 100);
    return std::to_string(cents / 100) + "." + hundredths.substr(1);
}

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
    lines.push_back("Settings: " + shownPath(settingsPathText) +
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

std::string settingsMessage(const SettingsRead& read, std::size_t logLinesWritten) {
    if (read.problems.empty()) {
        return std::string();
    }
    std::string message = read.problems.front();
    // The log's lines (settingsLogLines): what was found, the first problem, then the others.
    const std::size_t others = read.problems.size() - 1;
    const std::size_t othersLogged =
        std::min(others, logLinesWritten > 2 ? logLinesWritten - 2 : std::size_t{0});
    // Only what the log holds is counted. When it holds fewer (full, or not started) or names
    // were left unchecked, the count is a floor: there are more than it.
    if (othersLogged < others || !read.ignored.empty()) {
        message += " (more than " + std::to_string(othersLogged) + "; see Portals.log)";
    } else if (others > 0) {
        message += " (" + std::to_string(others) + " more in Portals.log)";
    }
    return message;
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
