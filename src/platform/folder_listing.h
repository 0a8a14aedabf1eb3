// Listing the entries of a folder: each entry's name and, on request, what the listing knows
// of its size and last write, the only parts of a directory listing the loader uses. Off
// Windows this is the POSIX opendir/readdir/closedir with one stat per asked entry, in the
// order Windows lists a folder on NTFS; on Windows our own code over FindFirstFileExW,
// named apart from any toolchain's dirent.h. Names arrive as 8-bit text of at most 260
// bytes; on Windows a name that the ANSI code page cannot hold arrives as its short 8.3
// name, else as "?".
#pragma once

#include <cstdint>

struct FolderListing;

// What the listing tells of an entry's file without opening it. Times count 100-ns ticks on
// the clock the file system stamps writes with (the same as listingTime's).
struct EntryStamp {
    bool known = false; // false when the listing cannot speak for what a read of it would see
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
};

// A listing of every entry in the folder, or null when it cannot be listed.
FolderListing* openFolderListing(const char* path);
// The next entry's name, valid until the next call; null at the end.
const char* readFolderEntry(FolderListing* listing);
// The size and last-write time of the entry last read.
EntryStamp readEntryStamp(FolderListing* listing);
// The time the listing was opened, on the clock of the entries' write times.
std::int64_t listingTime(const FolderListing* listing);
// Ends the listing and frees it.
void closeFolderListing(FolderListing* listing);
