// One INI section read whole, as GetPrivateProfileSectionA hands it out, and a key's value
// taken from it by the rules GetPrivateProfileStringA applies to the file: a reader that
// needs several keys of one section asks the service once instead of once per key. Pure
// text functions, the same on every platform; the service itself is Windows' or, off
// Windows, our stand-in (platform/ini_service.h), which shares the whitespace and quote
// rules below.
//
// NOTE: on a file in UTF-8 or UTF-16 the service hands out key names converted to 8-bit
// text by Windows' best fit, so a name written with a letter outside Windows-1252 that fits
// an ASCII letter (a full-width x, a dotted capital I) matches here but not in a lookup by
// key. No portal file written by the plug-in has such a name.
#pragma once

#include <cstdint>
#include <string_view>

// The largest section buffer the service fills, in characters with its NULs: a section
// that needs more is read key by key.
constexpr std::uint32_t iniSectionLimit = 32767;

// The whitespace of names and values: the C isspace set and ^Z (0x1A, an old end of file).
bool isIniSpace(char c);
// `text` without the whitespace at both ends, as lookups compare names and take values.
std::string_view trimIni(std::string_view text);
// `text` without one pair of matching quotes around it, if it has them.
std::string_view stripIniQuotes(std::string_view text);

enum class IniSectionValue {
    found,      // `out` holds the value as GetPrivateProfileStringA gives it
    missing,    // no line of that key, or its first line has no '=': the default applies
    askService, // the lines cannot tell what the service gives: ask it for this key
};

// The value of `key` among `lines` (the service's NUL-ended lines, `name=value` or a bare
// name), cut to `size` - 1 characters and ended by a NUL in `out`, as a read of that key
// with a buffer of `size` gives it. `size` is at least 1.
IniSectionValue findIniSectionValue(std::string_view lines, std::string_view key, char* out,
                                    std::uint32_t size);
