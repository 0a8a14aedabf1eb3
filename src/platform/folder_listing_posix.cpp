// Folder listing over the POSIX directory interface; names arrive as bytes, unchanged.

#include "platform/folder_listing.h"

#include <dirent.h>

struct FolderListing {
    DIR* directory = nullptr;
};

FolderListing* openFolderListing(const char* path) {
    DIR* directory = opendir(path);
    if (directory == nullptr) {
        return nullptr;
    }
    return new FolderListing{directory};
}

const char* readFolderEntry(FolderListing* listing) {
    const dirent* entry = readdir(listing->directory);
    return entry != nullptr ? entry->d_name : nullptr;
}

void closeFolderListing(FolderListing* listing) {
    closedir(listing->directory);
    delete listing;
}
