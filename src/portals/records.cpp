// Portal list operations.

#include "portals/records.h"

#include <algorithm>
#include <cstring>

// Clearing keeps each vector's capacity for the next load, unlike releasePortals. Dropping the
// buffers frees every title this list handed out, so title pointers in records taken from it
// dangle afterwards unless they were made by copyPortal into another list.
void clearPortals(PortalList& list) {
    list.records.clear();
    list.titleBuffers.clear();
    list.fileNames.clear();
    list.fileStamps.clear();
}

// Each call adds one buffer. The returned pointer stays valid across later calls: the vector may
// move its unique_ptrs, but never the buffers they own.
char* allocateTitle(PortalList& list) {
    // Value-initialised: the buffer starts all zeros, as the reader relies on.
    list.titleBuffers.push_back(std::make_unique<char[]>(titleBufferSize));
    return list.titleBuffers.back().get();
}

void appendPortal(PortalList& list, const PortalRecord& record, std::string_view fileName,
                  const FileStamp& stamp) {
    // The three vectors grow together, so one position names the same portal in each.
    list.records.push_back(record);
    list.fileNames.emplace_back(fileName);
    list.fileStamps.push_back(stamp);
}

namespace {
const char* copyTitle(PortalList& list, const char* title) {
    if (title == nullptr) {
        return nullptr;
    }
    char* copy = allocateTitle(list);
    // At most 254 bytes are copied. The terminator comes from the zero-filled buffer, so a
    // 300-character title keeps its first 254 characters and byte 254 stays 0.
    std::memcpy(copy, title, std::min(std::strlen(title), titleBufferSize - 1));
    return copy;
}
} // namespace

PortalRecord copyPortal(PortalList& list, const PortalRecord& record) {
    PortalRecord copy = record;
    copy.first.title = copyTitle(list, record.first.title);
    copy.second.title = copyTitle(list, record.second.title);
    return copy;
}

std::size_t portalCount(const PortalList& list) {
    return list.records.size();
}

const PortalRecord& portalAt(const PortalList& list, std::size_t position) {
    return list.records[position];
}

const std::string& portalFileNameAt(const PortalList& list, std::size_t position) {
    return list.fileNames[position];
}

const FileStamp& portalFileStampAt(const PortalList& list, std::size_t position) {
    return list.fileStamps[position];
}

void releasePortals(PortalList& list) {
    // Swapping with empty temporaries gives up the capacity that clear() would keep.
    std::vector<PortalRecord>().swap(list.records);
    std::vector<std::unique_ptr<char[]>>().swap(list.titleBuffers);
    std::vector<std::string>().swap(list.fileNames);
    std::vector<FileStamp>().swap(list.fileStamps);
}
