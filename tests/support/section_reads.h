// A portal file read both ways, one INI read per key and one read of the whole section, and
// every difference between the two told: the record's numbers (to the bit) and titles, and
// every finding; and, for every section of the file and every key named in it (the portal
// keys too), a value taken from the section's lines against the service's own read of that
// key. Shared by the test off Windows (our INI service) and the program run under Wine
// (Windows' own), with the files both read: the INI corpus's and the generated ones below.
#pragma once

#if defined(_WIN32)
#include "platform/windows_api.h"
#else
#include "platform/ini_service.h"
#endif

#include "platform/ini_section.h"
#include "portals/file_format.h"
#include "portals/records.h"
#include "portals/value_findings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sectionreads {

// How a file's section "portal" comes: in one read, key by key, or either (the corpus's
// files, made for other rules).
enum class SectionRead { whole, keyByKey, either };

struct FileCase {
    std::string name;
    std::string bytes;
    SectionRead expected = SectionRead::whole;
};

// Reads that differ on purpose: in a file in UTF-8 or UTF-16 the section's lines come in
// Windows' best fit to 8-bit text before the rules apply to them, where a read by key applies
// the rules first. A full-width x fits "x", a dotted capital I fits "I", an ideographic space
// fits " ". Key "*": the portal read of the file differs too.
struct KnownDifference {
    const char* fileCase;
    const char* key;
};
inline const std::vector<KnownDifference>& knownDifferences() {
    static const std::vector<KnownDifference> known = {
        {"section-utf8-bom", "x"},  {"section-utf8-bom", "title"}, {"section-utf8-bom", "tItle"},
        {"section-utf8-bom", "*"},  {"utf8 best fit", "x"},        {"utf8 best fit", "title"},
        {"utf8 best fit", "tItle"}, {"utf8 best fit", "*"},        {"utf16-whitespace", "k"},
    };
    return known;
}

inline bool isKnownDifference(const std::string& fileCase, const std::string& key) {
    for (const KnownDifference& known : knownDifferences()) {
        if (fileCase == known.fileCase && key == known.key) {
            return true;
        }
    }
    return false;
}

inline std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

