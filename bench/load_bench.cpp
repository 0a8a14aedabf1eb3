// Loading a portal folder, against the floor of any loader: opening, reading whole and
// closing the same files in the same listing order. The counters "loadPerRead" (wall clock)
// and "loadPerReadCpu" (processor time) are the ratio of the two, measured side by side in
// every iteration. reloadAfterSave times the reload that follows a save of one file, which
// reads only that file, against the same floor.

#include "portals/file_format.h"
#include "portals/loader.h"
#include "portals/records.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Working folders, each with a folder Portals of portal files as the wizard writes them, made
// once for the whole run and removed at exit. The loads run from inside one, so that every
// path is the plug-in's own: "Portals/" listed, "./Portals/<name>" read.
struct BenchFolders {
    fs::path root = fs::temp_directory_path() / ("portals-bench-" + std::to_string(::getpid()));
    std::map<int, std::string> made;

    ~BenchFolders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    const std::string& folderOf(int count) {
        auto found = made.find(count);
        if (found != made.end()) {
            return found->second;
        }
        const fs::path working = root / ("portals-" + std::to_string(count));
        const fs::path folder = working / "Portals";
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            char bytes[512];
            const int size = std::snprintf(
                bytes, sizeof bytes,
                "[portal]\r\nx=%f\r\ny=%f\r\nz=%f\r\nx2=%f\r\ny2=%f\r\nz2=%f\r\n"
                "title=Camp %d\r\ntitle2=Town %d\r\n",
                i * 1.5, i * -2.25, 40.0 + i % 7, 1000.0 - i, 2000.0 + i * 0.5, 50.0, i, i);
            const fs::path file = folder / ("portal " + std::to_string(i) + ".ini");
            std::ofstream out(file, std::ios::binary);
            out.write(bytes, size);
            out.close();
            // Made long ago, as a player's portals are: only a file just written is read again
            // by every reload.
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24));
        }
        return made.emplace(count, working.string()).first->second;
    }
};

BenchFolders& benchFolders() {
    static BenchFolders folders;
    return folders;
}

// Makes a folder the working directory while it lives.
struct InFolder {
    fs::path previous = fs::current_path();
    explicit InFolder(const std::string& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
};

// Opens, reads whole and closes every portal file of the folder Portals, in listing order
// and by the loader's own path texts; returns the bytes read.
std::size_t readFolderPlainly() {
    std::size_t total = 0;
    DIR* directory = opendir("Portals/");
    if (directory == nullptr) {
        return 0;
    }
    std::string path;
    char buffer[4096];
    while (const dirent* entry = readdir(directory)) {
        if (!containsIgnoreCase(".ini", entry->d_name)) {
            continue;
        }
        path = "./Portals/";
        path += entry->d_name;
        const int file = ::open(path.c_str(), O_RDONLY);
        if (file < 0) {
            continue;
        }
        ssize_t got = 0;
        while ((got = ::read(file, buffer, sizeof buffer)) > 0) {
            total += static_cast<std::size_t>(got);
        }
        ::close(file);
    }
    closedir(directory);
    return total;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of this process, kernel time included: steadier than the wall clock on a
// machine that others share.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Spent {
    double wall = 0.0;
    double processor = 0.0;
};

template <typename Work>
Spent timed(Work work) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double processorStart = processSeconds();
    work();
    return Spent{secondsSince(wallStart), processSeconds() - processorStart};
}

void loadFolder(benchmark::State& state) {
    InFolder inFolder(benchFolders().folderOf(static_cast<int>(state.range(0))));
    PortalList list;
    Spent load;
    Spent read;
    for (auto _ : state) {
        const Spent thisLoad = timed([&] { loadPortalsFrom(list, pluginPortalsFolder()); });
        benchmark::DoNotOptimize(portalCount(list));
        const Spent thisRead = timed([] { benchmark::DoNotOptimize(readFolderPlainly()); });

        load.wall += thisLoad.wall;
        load.processor += thisLoad.processor;
        read.wall += thisRead.wall;
        read.processor += thisRead.processor;
        state.SetIterationTime(thisLoad.wall);
    }
    if (portalCount(list) != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("not every portal file was loaded");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(state.range(0));
    state.counters["loadPerRead"] = read.wall > 0.0 ? load.wall / read.wall : 0.0;
    state.counters["loadPerReadCpu"] = read.processor > 0.0 ? load.processor / read.processor : 0.0;
    state.counters["plainReadMs"] = read.wall * 1000.0 / iterations;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void reloadAfterSave(benchmark::State& state) {
    InFolder inFolder(benchFolders().folderOf(static_cast<int>(state.range(0))));
    PortalList list;
    loadPortalsFrom(list, pluginPortalsFolder());
    Spent reload;
    Spent read;
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        writePortalFile("./Portals/portal 0.ini", WorldPosition{x, 0.0f, 40.0f},
                        WorldPosition{1000.0f, 2000.0f, 50.0f}, "Camp 0", "Town 0");
        const Spent thisReload = timed(
            [&] { loadPortalsFrom(list, pluginPortalsFolder(), {}, LoadMode::changedFiles); });
        benchmark::DoNotOptimize(portalCount(list));
        const Spent thisRead = timed([] { benchmark::DoNotOptimize(readFolderPlainly()); });

        reload.wall += thisReload.wall;
        reload.processor += thisReload.processor;
        read.wall += thisRead.wall;
        read.processor += thisRead.processor;
        state.SetIterationTime(thisReload.wall);
    }
    if (portalCount(list) != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("not every portal file was loaded");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(state.range(0));
    state.counters["reloadPerRead"] = read.wall > 0.0 ? reload.wall / read.wall : 0.0;
    state.counters["reloadPerReadCpu"] =
        read.processor > 0.0 ? reload.processor / read.processor : 0.0;
    state.counters["plainReadMs"] = read.wall * 1000.0 / iterations;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readFolder(benchmark::State& state) {
    InFolder inFolder(benchFolders().folderOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readFolderPlainly());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(loadFolder)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(reloadAfterSave)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readFolder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
