// File-system questions over GetFileAttributesA and CreateDirectoryA, in the ANSI code page
// as every other path of the plug-in.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // the C++ library's Windows configuration may define it first
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/file_system.h"

bool pathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool makeFolder(const char* path) {
    return CreateDirectoryA(path, nullptr) != FALSE;
}
