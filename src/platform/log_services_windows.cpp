// The log's system services over kernel32, as the plug-in's other file calls.

#include "platform/log_services.h"

#include "platform/windows_api.h"

#include <cstdio>
#include <string>

struct LineFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

LineFile* createLineFile(const char* path) {
    // Others may read it while the game runs: a player opens it to see what happened.
    // CREATE_NEW fails on anything standing there, a link included.
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return new LineFile{handle};
}

namespace {
// The system's full final path of what `path` opens as itself (a link, not what it leads
// to); empty when nothing opens there.
std::string finalPathOf(const char* path) {
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    char text[MAX_PATH * 2] = {};
    const DWORD length = GetFinalPathNameByHandleA(handle, text, sizeof text, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    return length > 0 && length < sizeof text ? std::string(text, length) : std::string();
}

// True when the entry at `path` opens as itself, in its own folder. Windows opens a link
// itself; Wine shows a link of the host's file system as the file it leads to, and would
// move or remove that file. The folder's final path is compared, not the path as given, so
// that a drive letter made by SUBST or a short name resolve alike on both sides.
bool opensAsItself(const char* path) {
    const std::string text(path);
    const std::size_t slash = text.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string entry = finalPathOf(path);
    std::string expected = finalPathOf(folder.c_str());
    if (entry.empty() || expected.empty()) {
        return false;
    }
    if (expected.back() != '\\') {
        expected += '\\';
    }
    expected += name;
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry.c_str(),
                          static_cast<int>(entry.size()), expected.c_str(),
                          static_cast<int>(expected.size())) == CSTR_EQUAL;
}
} // namespace

bool moveEntry(const char* from, const char* to) {
    // MoveFileExA moves a link (a reparse point) itself, and replaces one at `to` itself
    // (under Wine too: the host's rename(2)).
    return opensAsItself(from) && MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool removeEntry(const char* path) {
    // DeleteFileA removes a link itself and refuses a folder.
    return opensAsItself(path) && DeleteFileA(path) != FALSE;
}

bool writeToLineFile(LineFile* file, std::string_view bytes) {
    if (file == nullptr) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(file->handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) != FALSE &&
           written == bytes.size();
}

void closeLineFile(LineFile* file) {
    if (file != nullptr) {
        CloseHandle(file->handle);
        delete file;
    }
}

std::string timeOfDayText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16] = {};
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(now.wHour),
                  static_cast<unsigned>(now.wMinute), static_cast<unsigned>(now.wSecond));
    return text;
}

std::string dateText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(now.wYear),
                  static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
    return text;
}

std::string currentFolderText() {
    char folder[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

int lastSystemError() {
    return static_cast<int>(GetLastError());
}

void setLastSystemError(int code) {
    SetLastError(static_cast<DWORD>(code));
}

std::string systemErrorText(int code) {
    char text[512] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // The system's texts end in a line break (and often a full stop) of their own.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        message = "system error " + std::to_string(code);
    }
    return message;
}

int fileNotFoundError() {
    return ERROR_FILE_NOT_FOUND;
}

int accessDeniedError() {
    return ERROR_ACCESS_DENIED;
}
