// The plug-in's own share of a frame, measured on Windows (under Wine here) with the real
// Portals.asi and the emulated game host as the stand-in ScriptHookRDR2.dll. The host times
// each frame from its resuming the script to the script's next wait (see emu::ScriptTiming).
//
// Two runs of the same frames give two upper bounds of the plug-in's own time:
// - the whole span, with nothing timed inside it: the plug-in and the hook's native
//   operations together;
// - the span less the time inside the hook's native operations, each timed by two reads of
//   the time-stamp counter: the plug-in's own time plus the part of those reads that falls
//   outside the timed operations.
// The smaller of the two is the figure; the plug-in's own time is at most that. (The reads
// cost about as much as an emulated native operation itself, so no correction for them is
// trustworthy enough to take off.)
//
// Usage: portals_wine_frame [--smoke]. Prints, per portal count, with the player near one
// portal and near none, both bounds in microseconds per frame (mean), the smaller one's share
// of a 60 fps frame, the native operations per frame and the start-up frame; then the full
// read of the folder at start and on the reload chord: the longest frame while it runs and
// the frames until its list is in use. --smoke: ten portals and a few frames.

#include "wine_bench.h"

#include "emulator.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring programFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

struct Figures {
    double firstFrameMillis = 0.0; // the start-up frame: loading the folder, then one tick
    double wholeMicros = 0.0;      // resume to wait, nothing timed inside
    double ownMicros = 0.0;        // resume to wait less the timed native operations
    double operationsPerFrame = 0.0;
    bool asExpected = true;
    std::string problem;
};

// Marks a shortfall; the first one is kept for the report.
void expect(Figures& figures, bool holds, const char* what) {
    if (!holds && figures.asExpected) {
        figures.asExpected = false;
        figures.problem = what;
    }
}

// Runs `frames` frames; returns the mean of `spanTicks` over them, in microseconds.
template <typename SpanTicks>
double meanMicros(int frames, double ticksPerMicro, SpanTicks spanTicks) {
    double sum = 0.0;
    for (int i = 0; i < frames; ++i) {
        emu::runFrame();
        sum += spanTicks(emu::host().timing) / ticksPerMicro;
    }
    return sum / frames;
}

Figures measure(int count, bool nearOne, int frames, double ticksPerMicro) {
    winbench::PortalFolder folder("frame", count);
    emu::resetHost();
    emu::Host& host = emu::host();
    host.recordCalls = false; // a call log of every frame would only grow
    host.timing.enabled = true;
    host.timing.timeNatives = false;
    if (nearOne) {
        const int middle = count / 2;
        emu::placeEntity(host.playerPed, emu::Vec3{winbench::portalX(middle), winbench::firstY, 0});
    }

    Figures figures;
    const std::wstring plugin = programFolder() + L"Portals.asi";
    HMODULE module = LoadLibraryW(plugin.c_str());
    if (module == nullptr) {
        expect(figures, false, "LoadLibrary of Portals.asi failed");
        return figures;
    }

    emu::runFrame();
    figures.firstFrameMillis =
        static_cast<double>(host.timing.scriptTicks) / ticksPerMicro / 1000.0;
    // The start's read spreads over frames: the tick is timed once the whole list is in use.
    for (int i = 0; i < 2000 && host.markers.size() != static_cast<std::size_t>(2 * count); ++i) {
        emu::runFrame();
    }
    for (int i = 0; i < 10; ++i) {
        emu::runFrame();
    }

    figures.wholeMicros = meanMicros(frames, ticksPerMicro, [](const emu::ScriptTiming& timing) {
        return static_cast<double>(timing.scriptTicks);
    });
    host.timing.timeNatives = true;
    double operations = 0.0;
    figures.ownMicros = meanMicros(frames, ticksPerMicro, [&](const emu::ScriptTiming& timing) {
        operations += static_cast<double>(timing.hookOperations);
        return static_cast<double>(timing.scriptTicks) - static_cast<double>(timing.hookTicks);
    });
    figures.operationsPerFrame = operations / frames;

    expect(figures, host.markers.size() == static_cast<std::size_t>(2 * count),
           "a marker at both ends of every portal");
    expect(figures, host.prompt.visible == nearOne, "the prompt shows only near a portal");
    expect(figures, host.fault.empty(), "no host fault");
    FreeLibrary(module);
    host.timing.enabled = false;
    return figures;
}

