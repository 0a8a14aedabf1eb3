// The plug-in's visible output apart from moving entities: text drawn at a screen point
// for one frame, a message on the objective line, and the red ground marker of a portal
// end. Each is a fixed sequence of natives; nothing is kept between calls.
#pragma once

#include "host/native_call.h"

// The scale every text is drawn at, and one line of such text in screen units (a line of the
// game's font at scale 1 stands about 0.085 of the screen high).
constexpr float textScale = 0.342f;
constexpr float textLineHeight = textScale * 0.085f;

// Makes a game text handle from literal text; use it at once as the next native's argument.
GameString makeLiteralString(const char* text);

// Draws `text` at the normalised screen point (x, y) for this frame, in opaque white.
void drawScreenText(const char* text, float x, float y, bool centre);

// Posts `text` once to the objective line.
void showObjective(const char* text);

// Draws a portal end's marker at its position, with the tick's alpha for it.
void drawPortalMarker(const WorldPosition& position, std::int32_t alpha);

// A rectangle's colour, 0 to 255 each.
struct RectColour {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 0;
};
// Draws a filled rectangle for this frame, centred on the normalised screen point (x, y), its
// width and height in the same screen fractions.
void drawScreenRect(float x, float y, float width, float height, const RectColour& colour);

// Marker alphas the tick uses: away from the portal, and at it.
constexpr std::int32_t markerAlphaAway = 250;
constexpr std::int32_t markerAlphaNear = 75;
