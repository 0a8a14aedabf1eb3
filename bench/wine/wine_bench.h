// What the two Windows measurement programs share: a working folder under %TEMP% holding
// a folder Portals of portal files as the wizard writes them, and small figures helpers.
#pragma once

#include "platform/windows_api.h"
#include "wine/wine_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace winbench {

constexpr double frameMillis = 1000.0 / 60.0;
constexpr ULONGLONG ticksPerDay = 864'000'000'000; // of 100 ns, the unit of file times

// Where each portal's ends stand: along x, 10 apart, far from the origin.
inline float portalX(int index) {
    return 100.0f + 10.0f * static_cast<float>(index);
}
constexpr float firstY = 50.0f;
constexpr float secondY = -50.0f;

inline bool smokeRequested(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
}

// A fresh working folder with `count` portal files in its folder Portals, made current;
// removed by the destructor.
struct PortalFolder {
    std::wstring root;

    PortalFolder(const char* program, int count) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"portals-" +
               std::wstring(program, program + std::strlen(program)) + L"-" +
               std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(count);
        removeTree(root);
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\Portals").c_str(), nullptr);
        for (int i = 0; i < count; ++i) {
            char bytes[512];
            const int size = std::snprintf(
                bytes, sizeof bytes,
                "[portal]\r\nx=%f\r\ny=%f\r\nz=%f\r\nx2=%f\r\ny2=%f\r\nz2=%f\r\n"
                "title=Camp %d\r\ntitle2=Town %d\r\n",
                static_cast<double>(portalX(i)), static_cast<double>(firstY), 0.0,
                static_cast<double>(portalX(i)), static_cast<double>(secondY), 0.0, i, i);
            const std::wstring path = root + L"\\Portals\\portal " + std::to_wstring(i) + L".ini";
            HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
            // Made a day ago, as a player's portals are: a reload after a save reads again
            // only files written moments before it.
            FILETIME now{};
            GetSystemTimeAsFileTime(&now);
            const ULONGLONG dayAgo =
                ((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
                ticksPerDay;
            const FILETIME made{static_cast<DWORD>(dayAgo), static_cast<DWORD>(dayAgo >> 32)};
            SetFileTime(file, nullptr, nullptr, &made);
            CloseHandle(file);
        }
        SetCurrentDirectoryW(root.c_str());
    }

    ~PortalFolder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        SetCurrentDirectoryW(temp);
        removeTree(root);
    }

    PortalFolder(const PortalFolder&) = delete;
    PortalFolder& operator=(const PortalFolder&) = delete;
};

inline double seconds() {
    static const double ticksPerSecond = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerSecond;
}

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace winbench
