// The portal list's order, texts, drawing, controls, sounds, route and favourite.
//
// Index: layout / order / texts / one open frame / route and favourite

#include "list/list_view.h"

#include "game/controls.h"
#include "game/display_title.h"
#include "game/gps.h"
#include "game/position.h"
#include "game/screen.h"
#include "game/sound.h"
#include "input/control_names.h"
#include "log/log.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals/end_at_player.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

// ==== layout ================================================================================
namespace {
// A panel of ten lines (header, eight rows, footer) in the middle of the screen, clear of the
// objective line at the top and the prompts at the bottom right.
constexpr float panelCentreX = 0.5f;
constexpr float panelTop = 0.18f;
constexpr float panelWidth = 0.44f;
constexpr float panelPadding = 0.015f;
constexpr float lineStep = 0.035f;
constexpr std::size_t panelLines = listRowsPerPage + 2;
constexpr float panelHeight = lineStep * static_cast<float>(panelLines) + 2.0f * panelPadding;
constexpr float textLeft = panelCentreX - panelWidth / 2.0f + panelPadding;
// Dark and half transparent; the selected row in the markers' red.
constexpr RectColour panelColour{0, 0, 0, 128};
constexpr RectColour highlightColour{176, 14, 27, 160};

float lineTop(std::size_t line) {
    return panelTop + panelPadding + lineStep * static_cast<float>(line);
}

constexpr const char* titleSeparator = " - ";
constexpr const char* distanceSeparator = "   ";
constexpr const char* favouriteMark = "* ";
} // namespace

// ==== order =================================================================================
namespace {
// Measured here rather than asked of the game: an open over a thousand portals would be two
// thousand calls in one frame.
ListEntry entryOf(const PortalList& portals, std::size_t position, const WorldPosition& origin) {
    const PortalRecord& record = portalAt(portals, position);
    ListEntry entry;
    entry.position = position;
    entry.fileName = portalFileNameAt(portals, position);
    entry.favourite = record.favourite;
    const bool firstUsable = isFinitePosition(record.first.position);
    const bool secondUsable = isFinitePosition(record.second.position);
    const float toFirst = firstUsable ? straightDistance(origin, record.first.position) : 0.0f;
    const float toSecond = secondUsable ? straightDistance(origin, record.second.position) : 0.0f;
    entry.hasEnd = firstUsable || secondUsable;
    // The first end when both stand as far.
    entry.secondEnd = secondUsable && (!firstUsable || toSecond < toFirst);
    entry.distance = entry.secondEnd ? toSecond : toFirst;
    return entry;
}

// Favourites first, then the nearest, then a portal with no end to go to; the sort is stable,
// so folder order decides the rest.
bool comesBefore(const ListEntry& a, const ListEntry& b) {
    if (a.favourite != b.favourite) {
        return a.favourite;
    }
    if (a.hasEnd != b.hasEnd) {
        return a.hasEnd;
    }
    return a.hasEnd && a.distance < b.distance;
}

void makeEntries(ListView& view, const PortalList& portals) {
    const std::size_t count = portalCount(portals);
    // The page's texts were of the entries before.
    view.pageTexts.clear();
    view.entries.clear();
    view.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        view.entries.push_back(entryOf(portals, i, view.origin));
    }
    std::stable_sort(view.entries.begin(), view.entries.end(), comesBefore);
}
} // namespace

void openListView(ListView& view, const PortalList& portals, const WorldPosition& origin) {
    view.open = true;
    view.origin = origin;
    view.selected = 0;
    makeEntries(view, portals);
}

void closeListView(ListView& view) {
    view = ListView{};
}

void reorderListView(ListView& view, const PortalList& portals) {
    const std::string selectedFile =
        view.selected < view.entries.size() ? view.entries[view.selected].fileName : "";
    makeEntries(view, portals);
    view.selected = 0;
    for (std::size_t i = 0; i < view.entries.size(); ++i) {
        if (!selectedFile.empty() && view.entries[i].fileName == selectedFile) {
            view.selected = i;
            break;
        }
    }
}

