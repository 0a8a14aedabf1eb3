// Writing bytes to a POSIX file, with the test limit on disk room.

#include "platform/file_write_posix.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>

namespace {
constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
// The test limit on bytes still writable; the maximum means no limit and no counting.
std::atomic<std::size_t> diskRoom{unlimited};
} // namespace

bool writeAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t room = diskRoom.load();
        std::size_t wanted = bytes.size() < room ? bytes.size() : room;
        // Room used up acts like a full disk, failing with ENOSPC.
        if (wanted == 0) {
            errno = ENOSPC;
            return false;
        }
        // write may take fewer bytes than asked, so the loop resends the rest. With 10 bytes of
        // room and 25 to write, 10 go out, room falls to 0, and the next pass fails.
        const ssize_t count = write(fd, bytes.data(), wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (room != unlimited) {
            diskRoom -= static_cast<std::size_t>(count);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

void limitDiskRoomForTesting(std::size_t bytes) {
    diskRoom = bytes;
}

void unlimitDiskRoomForTesting() {
    diskRoom = unlimited;
}
