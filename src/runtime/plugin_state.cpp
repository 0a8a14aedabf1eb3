// The plug-in's one state object.

#include "runtime/plugin_state.h"

#include <utility>

namespace {
PluginState state;
} // namespace

PluginState& pluginState() {
    return state;
}

void resetPluginState() {
    stopLog(state.log);
    releasePortals(state.portals);
    state = PluginState{};
}
