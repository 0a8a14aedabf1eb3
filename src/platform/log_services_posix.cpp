// The log's system services over POSIX calls.

#include "platform/log_services.h"

#include "platform/file_write_posix.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

struct LineFile {
    int fd = -1;
};

LineFile* createLineFile(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    return new LineFile{fd};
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