// The full read of the folder, at start and on the reload chord (pressed on the pad, which
// the emulated host answers, not the Wine desktop): the plug-in's longest frame from the first
// frame of the read to the one that puts the new list in use, and how many frames that is.
// Several rounds of each: the median of the rounds' longest frames, and the longest of all
// (a machine shared with other work may stop the process in any one frame).
struct FullReadFigures {
    double startLongestMillis = 0.0; // the median of the rounds'
    double startWorstMillis = 0.0;   // the longest of all
    int startFrames = 0;             // the most of every round
    double reloadLongestMillis = 0.0;
    double reloadWorstMillis = 0.0;
    int reloadFrames = 0;
    // Where each round's longest frame fell: F the read's first frame, L the frame that put
    // the new list in use, - one between.
    std::string startWhere;
    std::string reloadWhere;
    double startTypicalMillis = 0.0; // the median frame of all rounds
    double reloadTypicalMillis = 0.0;
    int rounds = 0;
    bool asExpected = true;
    std::string problem;
};

// One read's frames: the longest and how many, up to the frame `done` holds after.
struct ReadFrames {
    std::vector<double> frameMillis;
    double longestMillis = 0.0;
    int longestAt = 0; // counted from 1
    int frames = 0;
    bool done = false;
};

char whereLongest(const ReadFrames& read) {
    return read.longestAt == 1 ? 'F' : read.longestAt == read.frames ? 'L' : '-';
}

template <typename Done, typename AfterFirst>
ReadFrames timeRead(double ticksPerMicro, Done done, AfterFirst afterFirst) {
    constexpr int frameLimit = 2000;
    ReadFrames read;
    while (!read.done && read.frames < frameLimit) {
        emu::runFrame();
        const double millis =
            static_cast<double>(emu::host().timing.scriptTicks) / ticksPerMicro / 1000.0;
        read.frameMillis.push_back(millis);
        if (++read.frames == 1 || millis > read.longestMillis) {
            read.longestMillis = millis;
            read.longestAt = read.frames;
        }
        if (read.frames == 1) {
            afterFirst();
        }
        read.done = done();
    }
    return read;
}

