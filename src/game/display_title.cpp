// Titles from files, made safe to show.

#include "game/display_title.h"

namespace {
constexpr std::string_view ellipsis = "\xE2\x80\xA6"; // U+2026

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence at `at`, 0 when the byte there starts none: no
// overlong form, no surrogate, nothing past U+10FFFF.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i])
                                    : static_cast<unsigned char>(0);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return isContinuation(byte(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return isContinuation(byte(1), low, high) && isContinuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return isContinuation(byte(1), low, high) && isContinuation(byte(2)) &&
                       isContinuation(byte(3))
                   ? 4
                   : 0;
    }
    return 0;
}

// A control character: C0, DEL, or C1 (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool isControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}
} // namespace

void displayTitleInto(std::string_view title, std::string& shown) {
    shown.clear();
    std::size_t characters = 0;
    std::size_t cut = 0; // where the last character that fits before a "…" ends
    for (std::size_t at = 0; at < title.size();) {
        const std::size_t length = sequenceLength(title, at);
        if (length == 0) {
            ++at; // a byte of no valid sequence
            continue;
        }
        if (!isControl(title, at, length)) {
            if (characters == displayTitleLimit) {
                shown.resize(cut);
                shown.append(ellipsis);
                return;
            }
            ++characters;
            shown.append(title.substr(at, length));
            if (shown.back() == '~') {
                shown.back() = '-';
            }
            if (characters == displayTitleLimit - 1) {
                cut = shown.size();
            }
        }
        at += length;
    }
}

const char* displayTitleText(const char* title, std::string& scratch) {
    if (title == nullptr) {
        return nullptr;
    }
    displayTitleInto(title, scratch);
    return scratch == title ? title : scratch.c_str();
}

std::string displayTitle(std::string_view title) {
    std::string shown;
    displayTitleInto(title, shown);
    return shown;
}

std::string displayTitle(const char* title) {
    return title != nullptr ? displayTitle(std::string_view(title)) : std::string();
}
