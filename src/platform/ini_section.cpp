// A key's value among a section's lines, by the rules of a lookup by key.

#include "platform/ini_section.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cstring>

bool isIniSpace(char c) {
    return isAsciiSpace(c) || c == '\x1A';
}

std::string_view trimIni(std::string_view text) {
    while (!text.empty() && isIniSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isIniSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view stripIniQuotes(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

IniSectionValue findIniSectionValue(std::string_view lines, std::string_view key, char* out,
                                    std::uint32_t size) {
    key = trimIni(key);
    out[0] = '\0';
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != '\0') {
        const std::size_t end = std::min(lines.find('\0', at), lines.size());
        const std::string_view line = lines.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find('=');
        if (!equalsIgnoreCase(trimIni(line.substr(0, equals)), key)) {
            continue;
        }
        // The first line of the name decides, even one without a value.
        if (equals == std::string_view::npos) {
            return IniSectionValue::missing;
        }
        const std::string_view whole = trimIni(line.substr(equals + 1));
        const std::string_view value = stripIniQuotes(whole);
        // A quoted value one character longer than the buffer holds is cut differently by
        // different versions of the service (Wine's leaves one character fewer).
        if (value.size() != whole.size() && value.size() + 1 == size) {
            return IniSectionValue::askService;
        }
        const std::size_t count = std::min<std::size_t>(value.size(), size - 1);
        std::memcpy(out, value.data(), count);
        out[count] = '\0';
        return IniSectionValue::found;
    }
    return IniSectionValue::missing;
}
