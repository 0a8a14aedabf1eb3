// Our INI service off Windows: GetPrivateProfileStringA and WritePrivateProfileStringA over
// POSIX files, with the text rules of ini_text_posix.cpp. It owns the cache of the last file
// read. Paths are POSIX paths taken as given: a bare name is not looked up in a Windows
// folder, file names match in their exact letter case, and '\' is an ordinary character.
// A write rewrites the file in place (no temporary file), as Windows does; a save that must
// be all or nothing edits a copy and renames it (platform/file_replace.h).

#include "platform/ini_service.h"

#include "platform/file_write_posix.h"
#include "platform/ini_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
// A file changed this shortly before we read it may change again without its time stamps
// moving (they tick in steps), so until it is older it is re-read on every call.
constexpr std::int64_t fineStampMargin = 50'000'000;      // stamps with nanoseconds
constexpr std::int64_t coarseStampMargin = 3'000'000'000; // whole-second stamps (old FS)
// Larger files are not held in memory, and read as unreadable ones do: all defaults.
constexpr std::size_t maxHeldFileSize = std::size_t{1} << 30;

enum class FileState { Read, Missing, Unusable };

// What stat tells of a file; a change to the file changes at least one of these.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
};

// The last file read and its parse. Valid while the file the path names keeps its identity
// (checked by every call); our own writes drop it. Guarded by serviceMutex.
struct CachedFile {
    bool valid = false;
    std::string path;
    FileIdentity identity;
    std::int64_t readStart = 0;
    std::string bytes;
    IniDocument document;
};

std::mutex serviceMutex;
CachedFile cachedFile;
const IniDocument emptyDocument;

std::int64_t toNanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * nanosecondsPerSecond + time.tv_nsec;
}

std::int64_t now() {
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    return toNanoseconds(time);
}

FileIdentity identityOf(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, toNanoseconds(info.st_mtim),
                        toNanoseconds(info.st_ctim)};
}

bool sameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified == b.modified && a.changed == b.changed;
}

// Whether any later change to the cached file is bound to show in its time stamps.
bool isSettled(const CachedFile& file) {
    const FileIdentity& id = file.identity;
    bool wholeSeconds =
        id.modified % nanosecondsPerSecond == 0 && id.changed % nanosecondsPerSecond == 0;
    std::int64_t margin = wholeSeconds ? coarseStampMargin : fineStampMargin;
    return file.readStart - std::max(id.modified, id.changed) >= margin;
}

void dropCache() {
    cachedFile.valid = false;
}

// The path still names the file that was read, unchanged since. The path is looked up
// afresh: a link pointed elsewhere, a folder replaced or a file renamed over the old one
// gives another device or inode, and any change in place moves its size or time stamps.
bool isCacheCurrent(const char* path) {
    struct stat info {};
    return cachedFile.valid && cachedFile.path == path && stat(path, &info) == 0 &&
           S_ISREG(info.st_mode) && sameIdentity(cachedFile.identity, identityOf(info)) &&
           isSettled(cachedFile);
}

