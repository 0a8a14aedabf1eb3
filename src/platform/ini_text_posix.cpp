// INI text: parsing, rewriting, lookups and edits, following what the Windows INI service
// does (as observed under Wine 8), including its odd corners, so that a file reads and
// rewrites the same on both sides. See tests/ini_corpus for the cases compared.
//
// Index of this file:
//   CHARACTERS   whitespace, Windows-1252 and its best fit, UTF-8 and UTF-16
//   PARSING      file bytes to sections and entries
//   WRITING      sections and entries back to file bytes
//   LOOKUPS      finding and listing names
//   EDITS        setting and deleting

#include "platform/ini_text.h"

#include "platform/ascii_text.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Unicode of the Windows-1252 bytes 0x80-0x9F; the five bytes the code page leaves undefined
// stand for the C1 controls of the same number, as on Windows.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows' best fit of U+0100-U+017F (Latin Extended-A) to Windows-1252, one byte each.
constexpr std::string_view bestFitLatinExtendedA =
    "AaAaAaCcCcCcCcDd\xD0"
    "dEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKk?LlLlLl??LlNnNnNn???OoOoOo\x8C\x9C"
    "RrRrRrSsSsSs\x8A\x9ATtTtTtUuUuUuUuUuUuWwYy\x9FZzZz\x8E\x9E?";

// A few more best fits seen on Windows; everything else without a byte becomes '?'.
struct BestFit {
    char32_t codePoint;
    char byte;
};
constexpr std::array<BestFit, 3> bestFitOthers = {{
    {0x2002, ' '}, // en space
    {0x2010, '-'}, // hyphen
    {0x3000, ' '}, // ideographic space
}};
constexpr char32_t fullwidthFirst = 0xFF01; // fullwidth '!' ... '~' fit their ASCII forms
constexpr char32_t fullwidthLast = 0xFF5E;

// =====================================================================================
// CHARACTERS
// =====================================================================================

char32_t cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? cp1252High[byte - 0x80] : byte;
}

void appendUnicodeAsAnsi(std::string& out, char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out += static_cast<char>(cp);
        return;
    }
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == cp) {
            out += static_cast<char>(0x80 + i);
            return;
        }
    }
    if (cp >= 0x100 && cp < 0x180) {
        out += bestFitLatinExtendedA[cp - 0x100];
        return;
    }
    if (cp >= fullwidthFirst && cp <= fullwidthLast) {
        out += static_cast<char>(cp - fullwidthFirst + '!');
        return;
    }
    for (const BestFit& fit : bestFitOthers) {
        if (fit.codePoint == cp) {
            out += fit.byte;
            return;
        }
    }
    // Windows works in UTF-16 units: a character beyond U+FFFF is two of them, two '?'.
    out += cp > 0xFFFF ? "??" : "?";
}

// Encodes any code point up to U+10FFFF, lone surrogates included (as 3 bytes).
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next code point of document text, which our own encoder made, so it is well formed.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra && pos < text.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

// One UTF-8 sequence from a file, after its lead byte at bytes[pos - 1]. Invalid input takes
// as many bytes per U+FFFD as Windows' decoder does: the lead and every continuation byte
// read before the sequence went wrong.
char32_t decodeUtf8Sequence(unsigned char lead, std::string_view bytes, std::size_t& pos) {
    int length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    constexpr std::array<unsigned char, 4> leadMask = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & leadMask[static_cast<std::size_t>(length)];
    std::size_t end = pos + static_cast<std::size_t>(length);
    if (end > bytes.size()) {
        pos = bytes.size();
        return replacementCharacter;
    }
    auto continuation = [&](std::size_t index) {
        return static_cast<unsigned char>(static_cast<unsigned char>(bytes[index]) ^ 0x80);
    };
    switch (length) {
    case 3:
        if (continuation(end - 3) >= 0x40) {
            break;
        }
        cp = (cp << 6) | continuation(end - 3);
        ++pos;
        if (cp < 0x10) {
            break;
        }
        [[fallthrough]];
    case 2:
        if (continuation(end - 2) >= 0x40) {
            break;
        }
        cp = (cp << 6) | continuation(end - 2);
        if (cp >= (0x110000 >> 6)) {
            break;
        }
        ++pos;
        if (cp < 0x20 || (cp >= (0xD800 >> 6) && cp <= (0xDFFF >> 6))) {
            break;
        }
        [[fallthrough]];
    case 1:
        if (continuation(end - 1) >= 0x40) {
            break;
        }
        cp = (cp << 6) | continuation(end - 1);
        ++pos;
        if (cp < 0x80) {
            break;
        }
        return cp;
    default:
        break;
    }
    return replacementCharacter;
}