FullReadFigures measureFullReads(int count, bool smoke, double ticksPerMicro) {
    winbench::PortalFolder folder("fullread", count);
    FullReadFigures figures;
    const auto expectThat = [&](bool holds, const char* what) {
        if (!holds && figures.asExpected) {
            figures.asExpected = false;
            figures.problem = what;
        }
    };
    const std::size_t markers = static_cast<std::size_t>(2 * count);
    const auto allInUse = [&] { return emu::host().markers.size() == markers; };
    const std::string loaded = "Portals loaded: " + std::to_string(count);
    const auto countPosted = [&] {
        const std::vector<std::string> posted = emu::objectiveTexts();
        return std::find(posted.begin(), posted.end(), loaded) != posted.end();
    };
    const std::wstring plugin = programFolder() + L"Portals.asi";
    figures.rounds = smoke ? 1 : 5;
    std::vector<double> startLongest;
    std::vector<double> reloadLongest;
    std::vector<double> startAll;
    std::vector<double> reloadAll;
    for (int round = 0; round < figures.rounds && figures.asExpected; ++round) {
        emu::resetHost();
        emu::Host& host = emu::host();
        host.recordCalls = false;
        host.timing.enabled = true;
        host.timing.timeNatives = false;
        HMODULE module = LoadLibraryW(plugin.c_str());
        expectThat(module != nullptr, "LoadLibrary of Portals.asi failed");
        if (module == nullptr) {
            break;
        }
        const ReadFrames start = timeRead(ticksPerMicro, allInUse, [] {});
        expectThat(start.done, "every portal in use after the start's read");
        startLongest.push_back(start.longestMillis);
        startAll.insert(startAll.end(), start.frameMillis.begin(), start.frameMillis.end());
        figures.startWhere += whereLongest(start);
        figures.startFrames = std::max(figures.startFrames, start.frames);

        emu::runFrames(10);
        host.objectives.clear();
        emu::pressPadButton(emu::PadButton::rb);
        emu::pressPadButton(emu::PadButton::y);
        const ReadFrames reload = timeRead(ticksPerMicro, countPosted, [] {
            emu::releasePadButton(emu::PadButton::rb);
            emu::releasePadButton(emu::PadButton::y);
        });
        expectThat(reload.done, "the reload chord's read posts its count");
        expectThat(allInUse(), "every portal in use after the reload");
        expectThat(host.fault.empty(), "no host fault");
        reloadLongest.push_back(reload.longestMillis);
        reloadAll.insert(reloadAll.end(), reload.frameMillis.begin(), reload.frameMillis.end());
        figures.reloadWhere += whereLongest(reload);
        figures.reloadFrames = std::max(figures.reloadFrames, reload.frames);
        FreeLibrary(module);
        host.timing.enabled = false;
    }
    figures.startLongestMillis = winbench::median(startLongest);
    figures.reloadLongestMillis = winbench::median(reloadLongest);
    figures.startTypicalMillis = winbench::median(startAll);
    figures.reloadTypicalMillis = winbench::median(reloadAll);
    for (double millis : startLongest) {
        figures.startWorstMillis = std::max(figures.startWorstMillis, millis);
    }
    for (double millis : reloadLongest) {
        figures.reloadWorstMillis = std::max(figures.reloadWorstMillis, millis);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool smoke = winbench::smokeRequested(argc, argv);
    const std::vector<int> sizes = smoke ? std::vector<int>{10} : std::vector<int>{10, 100, 1000};
    const int frames = smoke ? 5 : 600;
    const double ticksPerMicro = emu::measureTimingTicksPerSecond(smoke ? 20 : 200) / 1e6;
    const double frameMicros = winbench::frameMillis * 1000.0;

    std::printf("The plug-in's own time per frame, from the hook's resuming the script to its\n"
                "next wait, at most the smaller of: the whole span (plug-in and hook), and the\n"
                "span less the timed native operations. Means of %d frames; a frame at 60 fps\n"
                "is %.0f us.\n\n",
                frames, frameMicros);
    std::printf("%8s %6s %9s %13s %11s %8s %10s %14s\n", "portals", "player", "whole us",
                "less hook us", "own <= us", "share", "hook ops", "first frame ms");
    bool allAsExpected = true;
    for (int count : sizes) {
        for (bool nearOne : {false, true}) {
            const Figures figures = measure(count, nearOne, frames, ticksPerMicro);
            if (!figures.asExpected) {
                allAsExpected = false;
                std::printf("FAILED at %d portals: %s\n", count, figures.problem.c_str());
                continue;
            }
            const double bound = std::min(figures.wholeMicros, figures.ownMicros);
            std::printf("%8d %6s %9.1f %13.1f %11.1f %7.3f%% %10.0f %14.2f\n", count,
                        nearOne ? "near" : "away", figures.wholeMicros, figures.ownMicros, bound,
                        100.0 * bound / frameMicros, figures.operationsPerFrame,
                        figures.firstFrameMillis);
        }
    }

    std::printf("\nThe full read of the folder, spread over frames, at start and on the reload\n"
                "chord: the plug-in's longest frame (resume to wait, ms) from the read's first\n"
                "frame to the one that puts the new list in use, as the median of the rounds'\n"
                "and the longest of all, and the frames that takes (both counted; the most of\n"
                "the rounds). Where each round's longest frame fell: F the read's first frame,\n"
                "L the one that put the new list in use, - one between. Typical: the median\n"
                "frame of all rounds.\n\n");
    std::printf("%7s %6s %8s %8s %8s %6s %5s %9s %8s %8s %6s %5s\n", "portals", "rounds",
                "start ms", "worst ms", "typical", "frames", "where", "reload ms", "worst ms",
                "typical", "frames", "where");
    for (int count : sizes) {
        const FullReadFigures figures = measureFullReads(count, smoke, ticksPerMicro);
        if (!figures.asExpected) {
            allAsExpected = false;
            std::printf("FAILED at %d portals: %s\n", count, figures.problem.c_str());
            continue;
        }
        std::printf("%7d %6d %8.2f %8.2f %8.2f %6d %5s %9.2f %8.2f %8.2f %6d %5s\n", count,
                    figures.rounds, figures.startLongestMillis, figures.startWorstMillis,
                    figures.startTypicalMillis, figures.startFrames, figures.startWhere.c_str(),
                    figures.reloadLongestMillis, figures.reloadWorstMillis,
                    figures.reloadTypicalMillis, figures.reloadFrames, figures.reloadWhere.c_str());
    }
    return allAsExpected ? 0 : 1;
}
