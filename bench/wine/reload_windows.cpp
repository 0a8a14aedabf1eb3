// The reload a player waits for, measured on Windows (under Wine here): the plug-in's own
// loader as built for Windows (its folder listing and eight GetPrivateProfileStringA reads
// per file) against the floor of any loader, a plain listing and ReadFile of the same files
// by the same path texts; and the reload after one file was saved, which reads that file
// alone. Full loads, plain reads and reloads after a save alternate, so all see the same
// machine.
//
// Usage: portals_wine_reload [--smoke]. Prints, per folder size, the median milliseconds of
// each, the ratios to the plain read and the 60 fps frames they fill. --smoke: one small
// folder, two rounds, to show that the program runs.

#include "wine_bench.h"

#include "portals/file_format.h"
#include "portals/loader.h"
#include "portals/records.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lists the folder Portals and reads every portal file whole; returns the bytes read.
std::size_t readFolderPlainly() {
    std::size_t total = 0;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA("Portals\\*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::string path;
    char buffer[4096];
    do {
        if (!containsIgnoreCase(".ini", found.cFileName)) {
            continue;
        }
        path = ".\\Portals/";
        path += found.cFileName;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE && got > 0) {
            total += got;
        }
        CloseHandle(file);
    } while (FindNextFileA(search, &found) != FALSE);
    FindClose(search);
    return total;
}

// The first x of the portal the rounds save, as the list holds it.
float savedPortalX(const PortalList& list) {
    for (std::size_t i = 0; i < portalCount(list); ++i) {
        if (portalFileNameAt(list, i) == "portal 0.ini") {
            return portalAt(list, i).first.position.x;
        }
    }
    return 0.0f;
}

struct Figures {
    double loadMillis = 0.0;
    double readMillis = 0.0;
    double reloadMillis = 0.0; // after one file was saved
    int rounds = 0;
    bool complete = true; // every file loaded as a portal
};

Figures measure(int count, bool smoke) {
    winbench::PortalFolder folder("reload", count);
    PortalList list;
    // One round untimed, so that neither side pays for the first touch of the files.
    loadPortalsFrom(list, pluginPortalsFolder());
    readFolderPlainly();

    std::vector<double> loads;
    std::vector<double> reads;
    std::vector<double> reloads;
    float savedX = 0.0f;
    const int minimumRounds = smoke ? 2 : 7;
    const int maximumRounds = smoke ? 2 : 200;
    const double budgetSeconds = smoke ? 0.0 : 3.0;
    const double start = winbench::seconds();
    Figures figures;
    while (static_cast<int>(loads.size()) < maximumRounds &&
           (static_cast<int>(loads.size()) < minimumRounds ||
            winbench::seconds() - start < budgetSeconds)) {
        const double loadStart = winbench::seconds();
        loadPortalsFrom(list, pluginPortalsFolder());
        const double loadEnd = winbench::seconds();
        const std::size_t bytes = readFolderPlainly();
        const double readEnd = winbench::seconds();
        const bool loaded = portalCount(list) == static_cast<std::size_t>(count);
        // The wizard's save of the first portal, then the reload that follows it.
        savedX += 1.0f;
        writePortalFile(".\\Portals/portal 0.ini", WorldPosition{savedX, winbench::firstY, 0.0f},
                        WorldPosition{winbench::portalX(0), winbench::secondY, 0.0f}, "Camp 0",
                        "Town 0");
        const double reloadStart = winbench::seconds();
        loadPortalsFrom(list, pluginPortalsFolder(), {}, LoadMode::changedFiles);
        const double reloadEnd = winbench::seconds();
        loads.push_back((loadEnd - loadStart) * 1000.0);
        reads.push_back((readEnd - loadEnd) * 1000.0);
        reloads.push_back((reloadEnd - reloadStart) * 1000.0);
        figures.complete = figures.complete && loaded &&
                           portalCount(list) == static_cast<std::size_t>(count) &&
                           savedPortalX(list) == savedX && bytes > 0;
    }
    releasePortals(list);
    figures.loadMillis = winbench::median(loads);
    figures.readMillis = winbench::median(reads);
    figures.reloadMillis = winbench::median(reloads);
    figures.rounds = static_cast<int>(loads.size());
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool smoke = winbench::smokeRequested(argc, argv);
    const std::vector<int> sizes = smoke ? std::vector<int>{10} : std::vector<int>{10, 100, 1000};

    std::printf("Reload of the folder Portals: the plug-in's loader reading every file\n"
                "(GetPrivateProfileStringA, eight reads per file), a plain listing and ReadFile\n"
                "of the same files, and the loader's reload after one file was saved.\n"
                "Median of the rounds; a frame at 60 fps is %.1f ms.\n\n",
                winbench::frameMillis);
    std::printf("%6s %7s %10s %10s %7s %8s %10s %8s %8s\n", "files", "rounds", "load ms", "read ms",
                "ratio", "frames", "saved ms", "ratio", "frames");
    bool allLoaded = true;
    for (int count : sizes) {
        const Figures figures = measure(count, smoke);
        allLoaded = allLoaded && figures.complete;
        const auto perRead = [&](double millis) {
            return figures.readMillis > 0.0 ? millis / figures.readMillis : 0.0;
        };
        std::printf("%6d %7d %10.3f %10.3f %7.1f %8.2f %10.3f %8.3f %8.2f\n", count, figures.rounds,
                    figures.loadMillis, figures.readMillis, perRead(figures.loadMillis),
                    figures.loadMillis / winbench::frameMillis, figures.reloadMillis,
                    perRead(figures.reloadMillis), figures.reloadMillis / winbench::frameMillis);
    }
    if (!allLoaded) {
        std::printf("FAILED: not every portal file was loaded\n");
        return 1;
    }
    return 0;
}
