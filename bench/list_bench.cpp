// The portal list's cost with 1,000 portals, through the emulated host's dispatch with its
// records off: "listOpening" is the work of the frame that opens it (one distance per end and
// one sort), "listOpenFrame" the list's part of every open frame after (its controls kept from
// the game and read, the panel, the highlight, the header, eight rows and the footer drawn).

#include "emulator.h"
#include "list/list_view.h"
#include "portals/records.h"
#include "runtime/plugin_state.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr std::size_t portalCountMeasured = 1000;

// Records along x in folder order, nearest last, every tenth a favourite; the player at the
// origin. Nothing recorded by the host: the benchmark measures the plug-in and the dispatch.
void setUpPortals(std::size_t count) {
    emu::resetHost();
    resetPluginState();
    emu::host().recordCalls = false;
    emu::host().recordOutput = false;
    PortalList& portals = pluginState().portals;
    for (std::size_t i = 0; i < count; ++i) {
        PortalRecord record;
        const float x = 10.0f * static_cast<float>(count - i);
        record.first.position = WorldPosition{x, 50.0f, 0.0f};
        record.second.position = WorldPosition{x, -50.0f, 0.0f};
        char* first = allocateTitle(portals);
        std::strcpy(first, "Camp by the river");
        char* second = allocateTitle(portals);
        std::strcpy(second, "Town square");
        record.first.title = first;
        record.second.title = second;
        record.favourite = i % 10 == 0;
        appendPortal(portals, record, "portal-" + std::to_string(i) + ".ini");
    }
}

void listOpening(benchmark::State& state) {
    setUpPortals(portalCountMeasured);
    ListView view;
    for (auto _ : state) {
        openListView(view, pluginState().portals, WorldPosition{0.0f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(view.entries.data());
    }
    state.counters["portals"] = static_cast<double>(portalCountMeasured);
}
BENCHMARK(listOpening)->Unit(benchmark::kMicrosecond);

void listOpenFrame(benchmark::State& state) {
    setUpPortals(portalCountMeasured);
    ListView view;
    openListView(view, pluginState().portals, WorldPosition{0.0f, 0.0f, 0.0f});
    // A selection on a middle page.
    view.selected = portalCountMeasured / 2;
    const Settings& settings = pluginState().settings;
    for (auto _ : state) {
        disableListControls();
        benchmark::DoNotOptimize(readListControls());
        drawListView(view, pluginState().portals, settings, false);
    }
    state.counters["portals"] = static_cast<double>(portalCountMeasured);
}
BENCHMARK(listOpenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
