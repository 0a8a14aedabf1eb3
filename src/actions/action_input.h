// The player's actions and the chords that make them, on the keyboard and on a pad: the one
// table of actions (each with its [keys] key and its [pad] control), this frame's reading of
// the pad, and the texts that name an action's chord as the player makes it in this frame.
// The keyboard's chords are tested where they are used (their latches are the caller's);
// the pad's are read here, once a frame, through the game's controls. Keeps nothing.
//
// Sits above settings, game and input, below creation and runtime.
#pragma once

#include "settings/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Every action the player makes with a chord, in the order of the table and of the settings.
enum class Action { create, cancel, remove, rename, reload, move, undo, list };
constexpr std::size_t actionCount = 8;

// One action's bindings: its name (as Portals.ini and the keys card name it), its key in
// [keys] and its control in [pad].
struct ActionRow {
    Action action;
    const char* name;
    int KeySettings::*key;
    std::uint32_t PadSettings::*control;
};

// The pad in one frame, as the game's controls give it.
struct PadFrame {
    // The last input came from the pad (and the pad is on): the pad's chords count in this
    // frame, the keyboard's are not tested and texts name the pad's buttons.
    bool active = false;
    // The pad's modifier is held: only then is any action's control read.
    bool modifierHeld = false;
    // Each action's control went down in this frame while the modifier was held.
    std::array<bool, actionCount> pressed{};
};

// ---- This frame's pad --------------------------------------------------------------------
// With the pad on, asks the game which device was used last; in a pad frame, whether the
// modifier is held, and while it is, keeps the game from acting on every action's control
// and on the whistle in this frame and reads each action's press. Calls nothing with the pad
// off, and nothing more in a keyboard frame. Call once a frame: a press reads in its frame.
PadFrame readPadFrame(const Settings& settings);
// True when the last input came from the pad: with the pad on, asks the game which device
// was used last; with it off, asks nothing. For a text outside the tick's frames.
bool isPadInputNow(const Settings& settings);
// True when another action has the action's key (or in a pad frame, with `pad`, its control):
// only the list, left at its default, may share one, and then it has no chord.
bool isChordGivenWay(const Settings& settings, Action action, bool pad);
// True when the frame's pad chord of the action was pressed.
bool isPadChordPressed(const PadFrame& frame, Action action);
// The frame with its presses taken: the game reads a press as new all through its frame, so
// an action one press started must read no press again in that frame (a spot, say).
PadFrame withoutPresses(const PadFrame& frame);

// ---- Texts -------------------------------------------------------------------------------
// The action's chord as the player makes it: "CTRL + Delete", or on the pad "RB + D-pad right".
std::string actionChordText(const Settings& settings, Action action, bool pad);
// What marks a spot while the wizard awaits one: the create key alone ("T"), or on the pad
// the create chord ("RB + D-pad up").
std::string spotMarkText(const Settings& settings, bool pad);

// How to make a first portal, as the load that found none tells it: "No portals yet: press
// CTRL + T to make one", or with `pad` the pad's chord.
std::string noPortalsHintText(const Settings& settings, bool pad);

// ---- The table, for the tests ----------------------------------------------------------
const ActionRow& actionRow(Action action);
