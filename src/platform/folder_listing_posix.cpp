// Folder listing over the POSIX directory interface; names arrive as bytes, unchanged, in the
// order Windows lists a folder on NTFS, whatever order the file system keeps: which portals
// come first decides which ones take companions along, and a rename must not move a file.
// Entry stamps are one stat per asked entry, following a link to what a read would see.

#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t nanosecondsPerTick = 100;

std::int64_t toTicks(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * ticksPerSecond +
           time.tv_nsec / nanosecondsPerTick;
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// NTFS keeps names in upper-case ordinal order and lists "." and ".." first. Names equal
// but for letter case cannot share an NTFS folder; here their bytes keep the order fixed.
bool isBeforeInNtfsOrder(const std::string& a, const std::string& b) {
    const auto rank = [](const std::string& name) {
        return name == "." ? 0 : name == ".." ? 1 : 2;
    };
    if (rank(a) != rank(b)) {
        return rank(a) < rank(b);
    }
    const auto before = [](char x, char y) {
        return static_cast<unsigned char>(upperAscii(x)) <
               static_cast<unsigned char>(upperAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), before)) {
        return false;
    }
    return a < b;
}
} // namespace

struct FolderListing {
    DIR* directory = nullptr;
    std::vector<std::string> names; // every entry, read at the open and sorted
    std::size_t next = 0;
    std::int64_t openedAt = 0;
};

FolderListing* openFolderListing(const char* path) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    DIR* directory = opendir(path);
    if (directory == nullptr) {
        return nullptr;
    }
    FolderListing* listing = nullptr;
    try {
        listing = new FolderListing{directory, {}, 0, toTicks(now)};
        while (const dirent* entry = readdir(directory)) {
            listing->names.emplace_back(entry->d_name);
        }
        std::sort(listing->names.begin(), listing->names.end(), isBeforeInNtfsOrder);
    } catch (const std::bad_alloc&) {
        // Out of memory reads as a folder that cannot be listed, as on Windows.
        delete listing;
        closedir(directory);
        return nullptr;
    }
    return listing;
}

const char* readFolderEntry(FolderListing* listing) {
    if (listing->next == listing->names.size()) {
        return nullptr;
    }
    return listing->names[listing->next++].c_str();
}

EntryStamp readEntryStamp(FolderListing* listing) {
    struct stat info {};
    if (listing->next == 0 || fstatat(dirfd(listing->directory),
                                      listing->names[listing->next - 1].c_str(), &info, 0) != 0) {
        return EntryStamp{};
    }
    return EntryStamp{true, static_cast<std::uint64_t>(info.st_size), toTicks(info.st_mtim)};
}

std::int64_t listingTime(const FolderListing* listing) {
    return listing->openedAt;
}

void closeFolderListing(FolderListing* listing) {
    closedir(listing->directory);
    delete listing;
}
