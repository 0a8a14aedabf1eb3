// The game's clock.

#include "game/game_time.h"

#include "game/natives.h"
#include "host/native_call.h"

std::int32_t getGameTimer() {
    return static_cast<std::int32_t>(readInt(invokeNative(native::getGameTimer)));
}
