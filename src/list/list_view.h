// The portal list: every portal in one menu over the game, favourites first, then the nearest
// as measured where the player stood when it opened, then folder order, eight rows a page,
// with a route to any of them. This module keeps the list's order, selection and texts, draws
// it, reads its controls, plays its sounds, sets and clears its GPS route and writes a
// favourite; opening, closing and travel are the runtime's, which holds the state.
//
// The order is made once when the list opens (one sort, however many portals), and again only
// after a reload (a favourite toggled): never as the player walks. Each open frame draws at
// most eight rows.
//
// Sits above portals, settings, game, input and actions, below runtime.
#pragma once

#include "actions/action_input.h"
#include "host/world_position.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "settings/settings.h"

#include <cstddef>
#include <string>
#include <vector>

struct Log;

constexpr std::size_t listRowsPerPage = 8;

// One portal as the list shows it.
struct ListEntry {
    std::size_t position = 0; // the record's list position
    std::string fileName;     // its file: the same portal found again after a reload
    bool favourite = false;
    bool hasEnd = false;    // one of its ends has a finite position
    bool secondEnd = false; // the nearer finite end is the second
    float distance = 0.0f;  // to that end from where the list opened, when hasEnd
};

// The list while open. Written by the runtime's list frame; empty and closed otherwise.
struct ListView {
    bool open = false;
    WorldPosition origin; // where the player stood when it opened
    std::vector<ListEntry> entries;
    std::size_t selected = 0; // index into entries
    // The header and the rows of the page drawn last (for an empty list, how to make a portal),
    // made by drawListView when the page, the entries or the device change: a frame on the same
    // page builds no text. Empty until then.
    std::vector<std::string> pageTexts;
    std::size_t pageTextsStart = 0; // the first row of the page they are of
    bool pageTextsPad = false;      // the device they name the chords of
};

// The GPS route the list set: kept until the player reaches its end, another route is set, or
// the same row is chosen again.
struct ListRoute {
    bool active = false;
    std::string fileName;
    bool secondEnd = false;
    WorldPosition end;
};

// What the player asked of the open list in one frame.
enum class ListCommand { none, close, route, favourite, travel, up, down, pageBack, pageOn };

// ---- Order and texts ----------------------------------------------------------------------
// Opens the list over `portals` as seen from `origin`, the first row selected.
void openListView(ListView& view, const PortalList& portals, const WorldPosition& origin);
void closeListView(ListView& view);
// After a reload: the entries made again from `portals` with the distances from the same
// spot, the same portal (by its file) still selected when it is there.
void reorderListView(ListView& view, const PortalList& portals);
// Moves the selection, wrapping: a row up or down, a page back or on.
void moveListSelection(ListView& view, ListCommand move);
// The first row of the page the selection is on.
std::size_t listPageStart(const ListView& view);
// "350 m" below a kilometre, "1.2 km" from there on.
std::string distanceText(float metres);
// "Portals 1-8 of 23"; "Portals 9 of 9" for a page of one row; "Portals 0 of 0" when there is
// none.
std::string listHeaderText(const ListView& view);
// "* Camp - Town   350 m": a star for a favourite, both titles as shown, the distance.
std::string listRowText(const ListEntry& entry, const PortalList& portals);
// "Enter: route  Space: favourite  Backspace: close", or the pad's, naming travel when on.
const char* listFooterText(bool pad, bool travel);
// "Camp - Town", the titles cleaned for the screen.
std::string portalPairText(const PortalRecord& record);

// ---- One open frame -----------------------------------------------------------------------
// Keeps the game from acting on every control the list reads, in this frame. Call in every
// frame the list is open, the frames it opens and closes in among them.
void disableListControls();
// Reads the list's controls (after disableListControls) and gives the first the player pressed
// in this frame, closing before anything else.
ListCommand readListControls();
// The panel, its header, the page's rows with the selected one highlighted, and the footer for
// the device in use. Makes the page's texts again only when its page or entries changed.
void drawListView(ListView& view, const PortalList& portals, const Settings& settings, bool pad);
// Plays a menu sound unless [list] sounds is off.
void playListSound(const Settings& settings, const char* sound);

// ---- Route and favourite --------------------------------------------------------------------
// The selected portal's nearer usable end, where a route or the list's travel goes; null, with
// the player told so, when it has none. Call only with a portal in the list.
const PortalEndpoint* selectedEnd(const ListView& view, const PortalList& portals);
// The selected portal's route: set to its nearer end from where the player is now, or, when
// that very route is on, cleared; the player is told either way. False when the portal has no
// end to route to (the player is told so).
bool routeToSelected(ListRoute& route, const ListView& view, const PortalList& portals);
// Clears the route once the player stands within the prompt's radius of its end. Asks the game
// nothing while no route is on.
void clearRouteWhenReached(ListRoute& route);
// Toggles the selected portal's favourite in its file, in one step; tells the player and the
// log. The caller ends the edit (a reload) and reorders the list.
EditOutcome toggleSelectedFavourite(const ListView& view, const PortalList& portals, Log& log);
