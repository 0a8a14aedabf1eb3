// The sandbox's screen as a grid: view, status, prompt, messages, keyboard line (the
// portal actions' keys while no keyboard is open), help.

#include "sandbox/screen_layout.h"

#include "sandbox/session.h"
#include "sandbox/transcript.h"

#include "runtime/plugin_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace sandbox {

namespace {
// The map's symbols, then every key, one line each.
// A faint o is each end of the portal the player is at (both fade together), and the spot the
// wizard marked first while it awaits the second; the horse and the wagon stay on the view's
// edge when outside it; an arrow is an end outside it, and beside @ the way the player faces.
constexpr const char* helpLegend =
    "@^ you, facing h horse W wagon (edge: off) O end o ends here/1st spot <>^v away";
constexpr const char* helpKeys =
    "wasd walk WASD x5 +/-z m horse b wagon g mark E prompt q next Tab card Esc quit";
constexpr std::size_t earlierMessages = 3;

Cell& cellRef(ScreenGrid& grid, int column, int row) {
    return grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
}

// Writes text from a column, clipped to [left, right) of the row.
void put(ScreenGrid& grid, int column, int row, const std::string& text, Style style, int left = 0,
         int right = -1) {
    if (right < 0) {
        right = grid.columns;
    }
    if (row < 0 || row >= grid.rows) {
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int at = column + static_cast<int>(i);
        if (at >= left && at < right) {
            // Control bytes would move the terminal's cursor: show them as '?'.
            const auto byte = static_cast<unsigned char>(text[i]);
            cellRef(grid, at, row) = Cell{byte < 0x20 || byte == 0x7F ? '?' : text[i], style};
        }
    }
}

void fillRow(ScreenGrid& grid, int row, Style style) {
    for (int column = 0; column < grid.columns; ++column) {
        cellRef(grid, column, row) = Cell{' ', style};
    }
}

std::string vecText(emu::Vec3 v) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// Words into lines of at most `width`, a word longer than that cut.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? text.size() : end + 1;
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

void drawMarkers(ScreenGrid& grid, const Snapshot& snapshot, int top, int viewRows) {
    // Arrows first, so a marker inside the view is never hidden by one.
    for (const MarkerView& marker : snapshot.markers) {
        const ScreenPoint point = screenPointOf(marker.position);
        if (viewCellOf(point.x, point.y, grid.columns, viewRows).inside) {
            continue;
        }
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            continue;
        }
        const char arrow = point.x < 0.0f    ? '<'
                           : point.x >= 1.0f ? '>'
                           : point.y < 0.0f  ? '^'
                                             : 'v';
        const float clampedX = std::clamp(point.x, 0.0f, 0.999f);
        const float clampedY = std::clamp(point.y, 0.0f, 0.999f);
        const ViewCell cell = viewCellOf(clampedX, clampedY, grid.columns, viewRows);
        cellRef(grid, cell.column, top + cell.row) = Cell{arrow, Style::markerOffView};
    }
    for (const MarkerView& marker : snapshot.markers) {
        const ScreenPoint point = screenPointOf(marker.position);
        const ViewCell cell = viewCellOf(point.x, point.y, grid.columns, viewRows);
        if (cell.inside) {
            const bool strong = marker.alpha > 75;
            cellRef(grid, cell.column, top + cell.row) =
                strong ? Cell{glyphMarkerStrong, Style::markerStrong}
                       : Cell{glyphMarkerFaint, Style::markerFaint};
        }
    }
}

// An entity outside the view shows at the view's edge, towards where it is.
void drawEntity(ScreenGrid& grid, emu::Vec3 position, Cell glyph, int top, int viewRows) {
    const ScreenPoint point = screenPointOf(position);
    const float x = std::clamp(point.x, 0.0f, 0.999f);
    const float y = std::clamp(point.y, 0.0f, 0.999f);
    const ViewCell cell = viewCellOf(x, y, grid.columns, viewRows);
    if (cell.inside) {
        cellRef(grid, cell.column, top + cell.row) = glyph;
    }
}

