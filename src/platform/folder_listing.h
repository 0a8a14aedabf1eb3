// Listing the entries of a folder by name, the only part of a directory listing the loader
// uses. Off Windows this is the POSIX opendir/readdir/closedir; on Windows our own code over
// FindFirstFileExW, named apart from any toolchain's dirent.h. Names arrive as 8-bit text
// of at most 260 bytes; on Windows a name that the ANSI code page cannot hold arrives as its
// short 8.3 name, else as "?".
#pragma once

struct FolderListing;

// A listing of every entry in the folder, or null when it cannot be listed.
FolderListing* openFolderListing(const char* path);
// The next entry's name, valid until the next call; null at the end.
const char* readFolderEntry(FolderListing* listing);
// Ends the listing and frees it.
void closeFolderListing(FolderListing* listing);
