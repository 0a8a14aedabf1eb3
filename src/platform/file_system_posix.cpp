// File-system questions and moves over POSIX calls.

#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

bool pathExists(const char* path) {
    struct stat info {};
    return lstat(path, &info) == 0;
}

bool isReadOnlyFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool isFolder(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const char* path) {
    if (mkdir(path, 0777) == 0) {
        return true;
    }
    struct stat info {};
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool moveFileNoReplace(const char* from, const char* to) {
    // rename() replaces silently; the check before it is enough for one script moving its
    // own files.
    if (pathExists(to)) {
        return false;
    }
    return std::rename(from, to) == 0;
}