void moveListSelection(ListView& view, ListCommand move) {
    const std::size_t count = view.entries.size();
    if (count == 0) {
        return;
    }
    const std::size_t pages = (count + listRowsPerPage - 1) / listRowsPerPage;
    const std::size_t page = view.selected / listRowsPerPage;
    const std::size_t row = view.selected % listRowsPerPage;
    switch (move) {
    case ListCommand::up:
        view.selected = (view.selected + count - 1) % count;
        return;
    case ListCommand::down:
        view.selected = (view.selected + 1) % count;
        return;
    case ListCommand::pageBack:
    case ListCommand::pageOn: {
        const std::size_t to =
            move == ListCommand::pageOn ? (page + 1) % pages : (page + pages - 1) % pages;
        // The same row on the other page, or its last row when that page is shorter.
        view.selected = std::min(to * listRowsPerPage + row, count - 1);
        return;
    }
    default:
        return;
    }
}

std::size_t listPageStart(const ListView& view) {
    return view.selected / listRowsPerPage * listRowsPerPage;
}

// ==== texts =================================================================================
std::string portalPairText(const PortalRecord& record) {
    return displayTitle(record.first.title) + titleSeparator + displayTitle(record.second.title);
}

std::string distanceText(float metres) {
    char text[32] = {};
    // Rounded as shown: 999.6 m is "1.0 km", not "1000 m".
    if (metres < 999.5f) {
        std::snprintf(text, sizeof text, "%.0f m", static_cast<double>(metres));
    } else {
        std::snprintf(text, sizeof text, "%.1f km", static_cast<double>(metres) / 1000.0);
    }
    return text;
}

std::string listHeaderText(const ListView& view) {
    const std::size_t count = view.entries.size();
    if (count == 0) {
        return "Portals 0 of 0";
    }
    const std::size_t first = listPageStart(view) + 1;
    const std::size_t last = std::min(first + listRowsPerPage - 1, count);
    const std::string rows =
        first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
    return "Portals " + rows + " of " + std::to_string(count);
}

std::string listRowText(const ListEntry& entry, const PortalList& portals) {
    std::string text = entry.favourite ? favouriteMark : "";
    text += portalPairText(portalAt(portals, entry.position));
    if (entry.hasEnd) {
        text += distanceSeparator + distanceText(entry.distance);
    }
    return text;
}

const char* listFooterText(bool pad, bool travel) {
    if (pad) {
        return travel ? "A: route  X: favourite  Y: travel  B: close"
                      : "A: route  X: favourite  B: close";
    }
    return travel ? "Enter: route  Space: favourite  F: travel  Backspace: close"
                  : "Enter: route  Space: favourite  Backspace: close";
}

// ==== one open frame ========================================================================
namespace {
// The controls the open list reads, in the order they count when several come in one frame:
// closing first, then what acts on the selected row, then moving. The game's frontend and
// menu controls, read from the pad and from the keys the game maps to them alike.
struct ListControl {
    std::uint32_t control;
    ListCommand command;
};
constexpr std::array<ListControl, 9> listControls = {{
    {controlFrontendCancel, ListCommand::close},
    {controlFrontendPauseAlternate, ListCommand::close},
    {controlFrontendAccept, ListCommand::route},
    {controlGameMenuOption, ListCommand::favourite},
    {controlGameMenuExtraOption, ListCommand::travel},
    {controlFrontendUp, ListCommand::up},
    {controlFrontendDown, ListCommand::down},
    {controlFrontendLeft, ListCommand::pageBack},
    {controlFrontendRight, ListCommand::pageOn},
}};
} // namespace

void disableListControls() {
    // All kept from the game before any is read: Escape must not open the pause menu over the
    // list, nor Enter or Space act in the world.
    for (const ListControl& control : listControls) {
        disableControlAction(control.control);
    }
}

ListCommand readListControls() {
    ListCommand pressed = ListCommand::none;
    for (const ListControl& control : listControls) {
        if (isDisabledControlJustPressed(control.control) && pressed == ListCommand::none) {
            pressed = control.command;
        }
    }
    return pressed;
}

