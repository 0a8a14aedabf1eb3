// The keys card over the screen text native, timed by the game timer.

#include "runtime/help_card.h"

#include "creation/wizard.h"
#include "game/game_time.h"
#include "game/position.h"
#include "game/screen.h"
#include "portals/end_at_player.h"
#include "runtime/plugin_state.h"
#include "runtime/portal_actions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The card's top-left corner and the step between its lines, in normalised screen units:
// the left edge, clear of the game's objective line at the top and its minimap below.
constexpr float cardLeft = 0.02f;
constexpr float cardTop = 0.30f;
constexpr float cardLineStep = 0.035f;

// "12.50, -3.25, 40.00": the spot as a portal file would hold it, to two decimals.
std::string spotText(const WorldPosition& spot) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "%.2f, %.2f, %.2f", static_cast<double>(spot.x),
                  static_cast<double>(spot.y), static_cast<double>(spot.z));
    return text;
}

void drawHelpCard(const PluginState& state) {
    std::vector<std::string> lines = {spotText(spotOf(getPlayerCharacter()))};
    const bool atEnd = findEndAtPlayer(state.portals).found;
    for (const std::string& text : actionKeyTexts(state, atEnd)) {
        lines.push_back(text);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawScreenText(lines[i].c_str(), cardLeft, cardTop + cardLineStep * static_cast<float>(i),
                       false);
    }
}
} // namespace

void showHelpCardWhenDue(PluginState& state, bool modifierHeld, bool chordPressed) {
    if (!state.settings.hints) {
        return;
    }
    ModifierHold& hold = state.modifierHold;
    if (!modifierHeld) {
        hold = ModifierHold{};
        return;
    }
    // A hold that pressed a chord is spent: the player knew the keys.
    if (chordPressed || hold.chordPressed) {
        hold.held = true;
        hold.chordPressed = true;
        return;
    }
    const std::int32_t now = getGameTimer();
    if (!hold.held) {
        hold = ModifierHold{true, false, now};
        return;
    }
    // The difference of two readings is right across the timer's wrap.
    const std::uint32_t elapsed =
        static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(hold.heldSince);
    if (elapsed >= helpCardDelayMilliseconds) {
        drawHelpCard(state);
    }
}

void spendModifierHold(PluginState& state) {
    state.modifierHold.chordPressed = true;
}
