// The in-game portal actions, each the modifier with its key, as rows of one table (the
// action, whose name, key and pad control the action table gives, where it counts, what it
// runs): create starts the wizard; delete removes the portal the player stands at (after a
// second press within 5 seconds of game time, still at that end); rename renames the end the
// player stands at through the on-screen keyboard; move puts that end where the player next
// presses the create key; reload reloads every portal and the settings; undo brings back the
// file deleted last in this game session; list opens and closes the portal list
// (list/list_view.h). Each but the list ends with a message on the objective line.
// Called from the tick before it walks the list; in a frame with none of the chords it makes
// no native call, only key-state queries. In a frame whose last input came from the pad the
// chords are the pad's (read by the tick into the state), the keys go untested, and every
// text that names a chord names the pad's buttons.
#pragma once

#include "portals/portal_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PluginState;

// A delete asked for once and awaiting its confirming second press.
struct PendingDelete {
    bool active = false;
    std::size_t position = 0; // list position of the portal
    bool secondEnd = false;   // the end the player stood at
    std::string fileName;
    std::int32_t askedAt = 0; // the game timer at the first press
};

// The game time a confirming second press has, inclusive.
constexpr std::uint32_t deleteConfirmMilliseconds = 5000;

// Tests the chords' key latches, or in a pad frame takes the pad's presses (the state's
// `pad`, this frame's), and runs the action of the first chord pressed, in the table's order
// (create, delete, rename, move, reload, undo, list); while the list is open, only the list's
// chord, which closes it. `modifierHeld` is this frame's test of the
// modifier, the pad's in a pad frame. True when a chord was pressed, whatever its action then
// did.
bool runPortalActions(PluginState& state, bool modifierHeld);
// The pending delete, dropped: another action is starting. It is also dropped by the player
// leaving the portal (seen by the tick), by a reload, and by a press that comes too late.
void dropPendingDelete(PluginState& state);
// The tick's near test for the record at `position` in this frame; a pending delete of that
// portal is dropped once the player is no longer at it.
void notePortalNear(PluginState& state, std::size_t position, bool near);

// The actions a chord would take now, each as "CTRL + T: create" with the keys the settings
// give ("RB + D-pad up: create" in a pad frame), in the table's order: those that count anywhere,
// undo only when a delete of this game session can be brought back, and those at an end only when
// `atEnd`.
std::vector<std::string> actionKeyTexts(const PluginState& state, bool atEnd);
