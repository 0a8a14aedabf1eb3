// Folder listing on Windows over FindFirstFileExW. Names come out in the ANSI code page; a
// name the code page cannot hold comes out as its short 8.3 name, else as "?", which no
// filter for ".ini" accepts. Entry stamps come from the find data at no extra cost. Nothing
// throws out of here: an open that fails, for whatever reason (path, search, memory), gives
// a null listing.

#include "platform/windows_api.h"

#include "platform/folder_listing.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {
// Longest name handed out, in bytes, not counting the terminator.
constexpr int maxNameBytes = 260;
constexpr const char* unconvertibleName = "?";

std::unique_ptr<wchar_t[]> allocateWide(DWORD count) {
    return std::unique_ptr<wchar_t[]>(new (std::nothrow) wchar_t[count]);
}

// The path text as UTF-16, or null when a byte does not belong to the code page.
std::unique_ptr<wchar_t[]> widePath(const char* path) {
    const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (count <= 0) {
        return nullptr;
    }
    std::unique_ptr<wchar_t[]> wide = allocateWide(static_cast<DWORD>(count));
    if (wide == nullptr ||
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide.get(), count) != count) {
        return nullptr;
    }
    return wide;
}

// The full path of the folder followed by "\*", which matches every entry in it.
std::unique_ptr<wchar_t[]> searchPattern(const wchar_t* folder) {
    const DWORD needed = GetFullPathNameW(folder, 0, nullptr, nullptr);
    if (needed == 0) {
        return nullptr;
    }
    // Room for the full path, a separator, the star and the terminator.
    const DWORD room = needed + 2;
    std::unique_ptr<wchar_t[]> pattern = allocateWide(room);
    if (pattern == nullptr) {
        return nullptr;
    }
    const DWORD length = GetFullPathNameW(folder, room, pattern.get(), nullptr);
    if (length == 0 || length >= needed) {
        return nullptr; // failed, or the path changed between the two calls
    }
    DWORD end = length;
    if (pattern[end - 1] != L'\\' && pattern[end - 1] != L'/') {
        pattern[end++] = L'\\';
    }
    pattern[end++] = L'*';
    pattern[end] = L'\0';
    return pattern;
}

// Converts one name into `out` (maxNameBytes + 1 bytes); false when the code page cannot
// hold it exactly or it does not fit.
bool convertName(const wchar_t* name, char* out) {
    if (GetACP() == CP_UTF8) {
        // The UTF-8 code page (a Windows option) holds every name, and refuses both the
        // best-fit flag and the default-character report.
        return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, out, maxNameBytes + 1,
                                   nullptr, nullptr) > 0;
    }
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, out,
                                            maxNameBytes + 1, nullptr, &usedDefault);
    return written > 0 && usedDefault == FALSE;
}

std::int64_t ticksOf(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}
} // namespace

struct FolderListing {
    HANDLE search = INVALID_HANDLE_VALUE;
    std::int64_t openedAt = 0;
    WIN32_FIND_DATAW found{};
    bool foundPending = false; // `found` holds the first entry, not yet handed out
    char name[maxNameBytes + 1] = {};
};

FolderListing* openFolderListing(const char* path) {
    const std::unique_ptr<wchar_t[]> folder = widePath(path);
    if (folder == nullptr) {
        return nullptr;
    }
    const std::unique_ptr<wchar_t[]> pattern = searchPattern(folder.get());
    if (pattern == nullptr) {
        return nullptr;
    }
    auto* listing = new (std::nothrow) FolderListing;
    if (listing == nullptr) {
        return nullptr;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    listing->openedAt = ticksOf(now);
    // The standard level of information, not the basic one: it carries the 8.3 name.
    listing->search = FindFirstFileExW(pattern.get(), FindExInfoStandard, &listing->found,
                                       FindExSearchNameMatch, nullptr, 0);
    if (listing->search == INVALID_HANDLE_VALUE) {
        delete listing;
        return nullptr;
    }
    listing->foundPending = true;
    return listing;
}

const char* readFolderEntry(FolderListing* listing) {
    if (listing->foundPending) {
        listing->foundPending = false;
    } else if (FindNextFileW(listing->search, &listing->found) == FALSE) {
        return nullptr; // the end, or an error: both end the listing
    }
    if (convertName(listing->found.cFileName, listing->name)) {
        return listing->name;
    }
    if (listing->found.cAlternateFileName[0] != L'\0' &&
        convertName(listing->found.cAlternateFileName, listing->name)) {
        return listing->name;
    }
    return unconvertibleName;
}

EntryStamp readEntryStamp(FolderListing* listing) {
    const WIN32_FIND_DATAW& found = listing->found;
    // A link's find data is the link's own, not that of the file a read reaches through it.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EntryStamp{};
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return EntryStamp{true, size, ticksOf(found.ftLastWriteTime)};
}

std::int64_t listingTime(const FolderListing* listing) {
    return listing->openedAt;
}

void closeFolderListing(FolderListing* listing) {
    FindClose(listing->search);
    delete listing;
}
