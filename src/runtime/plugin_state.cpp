// The plug-in's one state object.

#include "runtime/plugin_state.h"

#include <utility>

namespace {
PluginState state;
} // namespace

PluginState& pluginState() {
    return state;
}

void resetPluginState(StateReset reset) {
    if (reset == StateReset::module) {
        stopLog(state.log);
    }
    // The parts a script run keeps are taken out first, because the assignment below replaces the
    // whole object; the deleted-file list is moved out rather than copied.
    Log log = state.log;
    std::vector<DeletedPortalFile> deletedFiles = std::move(state.deletedFiles);
    const std::uint32_t scriptRuns = state.scriptRuns;
    // The portals are freed while the old list still holds them, before the fresh object
    // overwrites it.
    releasePortals(state.portals);
    state = PluginState{};
    if (reset == StateReset::scriptRun) {
        state.log = log;
        state.deletedFiles = std::move(deletedFiles);
        state.scriptRuns = scriptRuns;
    }
}