// Each character followed by a zero byte: UTF-16 little-endian for Latin-1 text.
inline std::string utf16le(std::string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

inline std::string utf16be(std::string_view text) {
    std::string bytes = "\xFE\xFF";
    for (char c : text) {
        bytes += '\0';
        bytes += c;
    }
    return bytes;
}

// Portal files made to probe the rules a read by key applies, from plain to odd.
inline std::vector<FileCase> generatedCases() {
    const std::string wizard = "[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\n"
                               "x2=100.000000\r\ny2=200.000000\r\nz2=50.000000\r\n"
                               "title=Camp\r\ntitle2=Town\r\n";
    std::vector<FileCase> cases = {
        {"as the wizard writes it", wizard},
        {"keys in any order, LF", "[portal]\ntitle2=Town\nz2=50\nTitle=Camp\n x = 1e2 \n"},
        {"repeated keys in any case",
         "[portal]\r\nX=1\r\nx=2\r\nTITLE=First\r\ntitle=Second\r\ny=3\r\nY=4\r\nTitle2=a\r\n"
         "TITLE2=b\r\n"},
        {"quotes",
         "[portal]\r\nx=\"1.5\"\r\ny='2'\r\nz=\"3'\r\nx2=\"\"\"\r\ny2=\"a\"b\"\r\nz2='\r\n"
         "title=\" padded \"\r\ntitle2=''\r\n"},
        {"quotes and text after them",
         "[portal]\r\ntitle=\"a\" x\r\ntitle2=\"quoted ; x\" ; c\r\nx=  \"7\"  \r\n"},
        {"spaces", "[portal]\r\n  x  =  1.5  \r\n\ty\t=\t2\t\r\nz = \v3\f\r\n"
                   "title=  Camp  Town  \r\ntitle2=\xA0nbsp\xA0\r\n   x2=4\r\n"},
        {"comments", "[portal];comment\r\n;x=5\r\nx=6 ; comment\r\n#y=7\r\ny=8\r\n//z=9\r\n"
                     "  ;title=hidden\r\ntitle=shown # too\r\n"},
        {"empty values", "[portal]\r\nx=\r\ntitle=\r\ntitle2= \r\ny\r\ny=5\r\nz =\r\n"},
        {"a line without '=' hides the key", "[portal]\r\ntitle\r\ntitle=late\r\nx2\r\nx2=9\r\n"},
        {"nameless lines", "[portal]\r\n=v0\r\n = v1\r\nx=1\r\n"},
        {"'=' in a value and a key", "[portal]\r\ntitle=a=b\r\nx=b=c\r\ny = = 4\r\n"},
        {"the reader's missing mark as a value", "[portal]\r\nx=\x01portals: no such key\x01\r\n"
                                                 "title=\x01portals: no such key\x01\r\n"},
        {"NUL in a value and a name", std::string("[portal]\r\nx=1\0junk\r\n\0y=2\r\nti\0tle=3\r\n"
                                                  "title=T\0U\r\n",
                                                  47)},
        {"CR line ends", "[portal]\rx=1\ry=2\rtitle=CR\r"},
        {"no line end after the last line", "[portal]\r\nx=1\r\ntitle=last   "},
        {"control bytes and 8-bit text", "[portal]\r\ntitle=caf\xE9 \x81\x8D\x8F\x90\x9D\r\n"
                                         "title2=a\x1A\r\nx=\x1A"
                                         "5\x1A\r\n"},
        {"numbers odd but read", "[portal]\r\nx=12.5abc\r\ny=inf\r\nz=nan\r\nx2=0x10\r\ny2=-0\r\n"
                                 "z2=1e999\r\n"},
        {"no [portal]", "[other]\r\nx=1\r\ntitle=Other\r\n"},
        {"keys before any header", "x=1\r\ntitle=Nameless\r\n"},
        {"an empty file", ""},
        {"only the header", "[portal]"},
        {"[portal] without its ']'", "[portal\r\nx=1\r\n"},
        {"header spelled oddly", "  [ PORTAL ]  junk\r\nx=1\r\n[portal]\r\nx=2\r\n"},
        {"two [portal] sections",
         "[portal]\r\nx=1\r\n[other]\r\ny=5\r\n[PORTAL]\r\ny=2\r\ntitle=T\r\n"},
        {"the same key in two [portal] sections", "[portal]\r\nx=1\r\n[portal]\r\nx=2\r\n"},
        {"UTF-16 LE with its BOM",
         utf16le("[portal]\r\nx=1.5\r\ny= -2 \r\ntitle=Caf\xE9\r\ntitle2=\"q\"\r\n")},
        {"UTF-16 BE with its BOM", utf16be("[portal]\r\nx=3\r\ntitle=Caf\xE9\r\n")},
        {"UTF-16 LE without a BOM", utf16le("[portal]\r\nx=3\r\n").substr(2)},
        {"UTF-8 with its BOM",
         "\xEF\xBB\xBF[portal]\r\nx=4\r\ntitle=caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\r\n"},
        {"utf8 best fit",
         "\xEF\xBB\xBF[portal]\r\n\xEF\xBD\x98=fullwidth\r\nt\xC4\xB0tle=dotted\r\n"},
    };
    // Titles at and past the buffer: 254 characters are kept, and a quoted one is cut as the
    // service cuts it.
    for (std::size_t length : {253u, 254u, 255u, 256u, 300u}) {
        cases.push_back({"title of " + std::to_string(length),
                         "[portal]\r\ntitle=" + repeated('t', length) + "\r\nx=1\r\n"});
        cases.push_back({"quoted title of " + std::to_string(length),
                         "[portal]\r\ntitle=\"" + repeated('q', length) + "\"\r\nx=1\r\n"});
    }
    cases.push_back({"number of 300 digits", "[portal]\r\nx=" + repeated('7', 300) + "\r\n"});
    // The section's first buffer (2048) filled to its last bytes: lines of 2045 to 2048
    // characters with their NULs.
    for (std::size_t length : {2038u, 2039u, 2040u, 2041u}) {
        cases.push_back({"section of " + std::to_string(length + 7) + " characters",
                         "[portal]\r\ntitle=" + repeated('s', length) + "\r\n"});
    }
    // Past 32 KB: a section the service hands out only in part, and one that fits after
    // 40 KB of another.
    cases.push_back({"a [portal] section past 32 KB",
                     "[portal]\r\nx=1\r\njunk=" + repeated('j', 40000) + "\r\ntitle=After\r\n",
                     SectionRead::keyByKey});
    cases.push_back({"a title past 32 KB",
                     "[portal]\r\ny=2\r\ntitle=" + repeated('a', 33000) + "\r\n",
                     SectionRead::keyByKey});
    cases.push_back({"a file past 32 KB, [portal] small",
                     "[other]\r\nk=" + repeated('b', 40000) + "\r\n" + wizard});
    return cases;
}

// The files of the INI corpus (its "file" lines, with C escapes and "text"*N repeats):
// each case's initial file, named by its case.
inline std::vector<FileCase> corpusFiles(const char* casesPath) {
    std::vector<FileCase> files;
    std::ifstream in(casesPath, std::ios::binary);
    std::string line;
    // The case under way: its name (empty before the first), its file (when it has one).
    std::string name;
    std::string bytes;
    bool hasFile = false;
    bool target = false;
    const auto flush = [&] {
        if (!name.empty() && hasFile && !target) {
            files.push_back({name, bytes, SectionRead::either});
        }
        name.clear();
        bytes.clear();
        hasFile = false;
        target = false;
    };
    const auto hexValue = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("case ", 0) == 0) {
            flush();
            name = line.substr(5);
        } else if (line.rfind("target ", 0) == 0) {
            target = true;
        } else if (line.rfind("file ", 0) == 0 && !name.empty()) {
            hasFile = true;
            std::string& out = bytes;
            std::size_t at = 5;
            while (at < line.size()) {
                if (line[at] != '"') {
                    ++at;
                    continue;
                }
                std::string text;
                for (++at; at < line.size() && line[at] != '"'; ++at) {
                    if (line[at] != '\\') {
                        text += line[at];
                        continue;
                    }
                    const char escaped = line[++at];
                    if (escaped == 'x') {
                        text +=
                            static_cast<char>(hexValue(line[at + 1]) * 16 + hexValue(line[at + 2]));
                        at += 2;
                    } else {
                        text += escaped == 'r'   ? '\r'
                                : escaped == 'n' ? '\n'
                                : escaped == 't' ? '\t'
                                : escaped == '0' ? '\0'
                                                 : escaped;
                    }
                }
                ++at;
                std::size_t count = 1;
                if (at < line.size() && line[at] == '*') {
                    count = 0;
                    for (++at; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
                        count = count * 10 + static_cast<std::size_t>(line[at] - '0');
                    }
                }
                for (std::size_t i = 0; i < count; ++i) {
                    out += text;
                }
            }
        }
    }
    flush();
    return files;
}