bool folderOfExists(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads the whole file, expecting `expectedSize` bytes: a read that stops short exactly there
// is taken as the end, which saves asking again; a file that grows meanwhile gets new time
// stamps and is read again by the next call. Fails for a file too large to hold.
bool readAll(int fd, std::size_t expectedSize, std::string& out) {
    if (expectedSize > maxHeldFileSize) {
        return false;
    }
    out.resize(expectedSize + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == out.size()) {
            if (out.size() > maxHeldFileSize) {
                return false;
            }
            out.resize(out.size() * 2);
        }
        ssize_t count = read(fd, out.data() + total, out.size() - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        total += static_cast<std::size_t>(count);
        if (count == 0 || total == expectedSize) {
            out.resize(total);
            return true;
        }
    }
}

// Overwrites the file in place and then cuts it to length: truncating first would make ext4
// flush the file to disk on close, which costs milliseconds per write.
bool writeAll(const char* path, std::string_view bytes) {
    // Windows refuses a file with the read-only attribute even to an administrator; a file
    // without any write permission bit stands for one here, even for root.
    struct stat info {};
    if (stat(path, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    auto length = static_cast<off_t>(bytes.size());
    bool ok = writeAllBytes(fd, bytes) && ftruncate(fd, length) == 0;
    return close(fd) == 0 && ok;
}

// Reads and parses the file at `path` into the cache, unless the cache already holds it.
// Missing: no such file in an existing folder, which reads as an empty file. Unusable: a
// folder, a device, a missing folder, no permission.
FileState loadFile(const char* path) {
    if (isCacheCurrent(path)) {
        return FileState::Read;
    }
    struct stat info {};
    std::int64_t readStart = now();
    // Non-blocking, so that a FIFO cannot hold the open; anything but a plain file could
    // block or never end, and is refused below.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT && folderOfExists(path) ? FileState::Missing : FileState::Unusable;
    }
    std::string bytes;
    bool ok = false;
    try {
        ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
             readAll(fd, static_cast<std::size_t>(info.st_size), bytes);
    } catch (const std::bad_alloc&) {
        ok = false; // a file we cannot hold reads as an unreadable one
    } catch (const std::length_error&) {
        ok = false;
    }
    close(fd);
    bool sameBytes = cachedFile.valid && bytes == cachedFile.bytes;
    dropCache();
    if (!ok) {
        return FileState::Unusable;
    }
    if (!sameBytes) {
        cachedFile.document = parseIniDocument(bytes);
    }
    cachedFile.path = path;
    cachedFile.identity = identityOf(info);
    cachedFile.readStart = readStart;
    cachedFile.bytes = std::move(bytes);
    cachedFile.valid = true;
    return FileState::Read;
}

std::uint32_t copyText(std::string_view text, char* out, std::uint32_t size) {
    std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<std::uint32_t>(count);
}

// A list of NUL-ended names: whole when it fits with one more NUL, else its first size - 2
// bytes and a NUL, without the final double NUL (as Windows does).
std::uint32_t copyList(std::string_view list, char* out, std::uint32_t size) {
    if (list.size() + 2 <= size) {
        return copyText(list, out, size);
    }
    return size < 2 ? copyText("", out, size) : copyText(list.substr(0, size - 2), out, size - 1);
}

// Windows drops trailing spaces (0x20 only) from the default, but never its first character.
std::string_view trimDefault(const char* defaultValue) {
    std::string_view text = defaultValue != nullptr ? defaultValue : "";
    while (text.size() > 1 && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A file without a BOM holds the caller's own 8-bit text: no conversion, no copy.
std::string_view inFileForm(IniEncoding encoding, std::string_view ansiText, std::string& storage) {
    if (encoding == IniEncoding::Ansi) {
        return ansiText;
    }
    storage = toDocumentText(encoding, ansiText);
    return storage;
}

std::string_view inCallerForm(IniEncoding encoding, std::string_view fileText,
                              std::string& storage) {
    if (encoding == IniEncoding::Ansi) {
        return fileText;
    }
    storage = toAnsiText(encoding, fileText);
    return storage;
}

std::uint32_t readString(const char* section, const char* key, const char* defaultValue, char* out,
                         std::uint32_t size, const char* path) {
    std::string_view fallback = trimDefault(defaultValue);
    FileState state = path != nullptr ? loadFile(path) : FileState::Unusable;
    if (state == FileState::Unusable) {
        // Windows gives the default untouched by quote removal here, and no section list.
        return copyText(section != nullptr ? fallback : "", out, size);
    }
    const IniDocument& document = state == FileState::Read ? cachedFile.document : emptyDocument;
    IniEncoding encoding = document.encoding;
    if (section == nullptr) {
        return copyList(toAnsiText(encoding, listIniSections(document)), out, size);
    }
    std::string sectionStorage;
    std::string_view sectionText = inFileForm(encoding, section, sectionStorage);
    if (key == nullptr) {
        // A list that would start with a NUL (no keys, a nameless first key, no room) gives
        // the default instead.
        std::string keys;
        if (size > 2 && listIniKeys(document, sectionText, keys) && !keys.empty() &&
            keys.front() != '\0') {
            return copyList(toAnsiText(encoding, keys), out, size);
        }
        return copyText(stripIniQuotes(fallback), out, size);
    }
    std::string keyStorage;
    const IniEntry* entry =
        findIniEntry(document, sectionText, inFileForm(encoding, key, keyStorage));
    if (entry == nullptr || !entry->hasValue) {
        return copyText(stripIniQuotes(fallback), out, size);
    }
    std::string valueStorage;
    std::string_view value = inCallerForm(encoding, entry->value, valueStorage);
    return copyText(stripIniQuotes(value), out, size);
}

std::uint32_t readSection(const char* section, char* out, std::uint32_t size, const char* path) {
    const FileState state = path != nullptr ? loadFile(path) : FileState::Unusable;
    std::string lines;
    if (state == FileState::Read) {
        const IniDocument& document = cachedFile.document;
        std::string sectionStorage;
        lines = toAnsiText(
            document.encoding,
            listIniSectionLines(document, inFileForm(document.encoding, section, sectionStorage)));
    }
    if (lines.empty()) {
        out[0] = '\0';
        out[1] = '\0';
        return 0;
    }
    // As Windows does: whole only with room for a final NUL and one byte more, else cut short
    // and ended by two NULs.
    if (lines.size() + 2 <= size) {
        std::memcpy(out, lines.data(), lines.size());
        out[lines.size()] = '\0';
        return static_cast<std::uint32_t>(lines.size());
    }
    std::memcpy(out, lines.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

int writeString(const char* section, const char* key, const char* value, const char* path) {
    FileState state = path != nullptr ? loadFile(path) : FileState::Unusable;
    if (state == FileState::Unusable || section == nullptr) {
        return 0;
    }
    // Every call parses the file afresh, so the edit works on a copy of the parse and the
    // cache is dropped: the trailing blanks a write keeps are gone by the next rewrite.
    IniDocument document = state == FileState::Read ? cachedFile.document : emptyDocument;
    IniEncoding encoding = document.encoding;
    std::string sectionText = toDocumentText(encoding, section);
    bool changed = false;
    if (key == nullptr) {
        changed = deleteIniSection(document, sectionText);
    } else if (value == nullptr) {
        changed = deleteIniKey(document, sectionText, toDocumentText(encoding, key));
    } else {
        changed = setIniValue(document, sectionText, toDocumentText(encoding, key),
                              toDocumentText(encoding, value));
    }
    if (!changed) {
        return 1;
    }
    dropCache();
    return writeAll(path, serializeIniDocument(document)) ? 1 : 0;
}

} // namespace

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* out, std::uint32_t size,
                                       const char* path) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(serviceMutex);
    try {
        return readString(section, key, defaultValue, out, size, path);
    } catch (...) {
        // Out of memory on a huge file: nothing read, and nothing thrown into the caller.
        dropCache();
        out[0] = '\0';
        return 0;
    }
}

std::uint32_t GetPrivateProfileSectionA(const char* section, char* out, std::uint32_t size,
                                        const char* path) {
    if (section == nullptr || out == nullptr || size < 2) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(serviceMutex);
    try {
        return readSection(section, out, size, path);
    } catch (...) {
        dropCache();
        out[0] = '\0';
        out[1] = '\0';
        return 0;
    }
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* path) {
    std::lock_guard<std::mutex> lock(serviceMutex);
    if (section == nullptr && key == nullptr && value == nullptr) {
        // A flush, as on Windows: the file's cache is dropped (every file's for a null path),
        // nothing is read or written, and the answer is 0 whatever happened.
        if (path == nullptr || cachedFile.path == path) {
            dropCache();
        }
        return 0;
    }
    try {
        return writeString(section, key, value, path);
    } catch (...) {
        dropCache();
        return 0;
    }
}
