// Reads the version resource back from a built DLL through Windows' own version API, as the
// file's Properties page does, and checks every field the players see against the version
// given on the command line. Exit status 0 when all hold.
// Usage: read_version_resource FILE VERSION   (VERSION as MAJOR.MINOR.PATCH)

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // the C++ library's Windows configuration may define it first
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Counts the failed checks across the whole run. The exit status is 0 only while this stays zero.
int failures = 0;

// Records and prints a failure without stopping, so one run reports every field that is wrong.
void check(bool holds, const std::string& what) {
    if (!holds) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Only the string block 040904b0 is queried, so strings kept under any other block read as
// "<missing>" for every field.
std::string stringValue(const std::vector<char>& block, const char* name) {
    const std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ==
            FALSE ||
        value == nullptr) {
        return "<missing>";
    }
    return std::string(value);
}

std::string fourPart(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: read_version_resource FILE VERSION\n");
        return 2;
    }
    const char* file = argv[1];
    const std::string version = argv[2];
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    check(size > 0, std::string("the file has a version resource: ") + file);
    // Without a size there is no block to query, so the remaining checks are skipped.
    if (size == 0) {
        return 1;
    }
    std::vector<char> block(size);
    check(GetFileVersionInfoA(file, 0, size, block.data()) != FALSE, "GetFileVersionInfoA");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The query "\\" asks for the root block, which holds the VS_FIXEDFILEINFO numbers.
    check(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) != FALSE &&
              fixed != nullptr,
          "the fixed part");
    if (fixed != nullptr) {
        const std::string fileVersion = fourPart(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
        const std::string productVersion =
            fourPart(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
        check(fileVersion == version + ".0", "file version " + fileVersion);
        check(productVersion == version + ".0", "product version " + productVersion);
        check(fixed->dwFileType == VFT_DLL, "file type DLL");
    }
    // The string fields are compared with VERSION exactly as given, without the fourth part the
    // fixed numbers carry.
    const struct {
        const char* name;
        std::string expected;
    } fields[] = {
        {"FileVersion", version},
        {"ProductVersion", version},
        {"ProductName", "Portals"},
        {"FileDescription", "Portals: teleport portals for the game's script hook"},
        {"OriginalFilename", "Portals.asi"},
    };
    for (const auto& field : fields) {
        const std::string found = stringValue(block, field.name);
        // Each value found is printed before it is checked, so a mismatch also shows what was
        // actually there.
        std::printf("%s: %s\n", field.name, found.c_str());
        check(found == field.expected, std::string(field.name) + " is \"" + field.expected + "\"");
    }
    std::printf("%s\n", failures == 0 ? "version resource: ok" : "version resource: FAILED");
    // Exit status is 1 for any failed check, and 2 only for a usage error.
    return failures == 0 ? 0 : 1;
}
