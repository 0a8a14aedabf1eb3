// The per-frame portal tick through the emulated host's dispatch, against the floor of any
// tick: the same native calls with the same slots in the same order, made straight through
// the same dispatch with nothing around them. Both run in every iteration, side by side; the
// counter "tickPerBare" is their ratio. "allocationsPerTick" counts heap allocations made
// inside portalTick: this file replaces the global operator new and delete of the whole
// benchmark binary with counting versions.

#include "emulator.h"
#include "game/natives.h"
#include "game/prompt.h"
#include "game/screen.h"
#include "host/native_call.h"
#include "input/keys.h"
#include "platform/keyboard_service.h"
#include "portals/end_at_player.h"
#include "portals/records.h"
#include "runtime/plugin_state.h"
#include "runtime/runtime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// ==== counting allocator =================================================================
namespace {
std::atomic<std::uint64_t> allocations{0};

void* countedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = std::malloc(size != 0 ? size : 1);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}
} // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// ==== the world ==========================================================================

// Records spread 10 apart along x, far from the player at the origin; with `nearOne` the
// player stands on the first end of the middle record.
void setUpWorld(std::size_t records, bool nearOne) {
    emu::resetHost();
    resetPluginState();
    pluginState().prompt = registerTeleportPrompt();
    for (std::size_t i = 0; i < records; ++i) {
        PortalRecord record;
        const float x = 100.0f + 10.0f * static_cast<float>(i);
        record.first.position = WorldPosition{x, 50.0f, 0.0f};
        record.second.position = WorldPosition{x, -50.0f, 0.0f};
        char* first = allocateTitle(pluginState().portals);
        std::strcpy(first, "Camp");
        char* second = allocateTitle(pluginState().portals);
        std::strcpy(second, "Town");
        record.first.title = first;
        record.second.title = second;
        appendPortal(pluginState().portals, record);
    }
    if (nearOne) {
        const WorldPosition& at = portalAt(pluginState().portals, records / 2).first.position;
        emu::placeEntity(emu::host().playerPed, emu::Vec3{at.x, at.y, at.z});
        // The frame of arrival names the destination in the prompt; the frames measured are
        // the ones after it, where the player stands still.
        portalTick(pluginState());
    }
    emu::host().recordCalls = false;
    emu::host().recordOutput = false;
}

// ==== the floor: the tick's native calls and nothing else ===============================
bool bareWithin(const WorldPosition& p, float radius) {
    const std::uint32_t ped = readInt(invokeNative(native::playerPed));
    const WorldPosition me = readPosition(invokeNative(native::entityCoords, ped, 1, 1));
    const float d =
        readFloat(invokeNative(native::distanceBetween, me.x, me.y, me.z, p.x, p.y, p.z, true));
    return radius >= d;
}

void bareTitle(const PortalEndpoint& end) {
    const WorldPosition& p = end.position;
    if (!bareWithin(p, labelRadius)) {
        return;
    }
    float sx = 0.0f;
    float sy = 0.0f;
    invokeNative(native::worldToScreen, p.x, p.y, p.z + labelLift, &sx, &sy);
    if (end.title != nullptr) {
        invokeNative(native::setTextColor, 255, 255, 255, 255);
        invokeNative(native::setTextScale, 0.342f, 0.342f);
        invokeNative(native::setTextCentre, false);
        const GameString text{
            readText(invokeNative(native::createVarString, 10, "LITERAL_STRING", end.title))};
        invokeNative(native::displayText, text, sx, sy);
    }
}

void bareMarker(const WorldPosition& p, std::int32_t alpha) {
    invokeNative(native::drawMarker, 0x94FDAE17u, p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 1.0f, 1.0f, 1.0f, 176, 14, 27, alpha, 0, 0, 2, 0, 0, 0, 0);
}

