// The game's clock.

#include "game/game_time.h"

#include "game/natives.h"
#include "host/native_call.h"

#include <algorithm>

std::int32_t getGameTimer() {
    return static_cast<std::int32_t>(readInt(invokeNative(native::getGameTimer)));
}

std::int32_t countedStep(std::int32_t previous, std::int32_t now) {
    // Subtracting as unsigned keeps a wrapped step small: previous 2147483000 and now -2147483000
    // give 1296, which the clamp then cuts to 1000.
    const auto step = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                static_cast<std::uint32_t>(previous));
    // A negative step, read back as signed, counts 0.
    return std::clamp(step, std::int32_t{0}, longestFrameMillis);
}
