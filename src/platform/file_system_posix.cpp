// File-system questions and moves over POSIX calls.

#include "platform/file_system.h"

#include "platform/ascii_text.h"
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

// lstat looks at the entry itself, so a link that leads nowhere still counts as something standing
// at the path.
bool pathExists(const char* path) {
    struct stat info {};
    return lstat(path, &info) == 0;
}

// stat follows a link to the file it names, and all three write bits must be clear; a path stat
// cannot reach is not read-only.
bool isReadOnlyFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool isFolder(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Unlike isFolder, lstat does not follow links, so a link to a folder gives false here.
bool isRealFolder(const char* path) {
    struct stat info {};
    return lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const char* path) {
    // mkdir makes only this one folder; a missing parent fails it.
    if (mkdir(path, 0777) == 0) {
        return true;
    }
    // EEXIST also comes for a file at the path, so stat must confirm a folder; a link to a folder
    // passes, since stat follows it.
    struct stat info {};
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool moveFileIntoFolder(const char* from, const char* folder, NamePicker pick,
                        MovedFileNames* names) {
    if (!pathExists(from)) {
        return false;
    }
    const std::string_view fromText(from);
    // The name is what follows the last slash, and "." is the source folder when there is none:
    // "a/b.ini" gives folder "a" and name "b.ini", while "b.ini" gives "." and "b.ini".
    const std::size_t slash = fromText.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? fromText : fromText.substr(slash + 1);
    const std::string fromFolder =
        slash == std::string_view::npos ? std::string(".") : std::string(fromText.substr(0, slash));
    const auto isTaken = [&](const std::string& candidate) {
        return hasEntryNamed(folder, candidate);
    };
    const std::string picked = pick(name, isTaken);
    // An empty pick means no free name, so nothing is moved.
    if (picked.empty() || !moveNamedEntry(fromFolder.c_str(), std::string(name), folder, picked)) {
        return false;
    }
    if (names != nullptr) {
        *names = MovedFileNames{std::string(name), picked};
    }
    return true;
}

// Joined, then matched case-blind through pathAsStored, so "X.ini" is taken when the folder holds
// "x.ini".
bool hasEntryNamed(const char* folder, const std::string& name) {
    // Taken as on Windows: whatever the letter case of the name there.
    return pathExists(pathAsStored(std::string(folder) + "/" + name).c_str());
}

bool moveNamedEntry(const char* fromFolder, const std::string& name, const char* toFolder,
                    const std::string& toName) {
    const std::string from = std::string(fromFolder) + "/" + name;
    // rename() replaces silently; the check before it is enough for one script moving its
    // own files.
    return pathExists(from.c_str()) && !hasEntryNamed(toFolder, toName) &&
           std::rename(from.c_str(), (std::string(toFolder) + "/" + toName).c_str()) == 0;
}

std::string pathAsStored(const std::string& path) {
    // An exact match needs no listing.
    if (pathExists(path.c_str())) {
        return path;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    FolderListing* listing = openFolderListing(folder.c_str());
    if (listing == nullptr) {
        return path;
    }
    std::string found = path;
    // The first match in listing order wins. For "maps/Home.ini" with only "home.ini" there, the
    // result is "maps/home.ini"; for a bare name, the folder "./" is searched but not prefixed.
    while (const char* entry = readFolderEntry(listing)) {
        if (equalsIgnoreCase(entry, name)) {
            found = (slash == std::string::npos ? std::string() : folder) + entry;
            break;
        }
    }
    closeFolderListing(listing);
    return found;
}