std::string decodeUtf8File(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[pos++]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
        } else {
            appendUtf8(out, decodeUtf8Sequence(lead, bytes, pos));
        }
    }
    return out;
}

std::string decodeUtf16File(std::string_view bytes, bool bigEndian) {
    std::vector<char16_t> units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    // Windows reads an odd last byte as a unit of its own.
    if (bytes.size() % 2 != 0) {
        units.push_back(static_cast<unsigned char>(bytes.back()));
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        bool high = cp >= 0xD800 && cp <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        appendUtf8(out, cp);
    }
    return out;
}

void appendUtf16(std::string& out, char32_t cp, bool bigEndian) {
    auto appendUnit = [&](char32_t unit) {
        auto high = static_cast<char>(unit >> 8);
        auto low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (cp >= 0x10000) {
        appendUnit(0xD800 + ((cp - 0x10000) >> 10));
        appendUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        appendUnit(cp);
    }
}

// =====================================================================================
// PARSING
// =====================================================================================

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isIniSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isIniSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Windows keeps names and values as C strings: a NUL ends them.
std::string cutAtNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

IniEncoding detectEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return IniEncoding::Utf8;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return IniEncoding::Utf16Le;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return IniEncoding::Utf16Be;
    }
    return IniEncoding::Ansi;
}

} // namespace

IniDocument parseIniDocument(std::string_view fileBytes) {
    IniDocument document;
    if (fileBytes.empty()) {
        return document;
    }
    document.encoding = detectEncoding(fileBytes);
    std::string decoded;
    std::string_view text = fileBytes;
    if (document.encoding == IniEncoding::Utf8) {
        decoded = decodeUtf8File(fileBytes.substr(3));
        text = decoded;
    } else if (document.encoding != IniEncoding::Ansi) {
        decoded = decodeUtf16File(fileBytes.substr(2), document.encoding == IniEncoding::Utf16Be);
        text = decoded;
    }

    document.sections.emplace_back();
    bool previousNameless = false;
    bool hasPrevious = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A plain scan: find_first_of asks memchr of the two-character set for every byte.
        std::size_t lineEnd = pos;
        while (lineEnd < text.size() && text[lineEnd] != '\r' && text[lineEnd] != '\n') {
            ++lineEnd;
        }
        std::string_view line = trimIni(text.substr(pos, lineEnd - pos));
        pos = lineEnd;
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) {
            ++pos;
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                document.sections.push_back(
                    IniSection{cutAtNul(trimIni(line.substr(1, close - 1))), {}});
                hasPrevious = false;
                continue;
            }
        }
        std::size_t equals = line.find('=');
        std::string_view name =
            equals == std::string_view::npos ? line : trimRight(line.substr(0, equals));
        // Windows keeps only the first of adjacent entries without a name.
        if (name.empty() && hasPrevious && previousNameless) {
            continue;
        }
        IniEntry entry{cutAtNul(name), {}, equals != std::string_view::npos};
        if (entry.hasValue) {
            entry.value = cutAtNul(trimLeft(line.substr(equals + 1)));
        }
        previousNameless = entry.name.empty();
        hasPrevious = true;
        std::vector<IniEntry>& entries = document.sections.back().entries;
        if (entries.empty()) {
            entries.reserve(8); // a portal file's eight keys without regrowing
        }
        entries.push_back(std::move(entry));
    }
    return document;
}

// =====================================================================================
// WRITING
// =====================================================================================

std::string serializeIniDocument(const IniDocument& document) {
    std::string text;
    for (const IniSection& section : document.sections) {
        // A nameless section has no header; after `[]` its entries join the one above.
        if (!section.name.empty()) {
            text += '[' + section.name + "]\r\n";
        }
        for (const IniEntry& entry : section.entries) {
            text += entry.name;
            if (entry.hasValue) {
                text += '=' + entry.value;
            }
            text += "\r\n";
        }
    }
    switch (document.encoding) {
    case IniEncoding::Ansi:
        return text;
    case IniEncoding::Utf8:
        return "\xEF\xBB\xBF" + text;
    case IniEncoding::Utf16Le:
    case IniEncoding::Utf16Be: {
        bool bigEndian = document.encoding == IniEncoding::Utf16Be;
        std::string bytes;
        bytes.reserve(text.size() * 2 + 2);
        appendUtf16(bytes, 0xFEFF, bigEndian);
        for (std::size_t pos = 0; pos < text.size();) {
            appendUtf16(bytes, nextCodePoint(text, pos), bigEndian);
        }
        return bytes;
    }
    }
    return text;
}

