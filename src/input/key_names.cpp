// The key-name table and what is read and written through it.

#include "input/key_names.h"

#include "platform/ascii_text.h"

#include <array>
#include <cstdio>

namespace {
// The keys with a name of their own. Texts name every key by its name here, but for left
// CTRL, which they name "CTRL" as they always have (the guide says once that only the left one
// counts). Letters, digits, F1-F24 and Numpad 0-9 are named by rule below.
struct NamedKey {
    const char* name;
    int code;
    bool modifier;
    const char* text; // the texts' name when it is not `name`; null for `name`
};
constexpr std::array<NamedKey, 15> namedKeys = {{
    {"Delete", keyDelete, false, nullptr},
    {"Insert", keyInsert, false, nullptr},
    {"Home", keyHome, false, nullptr},
    {"End", keyEnd, false, nullptr},
    {"Page Up", keyPageUp, false, nullptr},
    {"Page Down", keyPageDown, false, nullptr},
    {"Left Ctrl", keyLeftControl, true, "CTRL"},
    {"Right Ctrl", keyRightControl, true, nullptr},
    {"Ctrl", keyControl, true, nullptr},
    {"Left Shift", keyLeftShift, true, nullptr},
    {"Right Shift", keyRightShift, true, nullptr},
    {"Shift", keyShift, true, nullptr},
    {"Left Alt", keyLeftAlt, true, nullptr},
    {"Right Alt", keyRightAlt, true, nullptr},
    {"Alt", keyAlt, true, nullptr},
}};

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

// "0x2e" (folded): one or two hexadecimal digits, a code from 0x01 to 0xFE. -1 otherwise.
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

const NamedKey* namedKeyOf(int virtualKey) {
    for (const NamedKey& key : namedKeys) {
        if (key.code == virtualKey) {
            return &key;
        }
    }
    return nullptr;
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
} // namespace

// ==== names =================================================================================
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
    if (const NamedKey* key = namedKeyOf(virtualKey)) {
        return key->name;
    }
    char text[8] = {};
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(virtualKey) & 0xFFu);
    return text;
}

std::string keyText(int virtualKey) {
    const NamedKey* key = namedKeyOf(virtualKey);
    return key != nullptr && key->text != nullptr ? key->text : keyName(virtualKey);
}

std::string chordText(int modifier, int virtualKey) {
    return keyText(modifier) + " + " + keyText(virtualKey);
}

// ==== codes =================================================================================
int actionKeyCode(std::string_view text) {
    const std::string name = folded(text);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return keyLetterA + (name[0] - 'a');
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return keyDigit0 + (name[0] - '0');
    }
    for (const NamedKey& key : namedKeys) {
        if (!key.modifier && name == folded(key.name)) {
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

int modifierKeyCode(std::string_view text) {
    const std::string name = folded(text);
    for (const NamedKey& key : namedKeys) {
        if (key.modifier && name == folded(key.name)) {
            return key.code;
        }
    }
    return -1;
}

bool overlapsModifier(int virtualKey, int modifier) {
    if (virtualKey == modifier) {
        return true;
    }
    const int family = modifierFamily(virtualKey);
    return family != 0 && family == modifierFamily(modifier) &&
           (virtualKey == family || modifier == family);
}
