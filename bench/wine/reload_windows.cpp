// The reload a player waits for, measured on Windows (under Wine here): the plug-in's own
// loader as built for Windows (its folder listing and one GetPrivateProfileSectionA read per
// file) as the start runs it, and as the reload key does (each file flushed from the INI
// service's cache first); the same folder read the way the plug-in read it before, one
// GetPrivateProfileStringA per key (eight per file); all against the floor of any loader, a
// plain listing and ReadFile of the same files by the same path texts; and the reload after
// one file was saved, which reads that file alone. Each round runs them all, so all see the
// same machine.
//
// Usage: portals_wine_reload [--smoke]. Prints, per folder size, the median milliseconds of
// each, the ratios to the plain read and the 60 fps frames they fill. --smoke: one small
// folder, two rounds, to show that the program runs.

#include "wine_bench.h"

#include "platform/folder_listing.h"
#include "platform/paths.h"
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

// Lists the folder Portals and reads every portal file key by key, as the plug-in did before
// it read a file's section whole; returns the portals read.
std::size_t readFolderKeyByKey(PortalList& list) {
    clearPortals(list);
    FolderListing* listing = openFolderListing(portalsListingText);
    if (listing == nullptr) {
        return 0;
    }
    std::string path;
    while (const char* name = readFolderEntry(listing)) {
        if (!containsIgnoreCase(".ini", name)) {
            continue;
        }
        path = ".\\Portals/";
        path += name;
        appendPortal(list, readPortalFileKeyByKey(list, path.c_str()), name);
    }
    closeFolderListing(listing);
    return portalCount(list);
}

struct Figures {
    double readMillis = 0.0;   // the plain read
    double startMillis = 0.0;  // the loader, every file, as at start
    double afreshMillis = 0.0; // the same, each file flushed first, as on the reload key
    double byKeyMillis = 0.0;  // every file read key by key
    double reloadMillis = 0.0; // after one file was saved
    int rounds = 0;
    bool complete = true; // every file loaded as a portal, every way
};

Figures measure(int count, bool smoke) {
    winbench::PortalFolder folder("reload", count);
    PortalList list;
    PortalList byKey;
    // One round untimed, so that no way pays for the first touch of the files.
    loadPortalsFrom(list, pluginPortalsFolder());
    readFolderPlainly();

    std::vector<double> reads;
    std::vector<double> starts;
    std::vector<double> afresh;
    std::vector<double> byKeys;
    std::vector<double> reloads;
    float savedX = 0.0f;
    const int minimumRounds = smoke ? 2 : 7;
    const int maximumRounds = smoke ? 2 : 200;
    const double budgetSeconds = smoke ? 0.0 : 4.0;
    const double start = winbench::seconds();
    Figures figures;
    const auto everyPortal = [&](const PortalList& loaded) {
        return portalCount(loaded) == static_cast<std::size_t>(count);
    };
    while (static_cast<int>(starts.size()) < maximumRounds &&
           (static_cast<int>(starts.size()) < minimumRounds ||
            winbench::seconds() - start < budgetSeconds)) {
        const double t0 = winbench::seconds();
        loadPortalsFrom(list, pluginPortalsFolder());
        const double t1 = winbench::seconds();
        const std::size_t bytes = readFolderPlainly();
        const double t2 = winbench::seconds();
        const bool started = everyPortal(list);
        loadPortalsFrom(list, pluginPortalsFolder(), {}, LoadMode::everyFileAfresh);
        const double t3 = winbench::seconds();
        readFolderKeyByKey(byKey);
        const double t4 = winbench::seconds();
        const bool loaded = started && everyPortal(list) && everyPortal(byKey);
        // The wizard's save of the first portal, then the reload that follows it.
        savedX += 1.0f;
        writePortalFile(".\\Portals/portal 0.ini", WorldPosition{savedX, winbench::firstY, 0.0f},
                        WorldPosition{winbench::portalX(0), winbench::secondY, 0.0f}, "Camp 0",
                        "Town 0");
        const double reloadStart = winbench::seconds();
        loadPortalsFrom(list, pluginPortalsFolder(), {}, LoadMode::changedFiles);
        const double reloadEnd = winbench::seconds();
        starts.push_back((t1 - t0) * 1000.0);
        reads.push_back((t2 - t1) * 1000.0);
        afresh.push_back((t3 - t2) * 1000.0);
        byKeys.push_back((t4 - t3) * 1000.0);
        reloads.push_back((reloadEnd - reloadStart) * 1000.0);
        figures.complete = figures.complete && loaded && everyPortal(list) &&
                           savedPortalX(list) == savedX && bytes > 0;
    }
    releasePortals(list);
    releasePortals(byKey);
    figures.readMillis = winbench::median(reads);
    figures.startMillis = winbench::median(starts);
    figures.afreshMillis = winbench::median(afresh);
    figures.byKeyMillis = winbench::median(byKeys);
    figures.reloadMillis = winbench::median(reloads);
    figures.rounds = static_cast<int>(starts.size());
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool smoke = winbench::smokeRequested(argc, argv);
    const std::vector<int> sizes = smoke ? std::vector<int>{10} : std::vector<int>{10, 100, 1000};

    std::printf("Reading the folder Portals: a plain listing and ReadFile of every file; the\n"
                "plug-in's full read (one GetPrivateProfileSectionA a file) at start, and on the\n"
                "reload key (each file flushed from the INI cache first); the files read key by\n"
                "key (eight GetPrivateProfileStringA a file, the plug-in's way before); and the\n"
                "reload after one file was saved. Median milliseconds of the rounds, each also\n"
                "as a ratio to the plain read.\n\n");
    std::printf("%6s %7s %9s %9s %6s %9s %6s %9s %6s %9s %6s\n", "files", "rounds", "plain ms",
                "start ms", "ratio", "reload ms", "ratio", "by key ms", "ratio", "saved ms",
                "ratio");
    bool allLoaded = true;
    for (int count : sizes) {
        const Figures figures = measure(count, smoke);
        allLoaded = allLoaded && figures.complete;
        const auto perRead = [&](double millis) {
            return figures.readMillis > 0.0 ? millis / figures.readMillis : 0.0;
        };
        std::printf(
            "%6d %7d %9.3f %9.3f %6.2f %9.3f %6.2f %9.3f %6.2f %9.3f %6.2f\n", count,
            figures.rounds, figures.readMillis, figures.startMillis, perRead(figures.startMillis),
            figures.afreshMillis, perRead(figures.afreshMillis), figures.byKeyMillis,
            perRead(figures.byKeyMillis), figures.reloadMillis, perRead(figures.reloadMillis));
    }
    if (!allLoaded) {
        std::printf("FAILED: not every portal file was loaded\n");
        return 1;
    }
    return 0;
}