// Ends may stand above or below the player in a world without ground: say how far the
// nearest one is from the player's feet (where the wizard puts an end), and its height
// against them.
std::string nearestEndText(const Snapshot& snapshot) {
    const emu::Vec3 feet{snapshot.player.x, snapshot.player.y, snapshot.player.z - standingHeight};
    const MarkerView* nearest = nullptr;
    float best = 0.0f;
    for (const MarkerView& marker : snapshot.markers) {
        const float away = emu::straightDistance(feet, marker.position);
        if (nearest == nullptr || away < best) {
            nearest = &marker;
            best = away;
        }
    }
    if (nearest == nullptr) {
        return "";
    }
    const float rise = nearest->position.z - feet.z;
    char text[96] = {};
    std::snprintf(text, sizeof text, " | nearest end %.2f away, %.2f %s", static_cast<double>(best),
                  static_cast<double>(std::fabs(rise)), rise > 0.0f ? "above" : "below");
    return text;
}

// The arrow beside the player that shows the way it faces, in eight directions: the game's
// heading runs counter-clockwise from north, the view is north up.
void drawHeadingArrow(ScreenGrid& grid, const Snapshot& snapshot, int top, int viewRows) {
    const ScreenPoint point = screenPointOf(snapshot.player);
    const ViewCell cell = viewCellOf(point.x, point.y, grid.columns, viewRows);
    if (!cell.inside) {
        return;
    }
    struct Arrow {
        int dx;
        int dy;
        char glyph;
    };
    // From north, counter-clockwise: north, north-west, west, south-west, south, ...
    constexpr std::array<Arrow, 8> arrows = {{{0, -1, '^'},
                                              {-1, -1, '\\'},
                                              {-1, 0, '<'},
                                              {-1, 1, '/'},
                                              {0, 1, 'v'},
                                              {1, 1, '\\'},
                                              {1, 0, '>'},
                                              {1, -1, '/'}}};
    const auto index =
        static_cast<std::size_t>(std::lround(snapshot.heading / 45.0f)) % arrows.size();
    const Arrow& arrow = arrows[index];
    const int column = cell.column + arrow.dx;
    const int row = cell.row + arrow.dy;
    if (column >= 0 && column < grid.columns && row >= 0 && row < viewRows) {
        cellRef(grid, column, top + row) = Cell{arrow.glyph, Style::player};
    }
}

// "facing 90" (degrees, the game's: counter-clockwise from north).
std::string headingText(float heading) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "facing %.0f", static_cast<double>(heading));
    return text;
}

struct Span {
    int row = 0;
    int left = 0;
    int right = 0;
};

// The first row from `row` down where [left, right) meets no title already written; `row`
// itself when none is free.
int freeRow(const std::vector<Span>& taken, int row, int left, int right, int viewRows) {
    for (int candidate = row; candidate < viewRows; ++candidate) {
        const bool clear = std::none_of(taken.begin(), taken.end(), [&](const Span& span) {
            return span.row == candidate && span.left < right && left < span.right;
        });
        if (clear) {
            return candidate;
        }
    }
    return row;
}

// A text the game drew inside the portal list's panel (the first rectangle of the frame).
bool isInPanel(const Snapshot& snapshot, const TextView& text) {
    if (snapshot.rects.empty()) {
        return false;
    }
    const emu::DrawnRect& panel = snapshot.rects.front();
    return std::fabs(text.x - panel.x) <= panel.width / 2.0f &&
           std::fabs(text.y - panel.y) <= panel.height / 2.0f;
}

void drawTexts(ScreenGrid& grid, const Snapshot& snapshot, int top, int viewRows) {
    std::vector<Span> titles;
    for (const TextView& text : snapshot.texts) {
        if (isInPanel(snapshot, text)) {
            continue;
        }
        const ViewCell cell = viewCellOf(text.x, text.y, grid.columns, viewRows);
        if (!cell.inside) {
            continue;
        }
        if (!text.centred) {
            // In a top-down view a title's point is its marker's cell: write it just beside,
            // and below another title that stands there already (two ends at one spot).
            const int left = cell.column + 2;
            const int right = left + static_cast<int>(text.text.size());
            const int row = freeRow(titles, cell.row, left, right, viewRows);
            titles.push_back(Span{row, left, right});
            put(grid, left, top + row, text.text, Style::title);
            continue;
        }
        const std::vector<std::string> lines =
            wrapped(text.text, static_cast<std::size_t>(std::max(grid.columns - 2, 1)));
        int row = std::min(cell.row, viewRows - static_cast<int>(lines.size()));
        row = std::max(row, 0);
        for (const std::string& line : lines) {
            const int column = cell.column - static_cast<int>(line.size()) / 2;
            put(grid, std::max(column, 0), top + row, line, Style::instruction);
            ++row;
        }
    }
}

