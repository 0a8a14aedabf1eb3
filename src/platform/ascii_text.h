// Byte text as Windows and the C library's default locale treat it: only the ASCII letters
// A to Z have a case, every other byte (128 and up included) is itself, and white space is
// the C isspace set. Nothing here depends on the locale the process runs in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Same length and the same bytes once A to Z are folded.
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// True when the needle occurs anywhere in the haystack, ignoring the case of A to Z;
// an empty needle never does. Allocates nothing.
inline bool containsIgnoreCase(std::string_view needle, std::string_view haystack) {
    if (needle.empty() || needle.size() > haystack.size()) {
        return false;
    }
    for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        if (equalsIgnoreCase(haystack.substr(at, needle.size()), needle)) {
            return true;
        }
    }
    return false;
}

// Control bytes (0x00-0x1F, 0x7F) as \xNN, so that text from portal files, typed input or a
// folder listing cannot break a line of a report or a log, or move a terminal's cursor.
// Every other byte, 8-bit ones included, passes as it is.
inline std::string escapeControlBytes(std::string_view text) {
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown.append("\\x").push_back(hexDigits[byte >> 4]);
            shown.push_back(hexDigits[byte & 0x0F]);
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}
