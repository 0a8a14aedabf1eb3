// Replacing a file in one step off Windows: a copy beside the target and rename(2).

#include "platform/file_replace.h"

#include "platform/file_write_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {
std::atomic<bool> replaceFails{false};
constexpr int nameAttempts = 100;

std::string folderPartOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A name no other save uses at the same time: the process and a counter, taken exclusively.
int createTempFile(const std::string& folder, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        tempPath = folder + "~portals-save-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++) + ".tmp";
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool copyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0;
        }
        if (!writeAllBytes(to, std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return false;
        }
    }
}
} // namespace

bool copyToTempFile(const char* target, std::string& tempPath, LinkAtTarget link) {
    struct stat info {};
    int source = -1;
    if (lstat(target, &info) == 0) {
        const bool throughLink = S_ISLNK(info.st_mode) && link == LinkAtTarget::readThrough;
        // A link to nothing has nothing to keep: the edit fails rather than start empty.
        if (throughLink && stat(target, &info) != 0) {
            return false;
        }
        if (S_ISREG(info.st_mode)) {
            // No write permission stands for Windows' read-only mark, which refuses the
            // replace there; refuse it here too, whoever runs us.
            if ((info.st_mode & S_IWUSR) == 0) {
                errno = EACCES;
                return false;
            }
            source =
                open(target, O_RDONLY | O_CLOEXEC | O_NONBLOCK | (throughLink ? 0 : O_NOFOLLOW));
            if (source < 0) {
                return false;
            }
        } else if (!S_ISLNK(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    const int fd = createTempFile(folderPartOf(target), tempPath);
    bool ok = fd >= 0;
    if (ok && source >= 0) {
        struct stat opened {};
        // The name may have been pointed elsewhere between lstat and open.
        ok = fstat(source, &opened) == 0 && S_ISREG(opened.st_mode) && copyBytes(source, fd) &&
             fchmod(fd, opened.st_mode & 07777) == 0; // the file keeps its permissions
    }
    if (source >= 0) {
        close(source);
    }
    if (fd >= 0) {
        ok = close(fd) == 0 && ok;
        if (!ok) {
            unlink(tempPath.c_str());
        }
    }
    return ok;
}

bool replaceWithTempFile(const char* tempPath, const char* target) {
    if (replaceFails.exchange(false)) {
        errno = EIO;
        return false;
    }
    return rename(tempPath, target) == 0;
}

void removeTempFile(const char* tempPath) {
    unlink(tempPath);
}

void failNextReplaceForTesting() {
    replaceFails = true;
}