void bareTick(const PortalList& list, std::uint32_t prompt) {
    // The device of the last input: the keyboard here, so no control is read.
    if (!readBool(invokeNative(native::isUsingKeyboardAndMouse, 0))) {
        return; // never in this benchmark: nobody touches a pad
    }
    if (GetAsyncKeyState(keyLeftControl) != 0) {
        return; // never in this benchmark: the creation keys stay up
    }
    invokeNative(native::setPromptEnabled, prompt, false);
    invokeNative(native::setPromptVisible, prompt, false);
    for (const PortalRecord& record : list.records) {
        bareTitle(record.first);
        bareTitle(record.second);
        const bool near = bareWithin(record.first.position, portalNearRadius) ||
                          bareWithin(record.second.position, portalNearRadius);
        const std::int32_t alpha = near ? markerAlphaNear : markerAlphaAway;
        bareMarker(record.first.position, alpha);
        bareMarker(record.second.position, alpha);
        if (near) {
            invokeNative(native::setPromptEnabled, prompt, true);
            invokeNative(native::setPromptVisible, prompt, true);
            if (readBool(invokeNative(native::isPromptCompleted, prompt, 0))) {
                return; // never in this benchmark: nobody presses the prompt
            }
        }
    }
}

// ==== checks =============================================================================
struct CallShape {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> args;
};

// The calls one run makes, with the slots that differ by nature (the out-addresses of the
// projection, game text handles and text addresses) blanked out.
std::vector<CallShape> callsOfOneRun(void (*run)()) {
    emu::host().recordCalls = true;
    emu::host().calls.clear();
    run();
    std::vector<CallShape> shapes;
    for (const emu::NativeCallRecord& call : emu::host().calls) {
        CallShape shape{call.hash, call.args};
        if (call.hash == native::worldToScreen) {
            shape.args[3] = 0;
            shape.args[4] = 0;
        } else if (call.hash == native::displayText) {
            shape.args[0] = 0;
        } else if (call.hash == native::createVarString) {
            shape.args[1] = 0;
            shape.args[2] = 0;
        }
        shapes.push_back(shape);
    }
    emu::host().calls.clear();
    emu::host().recordCalls = false;
    return shapes;
}

bool sameCalls(const std::vector<CallShape>& a, const std::vector<CallShape>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].hash != b[i].hash || a[i].args != b[i].args) {
            return false;
        }
    }
    return true;
}

// ==== benchmarks =========================================================================
using Clock = std::chrono::steady_clock;

// portalTick, timed alone per iteration, with the bare sequence timed right after it.
void portalTickBenchmark(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    setUpWorld(records, state.range(1) != 0);
    const std::uint32_t prompt = pluginState().prompt.handle;
    if (!sameCalls(callsOfOneRun([] { portalTick(pluginState()); }), callsOfOneRun([] {
                       bareTick(pluginState().portals, pluginState().prompt.handle);
                   }))) {
        state.SkipWithError("the bare sequence differs from the tick's native calls");
        return;
    }

    double tickSeconds = 0.0;
    double bareSeconds = 0.0;
    std::uint64_t tickAllocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        portalTick(pluginState());
        const auto tickEnd = Clock::now();
        tickAllocations += allocations.load(std::memory_order_relaxed) - allocationsBefore;
        bareTick(pluginState().portals, prompt);
        const auto bareEnd = Clock::now();
        const double tick = std::chrono::duration<double>(tickEnd - start).count();
        tickSeconds += tick;
        bareSeconds += std::chrono::duration<double>(bareEnd - tickEnd).count();
        state.SetIterationTime(tick);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["tickPerBare"] = bareSeconds > 0.0 ? tickSeconds / bareSeconds : 0.0;
    state.counters["bareNs"] = bareSeconds / iterations * 1e9;
    state.counters["allocationsPerTick"] = static_cast<double>(tickAllocations) / iterations;
    state.counters["records"] = static_cast<double>(records);
    releasePortals(pluginState().portals);
}

// The floor alone.
void bareNativeSequenceBenchmark(benchmark::State& state) {
    setUpWorld(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const std::uint32_t prompt = pluginState().prompt.handle;
    for (auto _ : state) {
        bareTick(pluginState().portals, prompt);
    }
    releasePortals(pluginState().portals);
}

} // namespace

// Arguments: records, player near one of them (1) or none (0).
BENCHMARK(portalTickBenchmark)
    ->Name("portalTick")
    ->ArgNames({"records", "nearOne"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->UseManualTime();
BENCHMARK(bareNativeSequenceBenchmark)
    ->Name("bareNativeSequence")
    ->ArgNames({"records", "nearOne"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}});
