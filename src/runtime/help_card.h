// The keys card: while the modifier has been held for a second of game time with no chord
// pressed in that hold, a few lines at a fixed corner of the screen name where the player
// stands (as a portal file would hold it) and the actions a chord would take there. In a pad
// frame the modifier is the pad's and the chords are named by the pad's buttons. Drawn by
// the tick, so never while the wizard, a move, the keyboard or an arrival holds the frames.
// With the hints off it asks the game nothing.
#pragma once

#include <cstdint>

struct PluginState;

// One hold of the modifier, as the tick has seen it.
struct ModifierHold {
    bool held = false;          // the modifier was held in the last tick
    bool chordPressed = false;  // a chord was pressed in this hold: no card until released
    std::int32_t heldSince = 0; // the game timer in the hold's first frame
};

// The game time the modifier is held before the card shows, inclusive.
constexpr std::uint32_t helpCardDelayMilliseconds = 1000;

// Notes this frame's modifier and chord, and draws the card when it is due. Called by the
// tick after the actions, with this frame's test of the modifier.
void showHelpCardWhenDue(PluginState& state, bool modifierHeld, bool chordPressed);
// The hold is spent: the player travelled, so the card waits for the next hold.
void spendModifierHold(PluginState& state);
