// The control table and what is read and written through it.

#include "input/control_names.h"

#include "platform/ascii_text.h"

#include <array>
#include <cstdio>

namespace {
// One known control: its name as the game spells it, its hash, and the button it sits on
// by default, by its Xbox pad name (the guide gives the PlayStation names beside them).
struct KnownControl {
    const char* name;
    std::uint32_t hash;
    const char* button;
};
constexpr std::array<KnownControl, 9> knownControls = {{
    {"INPUT_FRONTEND_RB", controlFrontendRb, "RB"},
    {"INPUT_FRONTEND_UP", controlFrontendUp, "D-pad up"},
    {"INPUT_FRONTEND_DOWN", controlFrontendDown, "D-pad down"},
    {"INPUT_FRONTEND_LEFT", controlFrontendLeft, "D-pad left"},
    {"INPUT_FRONTEND_RIGHT", controlFrontendRight, "D-pad right"},
    {"INPUT_FRONTEND_RLEFT", controlFrontendRLeft, "X"},
    {"INPUT_FRONTEND_RRIGHT", controlFrontendRRight, "B"},
    {"INPUT_FRONTEND_RUP", controlFrontendRUp, "Y"},
    {"INPUT_FRONTEND_ACCEPT", controlFrontendAccept, "A"},
}};

const KnownControl* knownControlOf(std::uint32_t hash) {
    for (const KnownControl& control : knownControls) {
        if (control.hash == hash) {
            return &control;
        }
    }
    return nullptr;
}

int hexDigitValue(char c) {
    const char lower = lowerAscii(c);
    if (lower >= '0' && lower <= '9') {
        return lower - '0';
    }
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// "0x6319DB71": "0x" or "0X", then one to eight hexadecimal digits.
bool parseHash(std::string_view text, std::uint32_t& hash) {
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || lowerAscii(text[1]) != 'x') {
        return false;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // 0 is the game's "no control".
    if (value == 0) {
        return false;
    }
    hash = value;
    return true;
}
} // namespace

bool parseControl(std::string_view text, std::uint32_t& hash) {
    for (const KnownControl& control : knownControls) {
        if (equalsIgnoreCase(text, control.name)) {
            hash = control.hash;
            return true;
        }
    }
    return parseHash(text, hash);
}

std::string controlSettingText(std::uint32_t hash) {
    if (const KnownControl* control = knownControlOf(hash)) {
        return control->name;
    }
    char text[16] = {};
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hash));
    return text;
}

std::string padButtonText(std::uint32_t hash) {
    const KnownControl* control = knownControlOf(hash);
    return control != nullptr ? std::string(control->button) : controlSettingText(hash);
}

std::string padChordText(std::uint32_t modifier, std::uint32_t control) {
    return padButtonText(modifier) + " + " + padButtonText(control);
}
