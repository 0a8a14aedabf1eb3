// Destinations, the choice among them, the prompt's texts and the titles' places.

#include "portals/hub.h"

#include "game/display_title.h"
#include "portals/end_at_player.h"

#include <cstring>

namespace {
constexpr const char* plainTeleport = "Teleport";
} // namespace

// ==== destinations ==========================================================================
bool operator==(const Destination& a, const Destination& b) {
    // Both fields count, so two destinations of one record that lead to different ends are
    // unequal, and noteDestinations compares its vectors element by element in order.
    return a.position == b.position && a.secondEnd == b.secondEnd;
}

void noteDestinations(HubChoice& choice, const std::vector<Destination>& now) {
    if (choice.destinations != now) {
        choice.destinations = now;
        // Any change, even the same destinations in another order, selects the first again. This
        // also keeps `selected` in range: a selection of 2 among three destinations cannot outlive
        // a switch to two.
        choice.selected = 0;
    }
}

bool isHub(const HubChoice& choice) {
    return choice.destinations.size() >= 2;
}

void selectNextDestination(HubChoice& choice) {
    if (!choice.destinations.empty()) {
        // Wraps past the end: with three destinations, 2 becomes 0. The emptiness check keeps the
        // modulo from dividing by zero.
        choice.selected = (choice.selected + 1) % choice.destinations.size();
    }
}

const PortalEndpoint& destinationEnd(const PortalList& list, const Destination& destination) {
    const PortalRecord& record = portalAt(list, destination.position);
    return destination.secondEnd ? record.second : record.first;
}

// ==== the prompt's texts ====================================================================
std::string teleportText(const char* title) {
    const std::string named = displayTitle(title);
    // A title that shows empty gives the plain text alone. Otherwise the shown title follows " to
    // ".
    return named.empty() ? plainTeleport : std::string(plainTeleport) + " to " + named;
}

std::string hubTeleportText(const char* title, std::size_t place, std::size_t count) {
    // Place and count are printed as given, so the caller supplies the 1-based place. For example,
    // place 2 of count 3 ends the text with " (2/3)".
    return teleportText(title) + " (" + std::to_string(place) + "/" + std::to_string(count) + ")";
}

// ==== titles drawn near each other ==========================================================
void clearTitlePlaces(TitlePlaces& places) {
    places.places.clear();
    places.drawn.clear();
}

TitleSlot placeTitle(TitlePlaces& places, const WorldPosition& at, const char* title) {
    for (std::size_t i = 0; i < places.places.size(); ++i) {
        TitlePlaces::Place& place = places.places[i];
        // Negated rather than written as >=, so a NaN distance from a non-finite position never
        // joins a place. Such an end opens a place of its own. The first place in range is taken,
        // even if a later one is nearer.
        if (!(straightDistance(place.at, at) < titleShareDistance)) {
            continue;
        }
        // A null title at an existing place records nothing and takes no line.
        if (title == nullptr) {
            return TitleSlot{false, false, i, 0};
        }
        for (const TitlePlaces::Drawn& drawn : places.drawn) {
            if (drawn.place == i && std::strcmp(drawn.title, title) == 0) {
                return TitleSlot{false, false, i, 0};
            }
        }
        // Noted as drawn before the line check, so a repeated title that was hidden is caught by
        // the duplicate search above and is not counted in `hidden` twice.
        places.drawn.push_back(TitlePlaces::Drawn{i, title});
        // With maxStackedTitles at 4, a fifth distinct title leaves `lines` at 4 and makes
        // `hidden` 1.
        if (place.lines == maxStackedTitles) {
            ++place.hidden;
            return TitleSlot{false, false, i, 0};
        }
        return TitleSlot{true, false, i, place.lines++};
    }
    const std::size_t i = places.places.size();
    // The new place's one line is taken only when a title opens it. Its screen coordinates are
    // left for the drawer to set once it has projected `at`.
    places.places.push_back(TitlePlaces::Place{at, 0.0f, 0.0f, title != nullptr ? 1u : 0u, 0});
    if (title != nullptr) {
        places.drawn.push_back(TitlePlaces::Drawn{i, title});
    }
    return TitleSlot{title != nullptr, true, i, 0};
}

std::string moreTitlesText(std::size_t hidden) {
    return "+" + std::to_string(hidden) + " more";
}

// ==== hubs in a list ========================================================================
namespace {
struct GroupedEnd {
    WorldPosition at;
    std::size_t position = 0;
    bool second = false;
    std::size_t group = 0;
};

// Union-find root lookup with path halving: each step repoints a node at its grandparent,
// shortening later lookups.
std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}
} // namespace

std::vector<HubSite> findHubs(const PortalList& list, float radius) {
    std::vector<GroupedEnd> ends;
    for (std::size_t i = 0; i < portalCount(list); ++i) {
        const PortalRecord& record = portalAt(list, i);
        if (isUsablePortal(record)) {
            // A record's two ends sit at adjacent indices 2k and 2k+1, first then second. The
            // duplicate check below relies on this.
            ends.push_back(GroupedEnd{record.first.position, i, false, 0});
            ends.push_back(GroupedEnd{record.second.position, i, true, 0});
        }
    }
    std::vector<std::size_t> parent(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        parent[i] = i;
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (std::size_t j = i + 1; j < ends.size(); ++j) {
            // Grouping is transitive. If A is within radius of B, and B of C, then A and C share a
            // group however far apart they are.
            if (straightDistance(ends[i].at, ends[j].at) <= radius) {
                parent[rootOf(parent, j)] = rootOf(parent, i);
            }
        }
    }
    std::vector<HubSite> hubs;
    std::vector<bool> done(ends.size(), false);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::size_t group = rootOf(parent, i);
        // A group is built at its lowest index, which is the first of its ends in folder order.
        if (done[group]) {
            continue;
        }
        done[group] = true;
        HubSite site;
        site.at = ends[i].at;
        // Ends come in folder order, each record's first before its second: a record's first
        // end in the group offers its second; its second alone offers its first.
        for (std::size_t j = i; j < ends.size(); ++j) {
            if (rootOf(parent, j) != group) {
                continue;
            }
            const Destination offered{ends[j].position, !ends[j].second};
            if (!site.destinations.empty() &&
                site.destinations.back().position == offered.position) {
                continue; // both ends in the group: the first's offer, the second end, stands
            }
            site.destinations.push_back(offered);
        }
        // A group holding only one record's ends offers one destination, so it is not a hub.
        if (site.destinations.size() >= 2) {
            hubs.push_back(site);
        }
    }
    return hubs;
}
