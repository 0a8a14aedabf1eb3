// File-system questions and moves over the Windows ANSI file calls, in the ANSI code page
// as every other path of the plug-in.

#include "platform/file_system.h"

#include "platform/windows_api.h"

bool pathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool isReadOnlyFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool makeFolder(const char* path) {
    if (CreateDirectoryA(path, nullptr) != FALSE) {
        return true;
    }
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool moveFileNoReplace(const char* from, const char* to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    return MoveFileExA(from, to, 0) != FALSE;
}

std::string pathAsStored(const std::string& path) {
    // The file system itself compares names without regard to case.
    return path;
}