std::string toDocumentText(IniEncoding encoding, std::string_view ansiText) {
    if (encoding == IniEncoding::Ansi) {
        return std::string(ansiText);
    }
    std::string out;
    for (char c : ansiText) {
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string toAnsiText(IniEncoding encoding, std::string_view documentText) {
    if (encoding == IniEncoding::Ansi) {
        return std::string(documentText);
    }
    std::string out;
    for (std::size_t pos = 0; pos < documentText.size();) {
        appendUnicodeAsAnsi(out, nextCodePoint(documentText, pos));
    }
    return out;
}

// =====================================================================================
// LOOKUPS
// =====================================================================================

namespace {
// The first section called `name` (compared as given): the only one of its name lookups read.
const IniSection* firstSectionNamed(const IniDocument& document, std::string_view name) {
    for (const IniSection& candidate : document.sections) {
        if (equalsIgnoreCase(candidate.name, name)) {
            return &candidate;
        }
    }
    return nullptr;
}

// A line whose name starts with ';': the lists leave it out.
bool isCommentLine(const IniEntry& entry) {
    return !entry.name.empty() && entry.name.front() == ';';
}
} // namespace

const IniEntry* findIniEntry(const IniDocument& document, std::string_view section,
                             std::string_view key) {
    const IniSection* found = firstSectionNamed(document, trimIni(section));
    if (found == nullptr) {
        return nullptr;
    }
    key = trimIni(key);
    // A line without '=' still hides later lines of its name.
    for (const IniEntry& entry : found->entries) {
        if (equalsIgnoreCase(entry.name, key)) {
            return &entry;
        }
    }
    return nullptr;
}

std::string listIniSections(const IniDocument& document) {
    std::string list;
    for (const IniSection& section : document.sections) {
        if (!section.name.empty()) {
            list += section.name;
            list += '\0';
        }
    }
    return list;
}

bool listIniKeys(const IniDocument& document, std::string_view section, std::string& out) {
    const IniSection* found = firstSectionNamed(document, section);
    if (found == nullptr) {
        return false;
    }
    out.clear();
    // Lines without '=' are left out too.
    for (const IniEntry& entry : found->entries) {
        if (entry.hasValue && !isCommentLine(entry)) {
            out += entry.name;
            out += '\0';
        }
    }
    return true;
}

std::string listIniSectionLines(const IniDocument& document, std::string_view section) {
    std::string lines;
    const IniSection* found = firstSectionNamed(document, section);
    if (found == nullptr) {
        return lines;
    }
    for (const IniEntry& entry : found->entries) {
        if (isCommentLine(entry)) {
            continue;
        }
        lines += entry.name;
        if (entry.hasValue) {
            lines += '=';
            lines += entry.value;
        }
        lines += '\0';
    }
    return lines;
}

// =====================================================================================
// EDITS
// =====================================================================================

bool setIniValue(IniDocument& document, std::string_view section, std::string_view key,
                 std::string_view value) {
    // New names keep trailing blanks and values keep them until the next rewrite, as on
    // Windows; lookups trim both ends.
    value = trimLeft(value);
    for (IniSection& candidate : document.sections) {
        if (!equalsIgnoreCase(candidate.name, trimIni(section))) {
            continue;
        }
        for (IniEntry& entry : candidate.entries) {
            if (equalsIgnoreCase(entry.name, trimIni(key))) {
                if (entry.hasValue && entry.value == value) {
                    return false;
                }
                entry.value = std::string(value);
                entry.hasValue = true;
                return true;
            }
        }
        candidate.entries.push_back(IniEntry{std::string(trimLeft(key)), std::string(value), true});
        return true;
    }
    document.sections.push_back(
        IniSection{std::string(trimLeft(section)),
                   {IniEntry{std::string(trimLeft(key)), std::string(value), true}}});
    return true;
}

// Deletions compare the names untrimmed, and a key is sought in every section of the name.
bool deleteIniKey(IniDocument& document, std::string_view section, std::string_view key) {
    for (IniSection& candidate : document.sections) {
        if (!equalsIgnoreCase(candidate.name, section)) {
            continue;
        }
        for (auto entry = candidate.entries.begin(); entry != candidate.entries.end(); ++entry) {
            if (equalsIgnoreCase(entry->name, key)) {
                candidate.entries.erase(entry);
                return true;
            }
        }
    }
    return false;
}

bool deleteIniSection(IniDocument& document, std::string_view section) {
    for (auto candidate = document.sections.begin(); candidate != document.sections.end();
         ++candidate) {
        if (equalsIgnoreCase(candidate->name, section)) {
            document.sections.erase(candidate);
            return true;
        }
    }
    return false;
}
