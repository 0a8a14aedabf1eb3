// The log's system services over POSIX calls.

#include "platform/log_services.h"

#include "platform/file_write_posix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

struct LineFile {
    int fd = -1;
};

LineFile* createLineFile(const char* path) {
    // O_EXCL fails on anything standing there, a link included; O_NONBLOCK keeps a special
    // file from holding the start should one appear in between (a plain file ignores it).
    const int fd =
        open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    return new LineFile{fd};
}

bool moveEntry(const char* from, const char* to) {
    // Windows never replaces a read-only file: refused here too, so that the play off Windows
    // is the game's.
    struct stat target {};
    if (lstat(to, &target) == 0 && S_ISREG(target.st_mode) && (target.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    // rename(2) acts on the entries themselves and replaces the one at `to` in one step.
    return std::rename(from, to) == 0;
}

bool removeEntry(const char* path) {
    // unlink(2) removes a link itself and refuses a folder.
    return unlink(path) == 0;
}

bool writeToLineFile(LineFile* file, std::string_view bytes) {
    return file != nullptr && writeAllBytes(file->fd, bytes);
}

void closeLineFile(LineFile* file) {
    if (file != nullptr) {
        close(file->fd);
        delete file;
    }
}

std::string timeOfDayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::string dateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string currentFolderText() {
    char folder[PATH_MAX] = {};
    return getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string();
}

int lastSystemError() {
    return errno;
}

void setLastSystemError(int code) {
    errno = code;
}

std::string systemErrorText(int code) {
    return std::strerror(code);
}

int fileNotFoundError() {
    return ENOENT;
}

int accessDeniedError() {
    return EACCES;
}