// The portal list as a box over the view: its texts one a line in the order drawn (header, rows,
// footer), framed, from the panel's top-left cell; the row under the highlight (the second
// rectangle) marked with '>'. A terminal has too few lines for the panel's own spacing.
void drawListBox(ScreenGrid& grid, const Snapshot& snapshot, int top, int viewRows) {
    if (snapshot.rects.empty()) {
        return;
    }
    std::vector<std::string> lines;
    for (const TextView& text : snapshot.texts) {
        if (!isInPanel(snapshot, text)) {
            continue;
        }
        bool selected = false;
        if (snapshot.rects.size() > 1) {
            const emu::DrawnRect& highlight = snapshot.rects[1];
            selected = std::fabs(text.y - highlight.y) < highlight.height / 2.0f;
        }
        lines.push_back((selected ? "> " : "  ") + text.text);
    }
    std::size_t width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, line.size());
    }
    const emu::DrawnRect& panel = snapshot.rects.front();
    const ViewCell corner = viewCellOf(panel.x - panel.width / 2.0f, panel.y - panel.height / 2.0f,
                                       grid.columns, viewRows);
    const int boxRows = static_cast<int>(lines.size()) + 2;
    const int row = std::max(0, std::min(corner.row, viewRows - boxRows));
    const int column =
        std::max(0, std::min(corner.column, grid.columns - static_cast<int>(width) - 4));
    const std::string edge = "+" + std::string(width + 2, '-') + "+";
    put(grid, column, top + row, edge, Style::header);
    for (std::size_t i = 0; i < lines.size() && row + 1 + static_cast<int>(i) < viewRows; ++i) {
        const std::string line =
            "|" + lines[i] + std::string(width - lines[i].size() + 2, ' ') + "|";
        const bool selected = lines[i].rfind("> ", 0) == 0;
        put(grid, column, top + row + 1 + static_cast<int>(i), line,
            selected ? Style::latestMessage : Style::header);
    }
    if (row + boxRows - 1 < viewRows) {
        put(grid, column, top + row + boxRows - 1, edge, Style::header);
    }
}

std::string headerText(const ScreenInfo& info) {
    char clock[96] = {};
    std::snprintf(clock, sizeof clock, " Portals sandbox | frame %llu | %.1f s",
                  static_cast<unsigned long long>(emu::host().frame),
                  static_cast<double>(emu::host().clockMicros) / 1e6);
    std::string text = clock;
    if (info.speed != 1) {
        text += " | x" + std::to_string(info.speed);
    }
    // The game's own map is not drawn: how many blips the portals have on it.
    return text + " | map blips " + std::to_string(emu::liveBlipCount()) + " | " + info.folder;
}

// Until there are earlier messages, the row says where the plug-in's files are; the folder
// once, so that a long path still fits.
std::string earlierMessagesText(const ScreenInfo& info, int width) {
    const std::vector<emu::ObjectiveMessage>& messages = emu::host().objectives;
    if (messages.size() < 2) {
        return "folder " + info.workFolder + ": Portals/, Portals.ini (settings), Portals.log";
    }
    const std::size_t last = messages.size() - 1;
    const std::size_t first = last > earlierMessages ? last - earlierMessages : 0;
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        text += (text.empty() ? "" : " | ") + messages[i].text;
    }
    // Keep the newest end when it does not fit.
    const auto room = static_cast<std::size_t>(std::max(width - 10, 4));
    if (text.size() > room) {
        text = "..." + text.substr(text.size() - (room - 3));
    }
    return "earlier: " + text;
}
} // namespace

ViewCell viewCellOf(float screenX, float screenY, int columns, int rows) {
    ViewCell cell;
    if (!std::isfinite(screenX) || !std::isfinite(screenY)) {
        return cell;
    }
    const float column = std::floor(screenX * static_cast<float>(columns));
    const float row = std::floor(screenY * static_cast<float>(rows));
    cell.inside = column >= 0.0f && column < static_cast<float>(columns) && row >= 0.0f &&
                  row < static_cast<float>(rows);
    if (cell.inside) {
        cell.column = static_cast<int>(column);
        cell.row = static_cast<int>(row);
    }
    return cell;
}

ScreenPoint screenPointOf(emu::Vec3 world) {
    const emu::ScreenPosition point = emu::screenPositionOf(world);
    return ScreenPoint{point.x, point.y};
}

