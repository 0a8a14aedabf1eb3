// The log's system services over kernel32, as the plug-in's other file calls.

#include "platform/log_services.h"

#include "platform/windows_api.h"

#include <cstdio>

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

bool moveEntry(const char* from, const char* to) {
    // MoveFileExA moves a link (a reparse point) itself, and replaces one at `to` itself.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool removeEntry(const char* path) {
    // DeleteFileA removes a link itself and refuses a folder.
    return DeleteFileA(path) != FALSE;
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
