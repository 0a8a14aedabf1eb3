// Screen text, objective messages and portal markers as native sequences.

#include "game/screen.h"

#include "game/natives.h"

namespace {
// Text style, set before every draw: nothing carries over from one draw to the next.
constexpr std::int32_t textOpaque = 255;
// The string-making native's kind argument for literal text.
constexpr std::int32_t literalStringKind = 10;

// Marker type hash and colour: a red cylinder-like ground marker.
constexpr std::uint32_t markerType = 0x94FDAE17;
constexpr std::int32_t markerRed = 176;
constexpr std::int32_t markerGreen = 14;
constexpr std::int32_t markerBlue = 27;
// What the slot the public natives database calls p19 (the one before `rotate`) holds; its
// meaning is not documented. The other trailing slots, `rotate` among them, stay 0.
constexpr std::int32_t markerP19 = 2;
} // namespace

GameString makeLiteralString(const char* text) {
    NativeResult result =
        invokeNative(native::createVarString, literalStringKind, "LITERAL_STRING", text);
    return GameString{readText(result)};
}

void drawScreenText(const char* text, float x, float y, bool centre) {
    invokeNative(native::setTextColor, textOpaque, textOpaque, textOpaque, textOpaque);
    invokeNative(native::setTextScale, textScale, textScale);
    invokeNative(native::setTextCentre, centre);
    GameString string = makeLiteralString(text);
    invokeNative(native::displayText, string, x, y);
}

void drawScreenRect(float x, float y, float width, float height, const RectColour& colour) {
    // The two flags after the colour stay off: a plain rectangle over the game.
    invokeNative(native::drawRect, x, y, width, height, colour.red, colour.green, colour.blue,
                 colour.alpha, false, false);
}

void showObjective(const char* text) {
    GameString string = makeLiteralString(text);
    invokeNative(native::setObjectiveText, string);
    invokeNative(native::showObjectiveText);
    invokeNative(native::clearObjectiveText);
}

void drawPortalMarker(const WorldPosition& position, std::int32_t alpha) {
    invokeNative(native::drawMarker, markerType, position.x, position.y, position.z, //
                 0.0f, 0.0f, 0.0f,                                                   // direction
                 0.0f, 0.0f, 0.0f,                                                   // rotation
                 1.0f, 1.0f, 1.0f,                                                   // scale
                 markerRed, markerGreen, markerBlue, alpha,                          //
                 0, 0, markerP19, 0, 0, 0, 0);
}
