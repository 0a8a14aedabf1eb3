// Map blips as native sequences.

#include "game/map_blips.h"

#include "game/natives.h"
#include "game/screen.h"
#include "host/native_call.h"

namespace {
// BLIP_STYLE_SHOP: the style the game's own warp blip (its stagecoach scripts) pairs with the
// warp sprite.
constexpr std::uint32_t blipStyleShop = 0x0A04E692;
// The sprite blip_ambient_warp: the game's own warp icon.
constexpr std::uint32_t blipSpriteWarp = 0x2EBE3826;
} // namespace

BlipHandle addMapBlip(const WorldPosition& position, const char* name) {
    const auto blip = static_cast<BlipHandle>(readInt(
        invokeNative(native::blipAddForCoords, blipStyleShop, position.x, position.y, position.z)));
    if (blip == 0) {
        return 0;
    }
    invokeNative(native::setBlipSprite, blip, blipSpriteWarp, true);
    if (name != nullptr && name[0] != '\0') {
        invokeNative(native::setBlipName, blip, makeLiteralString(name));
    }
    return blip;
}

void removeMapBlip(BlipHandle& blip) {
    if (blip == 0) {
        return;
    }
    if (readBool(invokeNative(native::doesBlipExist, blip))) {
        invokeNative(native::removeBlip, &blip);
    }
    blip = 0;
}
