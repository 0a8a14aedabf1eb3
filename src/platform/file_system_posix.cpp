// File-system questions over POSIX stat and mkdir.

#include "platform/file_system.h"

#include <sys/stat.h>

bool pathExists(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0;
}

bool makeFolder(const char* path) {
    return mkdir(path, 0777) == 0;
}
