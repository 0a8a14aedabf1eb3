// The reload a player waits for, measured on Windows (under Wine here): the plug-in's own
// loader as built for Windows (its folder listing and eight GetPrivateProfileStringA reads
// per file) against the floor of any loader, a plain listing and ReadFile of the same files
// by the same path texts. Loads and plain reads alternate, so both see the same machine.
//
// Usage: portals_wine_reload [--smoke]. Prints, per folder size, the median milliseconds of
// each, their ratio and the 60 fps frames the reload fills. --smoke: one small folder, two
// rounds, to show that the program runs.

#include "wine_bench.h"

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

struct Figures {
    double loadMillis = 0.0;
    double readMillis = 0.0;
    int rounds = 0;
    bool complete = true; // every file loaded as a portal
};

Figures measure(int count, bool smoke) {
    winbench::PortalFolder folder("reload", count);
    PortalList list;
    // One round untimed, so that neither side pays for the first touch of the files.
    loadPortalsFrom(list, "Portals");
    readFolderPlainly();

    std::vector<double> loads;
    std::vector<double> reads;
    const int minimumRounds = smoke ? 2 : 7;
    const int maximumRounds = smoke ? 2 : 200;
    const double budgetSeconds = smoke ? 0.0 : 3.0;
    const double start = winbench::seconds();
    Figures figures;
    while (static_cast<int>(loads.size()) < maximumRounds &&
           (static_cast<int>(loads.size()) < minimumRounds ||
            winbench::seconds() - start < budgetSeconds)) {
        const double loadStart = winbench::seconds();
        loadPortalsFrom(list, "Portals");
        const double loadEnd = winbench::seconds();
        const std::size_t bytes = readFolderPlainly();
        const double readEnd = winbench::seconds();
        loads.push_back((loadEnd - loadStart) * 1000.0);
        reads.push_back((readEnd - loadEnd) * 1000.0);
        figures.complete =
            figures.complete && portalCount(list) == static_cast<std::size_t>(count) && bytes > 0;
    }
    releasePortals(list);
    figures.loadMillis = winbench::median(loads);
    figures.readMillis = winbench::median(reads);
    figures.rounds = static_cast<int>(loads.size());
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool smoke = winbench::smokeRequested(argc, argv);
    const std::vector<int> sizes = smoke ? std::vector<int>{10} : std::vector<int>{10, 100, 1000};

    std::printf("Reload of the folder Portals: the plug-in's loader (GetPrivateProfileStringA,\n"
                "eight reads per file) against a plain listing and ReadFile of the same files.\n"
                "Median of the rounds; a frame at 60 fps is %.1f ms.\n\n",
                winbench::frameMillis);
    std::printf("%6s %7s %10s %10s %7s %14s\n", "files", "rounds", "load ms", "read ms", "ratio",
                "60 fps frames");
    bool allLoaded = true;
    for (int count : sizes) {
        const Figures figures = measure(count, smoke);
        allLoaded = allLoaded && figures.complete;
        const double ratio =
            figures.readMillis > 0.0 ? figures.loadMillis / figures.readMillis : 0.0;
        std::printf("%6d %7d %10.3f %10.3f %7.1f %14.2f\n", count, figures.rounds,
                    figures.loadMillis, figures.readMillis, ratio,
                    figures.loadMillis / winbench::frameMillis);
    }
    if (!allLoaded) {
        std::printf("FAILED: not every portal file was loaded\n");
        return 1;
    }
    return 0;
}
