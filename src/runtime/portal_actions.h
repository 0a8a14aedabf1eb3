// The in-game portal actions, each the modifier with its key: delete removes the portal the
// player stands at (after a second press within 5 seconds of game time, still at that end),
// rename renames the end the player stands at through the on-screen keyboard, reload reloads
// every portal and the settings from their files. Each ends with a message on the objective
// line. Called from the tick before it walks the list; in a frame with none of the chords it
// makes no native call, only key-state queries; in a frame whose last input came from the
// pad, the same actions are the pad's chords (read by the tick) and the keys go untested.
#pragma once

#include "actions/action_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

// Tests the chords' key latches, or in a pad frame takes the pad's presses, and runs the
// action of the first chord pressed (delete, then rename, then reload). `pad` is this frame's
// pad and `modifierHeld` this frame's test of the modifier, the pad's in a pad frame.
void runPortalActions(PluginState& state, const PadFrame& pad, bool modifierHeld);
// The pending delete, dropped: another action (the wizard) is starting. It is also dropped
// by any other action, by the player leaving the portal (seen by the tick), by a reload, and
// by a press that comes too late.
void dropPendingDelete(PluginState& state);
// The tick's near test for the record at `position` in this frame; a pending delete of that
// portal is dropped once the player is no longer at it.
void notePortalNear(PluginState& state, std::size_t position, bool near);