ScreenGrid composeScreen(const Session& session, const ScreenInfo& info, int columns, int rows) {
    ScreenGrid grid;
    grid.columns = std::max(columns, 1);
    grid.rows = std::max(rows, 1);
    grid.cells.assign(static_cast<std::size_t>(grid.columns * grid.rows), Cell{});
    if (columns < minimumColumns || rows < minimumRows) {
        put(grid, 0, 0,
            "Make the terminal at least " + std::to_string(minimumColumns) + " x " +
                std::to_string(minimumRows),
            Style::note);
        return grid;
    }
    const Snapshot snapshot = takeSnapshot(session.world);
    const int top = 1;
    const int viewRows = rows - 1 - rowsBelowView;

    fillRow(grid, 0, Style::header);
    put(grid, 0, 0, headerText(info), Style::header);

    drawMarkers(grid, snapshot, top, viewRows);
    drawEntity(grid, snapshot.wagon, Cell{glyphWagon, Style::wagon}, top, viewRows);
    drawEntity(grid, snapshot.horse, Cell{glyphHorse, Style::horse}, top, viewRows);
    // Screen text lies over the world, as the game draws it; the player stays in sight.
    drawTexts(grid, snapshot, top, viewRows);
    if (snapshot.routeShown) {
        drawEntity(grid, snapshot.routeEnd, Cell{glyphRouteEnd, Style::latestMessage}, top,
                   viewRows);
    }
    drawEntity(grid, snapshot.player, Cell{glyphPlayer, Style::player}, top, viewRows);
    drawHeadingArrow(grid, snapshot, top, viewRows);
    drawListBox(grid, snapshot, top, viewRows);

    int row = top + viewRows;
    fillRow(grid, row, Style::status);
    put(grid, 0, row,
        "player " + vecText(snapshot.player) + " " + snapshot.playerState +
            nearestEndText(snapshot) + " | " + headingText(snapshot.heading) + " | " +
            snapshot.standing,
        Style::status);

    ++row;
    int noteColumn = 0;
    const std::string arrival = arrivalText(snapshot);
    const bool keyboardOpening = isKeyboardOpening(session);
    if (!arrival.empty()) {
        put(grid, 0, row, arrival, Style::note);
        noteColumn = static_cast<int>(arrival.size()) + 3;
    } else if (keyboardOpening) {
        put(grid, 0, row, keyboardOpeningText, Style::note);
        noteColumn = static_cast<int>(std::string(keyboardOpeningText).size()) + 3;
    } else if (snapshot.promptShows) {
        std::string prompt = "[E] " + snapshot.promptLabel;
        if (snapshot.nextShows) {
            prompt += "   [Q] " + snapshot.nextLabel;
        }
        put(grid, 0, row, prompt, Style::prompt);
        noteColumn = static_cast<int>(prompt.size()) + 3;
    }
    if (!session.note.empty()) {
        put(grid, noteColumn, row, "(" + session.note + ")", Style::note);
    }

    ++row;
    put(grid, 0, row, earlierMessagesText(info, columns), Style::message);
    ++row;
    if (!emu::host().objectives.empty()) {
        put(grid, 0, row, "> " + emu::host().objectives.back().text, Style::latestMessage);
    }

    ++row;
    if (isKeyboardAwaitingText()) {
        const std::string prompt =
            "Keyboard (max " + std::to_string(emu::host().keyboard.maxLength) + ", Enter/Esc): ";
        std::string typed = session.input.text + "_";
        // The end being typed stays in sight on a narrow terminal.
        const auto room =
            static_cast<std::size_t>(std::max(columns - static_cast<int>(prompt.size()), 4));
        if (typed.size() > room) {
            typed = "..." + typed.substr(typed.size() - (room - 3));
        }
        put(grid, 0, row, prompt + typed, Style::input);
    } else if (emu::host().keyboard.open) {
        put(grid, 0, row, "Keyboard: answer sent", Style::input);
    } else if (keyboardOpening) {
        put(grid, 0, row, keysToGameText, Style::note);
    } else {
        // The keyboard's row is free while none is open: the portal actions' keys, as
        // Portals.ini gives them (^ is the modifier).
        const KeySettings& keys = pluginState().settings.keys;
        put(grid, 0, row, session.pad ? padKeysText(keys) : actionKeysText(keys), Style::help);
    }

    put(grid, 0, ++row, helpLegend, Style::help);
    put(grid, 0, ++row, helpKeys, Style::help);
    return grid;
}

std::string rowText(const ScreenGrid& grid, int row) {
    std::string text;
    for (int column = 0; column < grid.columns; ++column) {
        text.push_back(cellAt(grid, column, row).glyph);
    }
    return text;
}

const Cell& cellAt(const ScreenGrid& grid, int column, int row) {
    return grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
}

} // namespace sandbox
