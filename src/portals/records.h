// The in-memory portals: records of two endpoints in one ordered list.
// Only the loader writes the list (clear, then append); the tick reads it in place.
// The list owns its records' title buffers: a clear frees the titles of the records it
// drops, so reloads do not leak. The plug-in's state holds the list the game sees.
#pragma once

#include "host/world_position.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A title holds at most 254 characters and its terminator.
constexpr std::size_t titleBufferSize = 255;

struct PortalEndpoint {
    WorldPosition position;
    const char* title = nullptr; // NUL-terminated; readers draw it only when not null
    // The way a player arriving here faces, in degrees from 0 up to 360; none for an end
    // written before ends kept one.
    bool hasHeading = false;
    float heading = 0.0f;
};

// Whether the nearby wagon and horse come along through a portal.
enum class CompanionsRule {
    byFolderOrder, // the first portals in folder order take them, as many as the settings say
    on,            // the portal's file says so
    off,
};

struct PortalRecord {
    PortalEndpoint first;
    PortalEndpoint second;
    CompanionsRule companions = CompanionsRule::byFolderOrder;
    bool favourite = false; // pinned to the top of the portal list
};

// What the folder listing told of a record's file when the loader read it: a reload builds
// the record again from the list, without reading the file, while the listing still tells
// the same. A record not read from a file, or whose file may yet change unseen, has none.
struct FileStamp {
    static constexpr std::uint64_t noSize = UINT64_MAX; // no stamp: the file is read again
    std::uint64_t size = noSize;
    std::int64_t writeTime = 0; // 100-ns ticks, as the listing gives them
};

struct PortalList {
    std::vector<PortalRecord> records;
    std::vector<std::unique_ptr<char[]>> titleBuffers;
    // The folder entry each record was read from, as listed, by the record's position: the
    // in-game actions edit that file. Empty for a record not read from a file.
    std::vector<std::string> fileNames;
    // The stamp of each record's file, by the record's position.
    std::vector<FileStamp> fileStamps;
};

// Empties the list and frees the title buffers of the records it held.
void clearPortals(PortalList& list);
// A fresh, zero-filled title buffer of titleBufferSize bytes, owned by the list.
char* allocateTitle(PortalList& list);
// Copies the record to the end of the list, with the name of the file it came from and
// that file's stamp.
void appendPortal(PortalList& list, const PortalRecord& record, std::string_view fileName = {},
                  const FileStamp& stamp = {});
// The record with its title texts copied into fresh buffers owned by `list` (a null title
// stays null), for a record of another list to outlive that list.
PortalRecord copyPortal(PortalList& list, const PortalRecord& record);
std::size_t portalCount(const PortalList& list);
// The record at a position below portalCount, read only.
const PortalRecord& portalAt(const PortalList& list, std::size_t position);
// The name of the file the record at a position below portalCount was read from.
const std::string& portalFileNameAt(const PortalList& list, std::size_t position);
// The stamp of the file the record at a position below portalCount was read from.
const FileStamp& portalFileStampAt(const PortalList& list, std::size_t position);
// Frees all storage and leaves the list empty; does nothing to a list that has none.
void releasePortals(PortalList& list);
