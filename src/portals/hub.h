// Where several portals meet: the destinations offered at the ends the player stands at, the
// player's choice among them, the prompt's texts that name a destination, and the placing of
// titles whose ends nearly coincide. Pure: asks the game nothing; the tick and the checker
// feed it positions and keep what it returns.
#pragma once

#include "portals/records.h"

#include <cstddef>
#include <string>
#include <vector>

// ---- Destinations ------------------------------------------------------------------------
// One destination: the record's list position and the end it leads to.
struct Destination {
    std::size_t position = 0;
    bool secondEnd = false;
};
bool operator==(const Destination& a, const Destination& b);

// The destinations a frame offered, in folder order, and the one selected. Two or more make a
// hub; the selection is kept while the same destinations are offered.
struct HubChoice {
    std::vector<Destination> destinations;
    std::size_t selected = 0;
};

// The frame's destinations: keeps the selection when they are last frame's, else selects the
// first (the player has arrived somewhere else).
void noteDestinations(HubChoice& choice, const std::vector<Destination>& now);
// True when the choice holds two or more destinations.
bool isHub(const HubChoice& choice);
// Selects the next destination, the first after the last; nothing without destinations.
void selectNextDestination(HubChoice& choice);
// The end a destination leads to.
const PortalEndpoint& destinationEnd(const PortalList& list, const Destination& destination);

// ---- The prompt's texts --------------------------------------------------------------------
// "Teleport to TITLE", the title as the game shows it (game/display_title.h), or "Teleport"
// for a null title or one that shows empty.
std::string teleportText(const char* title);
// "Teleport to TITLE (place/count)", place counted from 1.
std::string hubTeleportText(const char* title, std::size_t place, std::size_t count);

// ---- Titles drawn near each other -----------------------------------------------------------
// Ends closer than this share one place for their titles.
constexpr float titleShareDistance = 0.5f;
// The most title lines stacked at one place; the titles past them are counted on one more
// line, "+N more".
constexpr std::size_t maxStackedTitles = 4;

// The titles drawn in one frame, by the place they share. Cleared each frame, its storage
// kept, so a frame allocates nothing once the first frames have grown it.
struct TitlePlaces {
    struct Place {
        WorldPosition at;     // the first end drawn there
        float screenX = 0.0f; // where its first line goes, set by the drawer
        float screenY = 0.0f;
        std::size_t lines = 0;  // titles drawn there
        std::size_t hidden = 0; // titles past maxStackedTitles, not drawn
    };
    struct Drawn {
        std::size_t place = 0;
        const char* title = nullptr; // the list's text, valid through the frame
    };
    std::vector<Place> places;
    std::vector<Drawn> drawn;
    // The title being drawn, as the game shows it: the drawer's storage, reused.
    std::string shown;
};
struct TitleSlot {
    bool draw = false;     // false: no title, the same title already there, or no line left
    bool newPlace = false; // the first end at its place: project `at` for it
    std::size_t place = 0; // index into TitlePlaces::places
    std::size_t line = 0;  // lines below the place's first
};
// Forgets the frame's titles, keeping the storage.
void clearTitlePlaces(TitlePlaces& places);
// Where the title of an end at `at` goes, noting it as drawn. A null title draws nothing but
// still opens a place; a new title at a place whose lines are all taken is counted in its
// `hidden`.
TitleSlot placeTitle(TitlePlaces& places, const WorldPosition& at, const char* title);
// "+N more", for the titles a place could not show.
std::string moreTitlesText(std::size_t hidden);

// ---- Hubs in a list, for the checker --------------------------------------------------------
struct HubSite {
    WorldPosition at;                      // the first end of the group in folder order
    std::vector<Destination> destinations; // in folder order
};
// Ends of usable portals grouped in chains: two ends `radius` or less apart are in one
// group. A group with ends of two or more portals is a hub; each portal in it offers its
// other end, or its second end when both ends are in the group, as the prompt does.
std::vector<HubSite> findHubs(const PortalList& list, float radius);
