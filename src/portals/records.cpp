// Portal list operations.

#include "portals/records.h"

PortalList portalList;

void clearPortals(PortalList& list) {
    list.records.clear();
    list.titleBuffers.clear();
}

char* allocateTitle(PortalList& list) {
    // Value-initialised: the buffer starts all zeros, as the reader relies on.
    list.titleBuffers.push_back(std::make_unique<char[]>(titleBufferSize));
    return list.titleBuffers.back().get();
}

void appendPortal(PortalList& list, const PortalRecord& record) {
    list.records.push_back(record);
}

std::size_t portalCount(const PortalList& list) {
    return list.records.size();
}

const PortalRecord& portalAt(const PortalList& list, std::size_t position) {
    return list.records[position];
}

void releasePortals(PortalList& list) {
    std::vector<PortalRecord>().swap(list.records);
    std::vector<std::unique_ptr<char[]>>().swap(list.titleBuffers);
}