inline std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out.size() > 80 ? out.substr(0, 80) + "..." : out;
}

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the comparison of one file saw.
struct Comparison {
    std::vector<std::string> differences;
    std::size_t keysCompared = 0;
    std::size_t keysLeftToTheService = 0; // the lines could not tell: the reader asks by key
    bool readWhole = false;               // the portal section came in one read
};

// The record and findings of the file read both ways.
inline void comparePortalReads(const char* path, Comparison& result) {
    PortalList list;
    ValueFindings byKey;
    ValueFindings bySection;
    const PortalRecord expected = readPortalFileKeyByKey(list, path, &byKey);
    const PortalRecord actual = readPortalFile(list, path, &bySection);
    result.readWhole = isPortalSectionReadWhole(path);
    const float expectedNumbers[6] = {expected.first.position.x,  expected.first.position.y,
                                      expected.first.position.z,  expected.second.position.x,
                                      expected.second.position.y, expected.second.position.z};
    const float actualNumbers[6] = {actual.first.position.x,  actual.first.position.y,
                                    actual.first.position.z,  actual.second.position.x,
                                    actual.second.position.y, actual.second.position.z};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!sameBits(expectedNumbers[i], actualNumbers[i])) {
            result.differences.push_back(std::string("record ") + coordinateKeys[i] + ": " +
                                         std::to_string(expectedNumbers[i]) + " by key, " +
                                         std::to_string(actualNumbers[i]) + " by section");
        }
    }
    const auto compareTitle = [&](const char* key, const char* byKeyTitle,
                                  const char* bySectionTitle) {
        if (std::strcmp(byKeyTitle, bySectionTitle) != 0) {
            result.differences.push_back(std::string("record ") + key + ": \"" + shown(byKeyTitle) +
                                         "\" by key, \"" + shown(bySectionTitle) + "\" by section");
        }
    };
    compareTitle(firstTitleKey, expected.first.title, actual.first.title);
    compareTitle(secondTitleKey, expected.second.title, actual.second.title);
    std::vector<std::string> byKeyMessages;
    std::vector<std::string> bySectionMessages;
    for (const ValueFinding& finding : byKey.items) {
        byKeyMessages.push_back(finding.key + ": " + finding.message);
    }
    for (const ValueFinding& finding : bySection.items) {
        bySectionMessages.push_back(finding.key + ": " + finding.message);
    }
    if (byKeyMessages != bySectionMessages || byKey.missingNumbers != bySection.missingNumbers) {
        std::string text = "findings differ: by key";
        for (const std::string& message : byKeyMessages) {
            text += " [" + shown(message) + "]";
        }
        text += "; by section";
        for (const std::string& message : bySectionMessages) {
            text += " [" + shown(message) + "]";
        }
        result.differences.push_back(text);
    }
}

