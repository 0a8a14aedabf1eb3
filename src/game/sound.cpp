// The frontend sound native.

#include "game/sound.h"

#include "game/natives.h"
#include "host/native_call.h"

namespace {
constexpr const char* shopSoundSet = "HUD_SHOP_SOUNDSET";
// The two slots after the sound set, as the game's menus pass them.
constexpr bool soundFlag = true;
constexpr std::int32_t soundLast = 0;
} // namespace

void playFrontendSound(const char* name) {
    invokeNative(native::playSoundFrontend, name, shopSoundSet, soundFlag, soundLast);
}
