// File-system questions and moves over the Windows ANSI file calls, in the ANSI code page
// as every other path of the plug-in; a move goes over the wide calls, since the file's long
// name may be one the code page cannot hold.

#include "platform/file_system.h"

#include "platform/windows_api.h"

bool pathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool isReadOnlyFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool isFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isRealFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool makeFolder(const char* path) {
    if (CreateDirectoryA(path, nullptr) != FALSE) {
        return true;
    }
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {
// Text in a code page as UTF-16; empty when it is not text of that code page.
std::wstring wideOf(UINT codePage, std::string_view text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    const int count =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
    if (count <= 0 || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size,
                                          wide.data(), count) != count) {
        return std::wstring();
    }
    return wide;
}

std::string utf8Of(const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    if (count <= 0 || WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), count,
                                          nullptr, nullptr) != count) {
        return std::string();
    }
    return text;
}

// The path of the entry `name` (UTF-8) in the folder (ANSI); empty when either is no text.
std::wstring widePathOf(const char* folder, const std::string& name) {
    const std::wstring wideFolder = wideOf(CP_ACP, folder);
    const std::wstring wideName = wideOf(CP_UTF8, name);
    if (wideFolder.empty() || wideName.empty()) {
        return std::wstring();
    }
    return wideFolder + L"\\" + wideName;
}
} // namespace

bool hasEntryNamed(const char* folder, const std::string& name) {
    const std::wstring path = widePathOf(folder, name);
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool moveNamedEntry(const char* fromFolder, const std::string& name, const char* toFolder,
                    const std::string& toName) {
    const std::wstring from = widePathOf(fromFolder, name);
    const std::wstring to = widePathOf(toFolder, toName);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    return !from.empty() && !to.empty() && MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
}

bool moveFileIntoFolder(const char* from, const char* folder, NamePicker pick,
                        MovedFileNames* names) {
    // In UTF-16 from here on: the file's long name may be one the code page cannot hold.
    const std::wstring wideFrom = wideOf(CP_ACP, from);
    if (wideFrom.empty() || wideOf(CP_ACP, folder).empty()) {
        return false;
    }
    // The search gives the entry's long name, also when the path ends in its short name.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wideFrom.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    const std::string name = utf8Of(found.cFileName);
    if (name.empty()) {
        return false;
    }
    const std::string picked =
        pick(name, [&](const std::string& candidate) { return hasEntryNamed(folder, candidate); });
    const std::wstring to = widePathOf(folder, picked);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (picked.empty() || to.empty() || MoveFileExW(wideFrom.c_str(), to.c_str(), 0) == FALSE) {
        return false;
    }
    if (names != nullptr) {
        *names = MovedFileNames{name, picked};
    }
    return true;
}

std::string pathAsStored(const std::string& path) {
    // The file system itself compares names without regard to case.
    return path;
}
