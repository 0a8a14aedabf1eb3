// The action table, the pad's frame and the chords' texts.

#include "actions/action_input.h"

#include "game/controls.h"
#include "input/control_names.h"
#include "input/key_names.h"

namespace {
// In the order of Action: an action's row is at its number.
constexpr std::array<ActionRow, actionCount> actionRows = {{
    {Action::create, "create", &KeySettings::create, &PadSettings::create},
    {Action::cancel, "cancel", &KeySettings::cancel, &PadSettings::cancel},
    {Action::remove, "delete", &KeySettings::remove, &PadSettings::remove},
    {Action::rename, "rename", &KeySettings::rename, &PadSettings::rename},
    {Action::reload, "reload", &KeySettings::reload, &PadSettings::reload},
    {Action::move, "move", &KeySettings::move, &PadSettings::move},
    {Action::undo, "undo", &KeySettings::undo, &PadSettings::undo},
    {Action::list, "list", &KeySettings::list, &PadSettings::list},
}};

// Checked at compile time: actionRow and indexOf find a row by the action's number alone, so each
// row must sit at its Action's value; a reordered row would bind one action to another's key and
// control.
constexpr bool isInActionOrder() {
    for (std::size_t i = 0; i < actionRows.size(); ++i) {
        if (static_cast<std::size_t>(actionRows[i].action) != i) {
            return false;
        }
    }
    return true;
}
static_assert(isInActionOrder(), "the action table must list the actions in Action's order");

// D-pad up alone whistles: with the modifier it marks a spot, and the horse must not come.
constexpr std::array<std::uint32_t, 2> whistleControls = {controlWhistle, controlWhistleHorseback};

// Relies on Action's enumerators running 0 to 7 with no gaps, matching the table's actionCount
// rows.
std::size_t indexOf(Action action) {
    return static_cast<std::size_t>(action);
}
} // namespace

bool isPadInputNow(const Settings& settings) {
    // padEnabled is tested first, so with the pad off the game is never asked which device was
    // used.
    return settings.padEnabled && !isUsingKeyboardAndMouse();
}

PadFrame readPadFrame(const Settings& settings) {
    PadFrame frame;
    // With the pad off or in a keyboard frame, every press stays false, so isPadChordPressed
    // answers false for each action.
    if (!isPadInputNow(settings)) {
        return frame;
    }
    frame.active = true;
    const PadSettings& pad = settings.pad;
    frame.modifierHeld = isControlPressed(pad.modifier);
    // Without the modifier nothing is disabled, and the game keeps every button for its own use.
    if (!frame.modifierHeld) {
        return frame;
    }
    // All disabled before any is read: the game's own use of every chord's button is off in
    // this frame, whichever of them is pressed.
    for (const ActionRow& row : actionRows) {
        disableControlAction(pad.*row.control);
    }
    for (std::uint32_t control : whistleControls) {
        disableControlAction(control);
    }
    // The presses are read as disabled controls, because the loops above have taken these controls
    // from the game's ordinary reads in this frame.
    for (const ActionRow& row : actionRows) {
        frame.pressed[indexOf(row.action)] = isDisabledControlJustPressed(pad.*row.control);
    }
    return frame;
}

bool isChordGivenWay(const Settings& settings, Action action, bool pad) {
    const ActionRow& own = actionRow(action);
    for (const ActionRow& row : actionRows) {
        // Compares against every row on the chosen device, its own included; the action test below
        // drops the self-match. With keys.list equal to keys.create, both create and list return
        // true.
        const bool same = pad ? settings.pad.*row.control == settings.pad.*own.control
                              : settings.keys.*row.key == settings.keys.*own.key;
        if (row.action != action && same) {
            return true;
        }
    }
    return false;
}

bool isPadChordPressed(const PadFrame& frame, Action action) {
    return frame.active && frame.pressed[indexOf(action)];
}

PadFrame withoutPresses(const PadFrame& frame) {
    PadFrame taken = frame;
    // Keeps active and modifierHeld, so texts still name the pad's buttons and the modifier still
    // counts as held.
    taken.pressed = {};
    return taken;
}

std::string actionChordText(const Settings& settings, Action action, bool pad) {
    const ActionRow& row = actionRow(action);
    return pad ? padChordText(settings.pad.modifier, settings.pad.*row.control)
               : chordText(settings.keys.modifier, settings.keys.*row.key);
}

std::string spotMarkText(const Settings& settings, bool pad) {
    // On the keyboard a spot is marked by the create key alone, so only that key is named; on the
    // pad the full chord is named, because presses are read only while the modifier is held.
    return pad ? actionChordText(settings, Action::create, true) : keyText(settings.keys.create);
}

std::string noPortalsHintText(const Settings& settings, bool pad) {
    return "No portals yet: press " + actionChordText(settings, Action::create, pad) +
           " to make one";
}

const ActionRow& actionRow(Action action) {
    return actionRows[indexOf(action)];
}
