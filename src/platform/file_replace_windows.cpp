// Replacing a file in one step on Windows: a copy beside the target and MoveFileExA.

#include "platform/file_replace.h"

#include "platform/windows_api.h"

#include <string>

namespace {
constexpr int nameAttempts = 100;

// With no separator at all the INI service would look in the Windows folder: name the
// current folder explicitly.
std::string folderPartOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".\\") : path.substr(0, separator + 1);
}

// A name no other save uses at the same time: the process and a counter, taken exclusively.
HANDLE createTempFile(const std::string& folder, std::string& tempPath) {
    static LONG counter = 0;
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        tempPath = folder + "~portals-save-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(InterlockedIncrement(&counter)) + ".tmp";
        HANDLE file = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool copyBytes(HANDLE from, HANDLE to) {
    char buffer[64 * 1024];
    for (;;) {
        DWORD count = 0;
        if (ReadFile(from, buffer, sizeof buffer, &count, nullptr) == FALSE) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        DWORD written = 0;
        if (WriteFile(to, buffer, count, &written, nullptr) == FALSE || written != count) {
            return false;
        }
    }
}
} // namespace

bool copyToTempFile(const char* target, std::string& tempPath, LinkAtTarget link) {
    HANDLE source = INVALID_HANDLE_VALUE;
    const DWORD attributes = GetFileAttributesA(target);
    const bool isLink =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool throughLink = isLink && link == LinkAtTarget::readThrough;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Windows refuses to replace it, Wine does not: refuse it everywhere, as a write
        // into it was refused before.
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    } else if (!isLink || throughLink) {
        // The open follows a link as the INI service's does; one to nothing fails here.
        source = CreateFileA(target, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (source == INVALID_HANDLE_VALUE) {
            return false;
        }
        // Only files on disk: a device name or a pipe would give endless or blocking reads.
        BY_HANDLE_FILE_INFORMATION opened{};
        const bool diskFile = GetFileType(source) == FILE_TYPE_DISK;
        const bool readOnly =
            throughLink && (GetFileInformationByHandle(source, &opened) == FALSE ||
                            (opened.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0);
        if (!diskFile || readOnly) {
            CloseHandle(source);
            return false;
        }
    }
    HANDLE file = createTempFile(folderPartOf(target), tempPath);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok && source != INVALID_HANDLE_VALUE) {
        ok = copyBytes(source, file);
    }
    if (source != INVALID_HANDLE_VALUE) {
        CloseHandle(source);
    }
    if (file != INVALID_HANDLE_VALUE) {
        ok = CloseHandle(file) != FALSE && ok;
        if (!ok) {
            DeleteFileA(tempPath.c_str());
        }
    }
    return ok;
}

bool replaceWithTempFile(const char* tempPath, const char* target) {
    return MoveFileExA(tempPath, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

void removeTempFile(const char* tempPath) {
    DeleteFileA(tempPath);
}
