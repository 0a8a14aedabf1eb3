// What the sandbox's terminal shows, as a grid of styled characters: a top-down view of
// the world around the player with the plug-in's markers and texts, then the status, the
// prompt, the objective line, the on-screen keyboard's line and the help. The terminal
// front end only paints the grid, so everything here is testable without a terminal.
#pragma once

#include "sandbox/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

enum class Style : std::uint8_t {
    plain,
    header,
    player,
    horse,
    wagon,
    markerStrong,  // alpha 250: the player is not at this portal
    markerFaint,   // alpha 75: the player is at this portal
    markerOffView, // an arrow at the view's edge towards a marker outside it
    title,
    instruction,
    status,
    prompt,
    note,
    message,
    latestMessage,
    input,
    help,
};

struct Cell {
    char glyph = ' ';
    Style style = Style::plain;
};

struct ScreenGrid {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells; // row by row
};

// The smallest terminal the layout fits.
constexpr int minimumColumns = 40;
constexpr int minimumRows = 14;
// Rows below the view: status, prompt, earlier messages, latest message, keyboard, help x2.
constexpr int rowsBelowView = 7;

// Glyphs of the view.
constexpr char glyphPlayer = '@';
constexpr char glyphHorse = 'h';
constexpr char glyphWagon = 'W';
constexpr char glyphMarkerStrong = 'O';
constexpr char glyphMarkerFaint = 'o';
constexpr char glyphRouteEnd = '*'; // the end of the GPS route the portal list set

// What the frame around the view says.
struct ScreenInfo {
    std::string folder;     // the Portals folder in use
    std::string workFolder; // the game folder's stand-in: Portals, Portals.ini, Portals.log
    int speed = 1;          // frames per sixtieth of a second
};

// What the prompt's row and the keyboard's row say between a request for text and the
// keyboard: whatever is typed then is the game's keys.
constexpr const char* keyboardOpeningText = "keyboard opening...";
constexpr const char* keysToGameText = "typed keys go to the game until the keyboard opens";

// The cell of a normalised screen point (0..1 across and down) in a view of columns x rows;
// `inside` false when the point lies outside it.
struct ViewCell {
    int column = 0;
    int row = 0;
    bool inside = false;
};
ViewCell viewCellOf(float screenX, float screenY, int columns, int rows);

// The normalised screen point of a world point, as the emulated game's camera places it.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};
ScreenPoint screenPointOf(emu::Vec3 world);

// The whole screen after the last frame.
ScreenGrid composeScreen(const Session& session, const ScreenInfo& info, int columns, int rows);

// One row's characters, and the cell at a place, for tests and the painter.
std::string rowText(const ScreenGrid& grid, int row);
const Cell& cellAt(const ScreenGrid& grid, int column, int row);

} // namespace sandbox
