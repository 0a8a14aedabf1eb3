// The Windows INI service, for builds off Windows (the emulated host, the sandbox, the
// tests). Same signatures and the same observable behaviour as GetPrivateProfileStringA,
// GetPrivateProfileSectionA and WritePrivateProfileStringA on Windows (compared under Wine by
// tests/ini_corpus): ASCII case-insensitive names, trimmed names and values, one pair of matching
// quotes removed from a value, no comment syntax, first section and key of a name win, UTF-8 and
// UTF-16 files with a BOM read as Windows-1252 text, truncation to size - 1 with a terminator,
// writes that rewrite the whole file with CRLF line ends. Paths are POSIX paths, taken as given.
//
// NOTE: keeps one process-wide object, its cache of the last file read (and the lock over
// it), because the service it stands in for keeps one per process on Windows: every caller
// in the process shares what that cache holds, which the plug-in's reload rules depend on.
#pragma once

#include <cstdint>

// Copies the value (or the default) into `out`; returns the number of characters copied.
// A null section lists the sections, a null key the keys of the section. The default is
// given for a missing file, section or key, and for a path that is not a readable file.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* out, std::uint32_t size,
                                       const char* path);
// Copies the lines of the first section of that name (not trimmed) into `out`, each ended
// by a NUL, with one more NUL after the last; returns the characters copied without that
// last NUL. A list whole only with a byte to spare: else its first size - 2 characters,
// two NULs, and size - 2. No section, file or readable path: two NULs and 0. `size` must be
// at least 2 (Windows' own service fails below that).
std::uint32_t GetPrivateProfileSectionA(const char* section, char* out, std::uint32_t size,
                                        const char* path);
// Writes key=value into the section, creating the file if needed (never its folder).
// A null value deletes the key, a null key the section. Returns 1 on success, 0 on failure.
// Section, key and value all null flush the service's cache of the file (of every file for a
// null path) without touching it, and return 0.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* path);
