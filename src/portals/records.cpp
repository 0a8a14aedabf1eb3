// Portal list operations.

#include "portals/records.h"

PortalList portalList;

void clearPortals(PortalList& list) {
    list.records.clear();
    list.titleBuffers.clear();
    list.fileNames.clear();
}

char* allocateTitle(PortalList& list) {
    // Value-initialised: the buffer starts all zeros, as the reader relies on.
    list.titleBuffers.push_back(std::make_unique<char[]>(titleBufferSize));
    return list.titleBuffers.back().get();
}

void appendPortal(PortalList& list, const PortalRecord& record, std::string_view fileName) {
    list.records.push_back(record);
    list.fileNames.emplace_back(fileName);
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

void releasePortals(PortalList& list) {
    std::vector<PortalRecord>().swap(list.records);
    std::vector<std::unique_ptr<char[]>>().swap(list.titleBuffers);
    std::vector<std::string>().swap(list.fileNames);
}
