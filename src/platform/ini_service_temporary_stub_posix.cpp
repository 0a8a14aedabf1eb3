// TEMPORARY: a minimal INI reader/writer so the tree links until ini_service_posix.cpp lands.
// Delete this file as soon as ini_service_posix.cpp exists.
#include "platform/ini_service.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Strips spaces, tabs, CR and LF from both ends; a string made only of these gives "".
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
// Compares byte by byte, ignoring ASCII case, so strings of different lengths never match.
bool same(std::string a, std::string b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

// Returns the value of the first `key=value` line in any section whose name matches `section`,
// trimmed, or else `def` (or "" when `def` is null). The result is truncated to fit `size`.
// Example: value "abcdef" with size 4 copies "abc" and returns 3.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* out,
                                       std::uint32_t size, const char* path) {
    std::string value = def ? def : "";
    std::ifstream in(path, std::ios::binary);
    std::string line, current;
    bool found = false;
    while (in && std::getline(in, line) && !found) {
        std::string t = trim(line);
        if (!t.empty() && t[0] == '[' && t.find(']') != std::string::npos) {
            // The section name is the trimmed text between '[' and the last ']'.
            current = trim(t.substr(1, t.rfind(']') - 1));
            continue;
        }
        std::size_t eq = t.find('=');
        if (eq != std::string::npos && same(current, section) && same(trim(t.substr(0, eq)), key)) {
            value = trim(t.substr(eq + 1));
            found = true;
        }
    }
    // With size 0 nothing is written to `out`.
    if (size == 0) return 0;
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

// Reads the file as trimmed lines. It then either replaces the key's line in place, or inserts a
// new `key=value` line, then rewrites the whole file. It returns 1 on success and 0 when the file
// cannot be opened for writing or a write fails.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (in && std::getline(in, line)) lines.push_back(trim(line));
    in.close();
    std::string current;
    bool inSection = false;
    // Where a new line would go. It is the index of the header that ends the matching section, or
    // the end of the file. The value -1 marks an in-place replacement.
    std::size_t insertAt = lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& t = lines[i];
        if (!t.empty() && t[0] == '[') {
            if (inSection) { insertAt = i; inSection = false; }
            current = trim(t.substr(1, t.rfind(']') - 1));
            // If a later section has the same name, the insertion point resets. A new key then
            // lands at the end of the last such section.
            if (same(current, section)) { inSection = true; sectionFound = true; insertAt = lines.size(); }
            continue;
        }
        std::size_t eq = t.find('=');
        if (inSection && eq != std::string::npos && same(trim(t.substr(0, eq)), key)) {
            // The existing name's spelling is kept; only the value changes.
            lines[i] = trim(t.substr(0, eq)) + "=" + value;
            insertAt = static_cast<std::size_t>(-1);
            break;
        }
    }
    if (insertAt != static_cast<std::size_t>(-1)) {
        // Without the section, a header is appended and the key goes right after it.
        if (!sectionFound) { lines.push_back(std::string("[") + section + "]"); insertAt = lines.size(); }
        lines.insert(lines.begin() + static_cast<long>(insertAt), std::string(key) + "=" + value);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    // Every line is written with CRLF, including the last.
    for (const std::string& l : lines) out << l << "\r\n";
    return out ? 1 : 0;
}