// Names NUL-ended in `list`, up to its double NUL.
inline std::vector<std::string> namesIn(std::string_view list) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < list.size() && list[at] != '\0') {
        const std::size_t end = list.find('\0', at);
        names.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Every key of every section of the file: the section's lines against reads by key.
inline void compareKeyReads(const std::string& fileCase, const char* path, Comparison& result) {
    constexpr const char* mark = "\x01no such key\x01";
    std::string sectionNames(70000, '\0');
    const std::uint32_t listed =
        GetPrivateProfileStringA(nullptr, nullptr, "", sectionNames.data(),
                                 static_cast<std::uint32_t>(sectionNames.size()), path);
    std::vector<std::string> sections = namesIn(std::string_view(sectionNames.data(), listed + 1));
    sections.push_back("");
    sections.push_back(portalSection);
    for (const std::string& section : sections) {
        // A name with blanks at its ends (kept by a NUL after them) is found by a section
        // read, which takes the name as given, but never by a read by key, which trims it.
        if (!section.empty() && (isIniSpace(section.front()) || isIniSpace(section.back()))) {
            continue;
        }
        std::string lines(70000, '\0');
        const std::uint32_t count = GetPrivateProfileSectionA(
            section.c_str(), lines.data(), static_cast<std::uint32_t>(lines.size()), path);
        lines.resize(count + 1);
        std::vector<std::string> keys = {"x", "y", "z", "x2", "y2", "z2", "title", "title2"};
        for (const std::string& line : namesIn(lines)) {
            keys.push_back(line.substr(0, line.find('=')));
        }
        for (const std::string& key : keys) {
            // Whether the key is there at all, asked with room for the whole mark.
            std::string probe(256, '\0');
            GetPrivateProfileStringA(section.c_str(), key.c_str(), mark, probe.data(), 255, path);
            const bool missingByKey = std::strcmp(probe.c_str(), mark) == 0;
            for (std::uint32_t size : {255u, 6u, 2u, 1u}) {
                std::string fromLines(size, '\0');
                const IniSectionValue value =
                    findIniSectionValue(lines, key, fromLines.data(), size);
                if (value == IniSectionValue::askService) {
                    ++result.keysLeftToTheService;
                    continue;
                }
                ++result.keysCompared;
                std::string byKey(size, '\0');
                GetPrivateProfileStringA(section.c_str(), key.c_str(), "", byKey.data(), size,
                                         path);
                const bool agree =
                    value == IniSectionValue::missing
                        ? missingByKey
                        : !missingByKey && std::strcmp(byKey.c_str(), fromLines.c_str()) == 0;
                if (!agree && !isKnownDifference(fileCase, key)) {
                    result.differences.push_back("[" + shown(section) + "] " + shown(key) +
                                                 " size " + std::to_string(size) + ": by key " +
                                                 (missingByKey
                                                      ? std::string("missing")
                                                      : "\"" + shown(byKey.c_str()) + "\"") +
                                                 ", from the lines " +
                                                 (value == IniSectionValue::missing
                                                      ? std::string("missing")
                                                      : "\"" + shown(fromLines.c_str()) + "\""));
                }
            }
        }
    }
}

// Both comparisons of a file at `path`.
inline Comparison compareReads(const FileCase& file, const char* path) {
    Comparison result;
    comparePortalReads(path, result);
    if (isKnownDifference(file.name, "*")) {
        result.differences.clear();
    }
    compareKeyReads(file.name, path, result);
    if (file.expected != SectionRead::either &&
        result.readWhole != (file.expected == SectionRead::whole)) {
        result.differences.push_back(result.readWhole
                                         ? "the section was read whole, past the service's limit"
                                         : "the section was read key by key");
    }
    return result;
}

} // namespace sectionreads
