// Screen fade and world loading as native calls.

#include "game/world_loading.h"

#include "game/natives.h"
#include "host/native_call.h"

namespace {
// The load scene's last slot: no special kind of load.
constexpr std::int32_t loadSceneFlags = 0;
} // namespace

// Only starts the fade; waiting for isScreenFadedOut to turn true is left to the caller.
void fadeScreenOut(std::int32_t milliseconds) {
    invokeNative(native::doScreenFadeOut, milliseconds);
}

void fadeScreenIn(std::int32_t milliseconds) {
    invokeNative(native::doScreenFadeIn, milliseconds);
}

bool isScreenFadedOut() {
    return readBool(invokeNative(native::isScreenFadedOut));
}

// Covers one frame only: the caller repeats it each frame until hasCollisionLoadedAt reports true.
void requestCollisionAt(const WorldPosition& point) {
    invokeNative(native::requestCollisionAtCoord, point.x, point.y, point.z);
}

// Passes no special load flags; false means the game began no load scene, for instance while
// another is active.
bool startLoadScene(const WorldPosition& centre, float radius) {
    return readBool(invokeNative(native::loadSceneStartSphere, centre.x, centre.y, centre.z, radius,
                                 loadSceneFlags));
}

bool isLoadSceneActive() {
    return readBool(invokeNative(native::isLoadSceneActive));
}

bool isLoadSceneLoaded() {
    return readBool(invokeNative(native::isLoadSceneLoaded));
}

// Call it once the scene has loaded or the caller's time limit has run out, since it stops the
// load either way.
void stopLoadScene() {
    invokeNative(native::loadSceneStop);
}

bool hasCollisionLoadedAt(const WorldPosition& point) {
    return readBool(invokeNative(native::hasCollisionLoadedAtCoord, point.x, point.y, point.z));
}

bool hasCollisionLoadedAround(EntityHandle entity) {
    return readBool(invokeNative(native::hasCollisionLoadedAroundEntity, entity));
}