namespace {
// The header, then a text for each row of the page from `start`, or for an empty list how to
// make a portal with `pad` or the keys.
void makePageTexts(ListView& view, const PortalList& portals, const Settings& settings,
                   std::size_t start, bool pad) {
    const std::size_t end = std::min(start + listRowsPerPage, view.entries.size());
    view.pageTexts.clear();
    view.pageTexts.push_back(listHeaderText(view));
    if (view.entries.empty()) {
        view.pageTexts.push_back(noPortalsHintText(settings, pad));
    }
    for (std::size_t i = start; i < end; ++i) {
        view.pageTexts.push_back(listRowText(view.entries[i], portals));
    }
    view.pageTextsStart = start;
    view.pageTextsPad = pad;
}
} // namespace

void drawListView(ListView& view, const PortalList& portals, const Settings& settings, bool pad) {
    drawScreenRect(panelCentreX, panelTop + panelHeight / 2.0f, panelWidth, panelHeight,
                   panelColour);
    const std::size_t start = listPageStart(view);
    if (view.selected < view.entries.size()) {
        const std::size_t line = 1 + view.selected - start;
        drawScreenRect(panelCentreX, lineTop(line) + lineStep / 2.0f, panelWidth - panelPadding,
                       lineStep, highlightColour);
    }
    if (view.pageTexts.empty() || view.pageTextsStart != start || view.pageTextsPad != pad) {
        makePageTexts(view, portals, settings, start, pad);
    }
    for (std::size_t line = 0; line < view.pageTexts.size(); ++line) {
        drawScreenText(view.pageTexts[line].c_str(), textLeft, lineTop(line), false);
    }
    drawScreenText(listFooterText(pad, settings.listTravel), textLeft, lineTop(panelLines - 1),
                   false);
}

void playListSound(const Settings& settings, const char* sound) {
    if (settings.listSounds) {
        playFrontendSound(sound);
    }
}

// ==== route and favourite ===================================================================
namespace {
constexpr const char* messageRouteTo = "Route to ";
constexpr const char* messageRouteCleared = "Route cleared";
constexpr const char* messageNoEnd = " has no end to go to";
constexpr const char* messageFavourite = " is a favourite";
constexpr const char* messageNoLongerFavourite = " is no longer a favourite";
constexpr const char* messageNotFavourite = "Could not change favourite: ";
} // namespace

const PortalEndpoint* selectedEnd(const ListView& view, const PortalList& portals) {
    const ListEntry& entry = view.entries[view.selected];
    const PortalRecord& record = portalAt(portals, entry.position);
    if (!entry.hasEnd) {
        showObjective((portalPairText(record) + messageNoEnd).c_str());
        return nullptr;
    }
    return entry.secondEnd ? &record.second : &record.first;
}

bool routeToSelected(ListRoute& route, const ListView& view, const PortalList& portals) {
    const PortalEndpoint* end = selectedEnd(view, portals);
    if (end == nullptr) {
        return false;
    }
    const ListEntry& entry = view.entries[view.selected];
    if (route.active && route.fileName == entry.fileName && route.secondEnd == entry.secondEnd) {
        clearGpsRoute();
        route = ListRoute{};
        showObjective(messageRouteCleared);
        return true;
    }
    setGpsRoute(getEntityPosition(getPlayerCharacter()), end->position);
    route = ListRoute{true, entry.fileName, entry.secondEnd, end->position};
    showObjective((messageRouteTo + displayTitle(end->title)).c_str());
    return true;
}

void clearRouteWhenReached(ListRoute& route) {
    if (route.active && isPlayerWithin(route.end, portalNearRadius)) {
        clearGpsRoute();
        route = ListRoute{};
    }
}

EditOutcome toggleSelectedFavourite(const ListView& view, const PortalList& portals, Log& log) {
    const ListEntry& entry = view.entries[view.selected];
    const std::string pair = portalPairText(portalAt(portals, entry.position));
    const bool favourite = !entry.favourite;
    const std::string path = shownPortalPath(entry.fileName);
    if (!writePortalFavourite(entry.fileName, favourite)) {
        logLine(log, failureText("Could not change the favourite of", path, lastSystemError()));
        showObjective((messageNotFavourite + path).c_str());
        return EditOutcome::failed;
    }
    logLine(log, (favourite ? "Made " : "No longer a favourite: ") + path +
                     (favourite ? " a favourite" : ""));
    showObjective((pair + (favourite ? messageFavourite : messageNoLongerFavourite)).c_str());
    return EditOutcome::written;
}
