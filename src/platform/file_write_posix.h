// Writing bytes to a POSIX file descriptor, shared by the INI service and the file
// replacement so that both see the same test limit on disk room.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all the bytes; false (errno set) when a write fails part-way.
bool writeAllBytes(int fd, std::string_view bytes);

// For tests: a disk that fills up. After `bytes` more bytes every write fails as on a full
// disk, part-way through a write if it falls there.
void limitDiskRoomForTesting(std::size_t bytes);
void unlimitDiskRoomForTesting();
