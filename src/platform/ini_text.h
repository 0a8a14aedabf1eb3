// INI text as the Windows INI service sees it, for our own service off Windows: the bytes
// of a file parsed into sections and entries, edited, and written back. Pure functions on
// memory; ini_service_posix.cpp does the files. Files in UTF-8 (with BOM) or UTF-16 are
// held as UTF-8 text inside (lone UTF-16 surrogates kept as their 3-byte forms so that a
// rewrite keeps them); files without a BOM are held as their bytes.
// Names are ASCII case-insensitive; the caller's text is Windows-1252 (what the A API takes).
#pragma once

#include "platform/ini_section.h" // isIniSpace, trimIni, stripIniQuotes: the rules lookups share

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class IniEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

// One line of a section: `name=value`, or a line without '=' (kept, never read).
struct IniEntry {
    std::string name;
    std::string value;
    bool hasValue = false;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

// sections[0] is the nameless part before the first header; an empty file has no sections.
struct IniDocument {
    IniEncoding encoding = IniEncoding::Ansi;
    std::vector<IniSection> sections;
};

// ---- Reading and writing whole files -------------------------------------------------
// Parses file bytes; any bytes are accepted.
IniDocument parseIniDocument(std::string_view fileBytes);
// The bytes of a rewritten file: BOM, `[name]` and `name=value` lines ending in CRLF.
std::string serializeIniDocument(const IniDocument& document);

// ---- Text conversion ----------------------------------------------------------------
// The caller's 8-bit text in the document's own form.
std::string toDocumentText(IniEncoding encoding, std::string_view ansiText);
// Document text as 8-bit text for the caller ('?' where Windows-1252 has no fit).
std::string toAnsiText(IniEncoding encoding, std::string_view documentText);

// ---- Lookups (names in document form) -------------------------------------------------
// The first entry called `key` in the first section called `section`, names trimmed;
// null when there is none.
const IniEntry* findIniEntry(const IniDocument& document, std::string_view section,
                             std::string_view key);
// The names of all named sections, each followed by a NUL, in document form.
std::string listIniSections(const IniDocument& document);
// The listed keys of the first section named exactly `section` (not trimmed), each followed
// by a NUL; false when there is no such section.
bool listIniKeys(const IniDocument& document, std::string_view section, std::string& out);
// The lines of the first section called `section` (not trimmed), each followed by a NUL:
// `name=value`, or the bare name of a line without '='; lines whose name starts with ';'
// are left out. Empty when there is no such section.
std::string listIniSectionLines(const IniDocument& document, std::string_view section);

// ---- Edits (names and value in document form); each returns whether anything changed ---
bool setIniValue(IniDocument& document, std::string_view section, std::string_view key,
                 std::string_view value);
bool deleteIniKey(IniDocument& document, std::string_view section, std::string_view key);
bool deleteIniSection(IniDocument& document, std::string_view section);
