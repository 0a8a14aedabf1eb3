// The game executable's file version, read from its version resource with kernel32 alone.

#include "platform/game_executable.h"

#include "platform/windows_api.h"

#include <winver.h>

#include <cstring>

namespace {
// RT_VERSION, the type of a version resource, and the one name it is given.
constexpr WORD versionResourceType = 16;
constexpr WORD versionResourceName = 1;
// The first field of VS_FIXEDFILEINFO, which marks it inside the version resource.
constexpr DWORD fixedFileInfoSignature = 0xFEEF04BD;

std::string fourPartVersion(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}
} // namespace

std::string gameExecutableVersion() {
    // NOTE: not GetFileVersionInfoA: version.dll is not among the DLLs the plug-in may import
    // (tools/check-import-table.sh), and one more import is one more way for the game to
    // refuse to load it. The game's executable is already mapped into the process as an
    // image, so its version resource is read where it lies.
    HMODULE game = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(game, MAKEINTRESOURCEA(versionResourceName),
                                MAKEINTRESOURCEA(versionResourceType));
    if (found == nullptr) {
        return {};
    }
    const DWORD size = SizeofResource(game, found);
    HGLOBAL loaded = LoadResource(game, found);
    const auto* bytes =
        loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    // The resource is a VS_VERSIONINFO: a small header and its UTF-16 key, then the fixed
    // part at a 4-byte boundary. The fixed part is found by its signature, which spares
    // walking the key's padding.
    for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        DWORD signature = 0;
        std::memcpy(&signature, bytes + at, sizeof signature);
        if (signature == fixedFileInfoSignature) {
            VS_FIXEDFILEINFO fixed{};
            std::memcpy(&fixed, bytes + at, sizeof fixed);
            return fourPartVersion(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
        }
    }
    return {};
}
