// Folder helpers over the wide Windows file calls, shared by the Wine runner and the Wine
// measurements: what a scenario or a measurement lists and clears away.
#pragma once

#include "platform/windows_api.h"

#include <string>
#include <string_view>
#include <vector>

// The entries of a folder as Windows lists them, "." and ".." only when asked for.
inline std::vector<WIN32_FIND_DATAW> listWide(const std::wstring& folder, bool withDots = false) {
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (withDots || (name != L"." && name != L"..")) {
            entries.push_back(found);
        }
    } while (FindNextFileW(search, &found) != FALSE);
    FindClose(search);
    return entries;
}

// Removes a file, or a folder with everything in it; nothing when the path is missing.
inline void removeTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(path.c_str());
        return;
    }
    for (const WIN32_FIND_DATAW& entry : listWide(path)) {
        removeTree(path + L"\\" + entry.cFileName);
    }
    RemoveDirectoryW(path.c_str());
}
