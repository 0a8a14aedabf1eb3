// The in-memory portals: records of two endpoints in one process-wide ordered list.
// Only the loader writes the list (clear, then append); the tick reads it in place.
// The list owns its records' title buffers: a clear frees the titles of the records it
// drops, so reloads do not leak. Owns the process-wide PortalList.
#pragma once

#include "host/world_position.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A title holds at most 254 characters and its terminator.
constexpr std::size_t titleBufferSize = 255;

struct PortalEndpoint {
    WorldPosition position;
    const char* title = nullptr; // NUL-terminated; readers draw it only when not null
};

struct PortalRecord {
    PortalEndpoint first;
    PortalEndpoint second;
};

struct PortalList {
    std::vector<PortalRecord> records;
    std::vector<std::unique_ptr<char[]>> titleBuffers;
    // The folder entry each record was read from, as listed, by the record's position: the
    // in-game actions edit that file. Empty for a record not read from a file.
    std::vector<std::string> fileNames;
};

// Process-wide, empty at load; released by its destructor at module unload.
extern PortalList portalList;

// Empties the list and frees the title buffers of the records it held.
void clearPortals(PortalList& list);
// A fresh, zero-filled title buffer of titleBufferSize bytes, owned by the list.
char* allocateTitle(PortalList& list);
// Copies the record to the end of the list, with the name of the file it came from.
void appendPortal(PortalList& list, const PortalRecord& record, std::string_view fileName = {});
std::size_t portalCount(const PortalList& list);
// The record at a position below portalCount, read only.
const PortalRecord& portalAt(const PortalList& list, std::size_t position);
// The name of the file the record at a position below portalCount was read from.
const std::string& portalFileNameAt(const PortalList& list, std::size_t position);
// Frees all storage and leaves the list empty; does nothing to a list that has none.
void releasePortals(PortalList& list);
