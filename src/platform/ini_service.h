// The Windows INI service, for builds off Windows (the emulated host, the sandbox, the
// tests). Same signatures and the same observable behaviour as GetPrivateProfileStringA and
// WritePrivateProfileStringA on Windows: case-insensitive names, trimmed keys and values,
// one pair of matching quotes removed from a value, the default for a missing file, section
// or key, truncation to size - 1 with a terminator, CRLF line ends on writing. Paths are
// taken as the platform's own paths.
#pragma once

#include <cstdint>

// Copies the value (or the default) into `out`; returns the number of characters copied.
// A null section lists the sections, a null key the keys of the section.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* out, std::uint32_t size,
                                       const char* path);
// Writes key=value into the section, creating the file if needed (never its folder).
// A null value deletes the key, a null key the section. Returns 1 on success, 0 on failure.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* path);
