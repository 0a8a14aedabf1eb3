// The emulated pad: its buttons, the game's controls they (and a few keyboard keys) drive,
// each frame's control states, the disables the natives make and the whistle.

#include "host_internal.h"

#include <algorithm>
#include <array>

namespace emu {

namespace {
// The pad's buttons, each with the keyboard key standing in for it in the game's frontend
// controls; 0 for none.
constexpr int keyE = 0x45;
constexpr int keyLeft = 0x25;
constexpr int keyUp = 0x26;
constexpr int keyRight = 0x27;
constexpr int keyDown = 0x28;
constexpr int keyEnter = 0x0D;
constexpr int keyBackspace = 0x08;
constexpr int keySpace = 0x20;
constexpr int keyF = 0x46;
constexpr int keyEscape = 0x1B;

// The game's controls the emulator knows, with the button and the key behind each.
struct ControlSource {
    std::uint32_t control;
    bool onPad; // false for a control only a key drives
    PadButton button;
    int key;
};
constexpr std::uint32_t whistleControl = 0x24978A28;        // INPUT_WHISTLE
constexpr std::uint32_t pauseAlternateControl = 0x4A903C11; // INPUT_FRONTEND_PAUSE_ALTERNATE
constexpr std::array<ControlSource, 15> controlSources = {{
    {0x17BEC168, true, PadButton::rb, keyE},        // INPUT_FRONTEND_RB
    {0x6319DB71, true, PadButton::up, keyUp},       // INPUT_FRONTEND_UP
    {0x05CA7C52, true, PadButton::down, keyDown},   // INPUT_FRONTEND_DOWN
    {0xA65EBAB4, true, PadButton::left, keyLeft},   // INPUT_FRONTEND_LEFT
    {0xDEB34313, true, PadButton::right, keyRight}, // INPUT_FRONTEND_RIGHT
    {0x39336A4F, true, PadButton::x, 0},            // INPUT_FRONTEND_RLEFT
    {0x5B48F938, true, PadButton::b, 0},            // INPUT_FRONTEND_RRIGHT
    {0xD7DE6B1E, true, PadButton::y, 0},            // INPUT_FRONTEND_RUP
    {whistleControl, true, PadButton::up, 0},       // INPUT_WHISTLE
    {0xE7EB9185, true, PadButton::up, 0},           // INPUT_WHISTLE_HORSEBACK
    // The menus' controls, which the game also reads from the keyboard in every frame.
    {0xC7B5340A, true, PadButton::a, keyEnter},               // INPUT_FRONTEND_ACCEPT
    {0x156F7119, true, PadButton::b, keyBackspace},           // INPUT_FRONTEND_CANCEL
    {0xFBD7B3E6, true, PadButton::x, keySpace},               // INPUT_GAME_MENU_OPTION
    {0xD596CFB0, true, PadButton::y, keyF},                   // INPUT_GAME_MENU_EXTRA_OPTION
    {pauseAlternateControl, false, PadButton::rb, keyEscape}, // the pause menu on Escape
}};

std::size_t buttonIndex(PadButton button) {
    return static_cast<std::size_t>(button);
}

bool contains(const std::vector<std::uint32_t>& controls, std::uint32_t control) {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}
} // namespace

void pressPadButton(PadButton button) {
    host().pad.down[buttonIndex(button)] = true;
    host().pad.lastInputPad = true;
}

void releasePadButton(PadButton button) {
    host().pad.down[buttonIndex(button)] = false;
}

void tapPadButton(PadButton button) {
    holdPadButton(button, 1);
}

void holdPadButton(PadButton button, int frames) {
    pressPadButton(button);
    host().pad.scheduledReleases.emplace_back(host().frame + static_cast<std::uint64_t>(frames),
                                              button);
}

void endPadButtonHold(PadButton button) {
    releasePadButton(button);
    auto& releases = host().pad.scheduledReleases;
    releases.erase(std::remove_if(releases.begin(), releases.end(),
                                  [&](const auto& release) { return release.second == button; }),
                   releases.end());
}

bool padButtonOf(std::uint32_t control, PadButton& button) {
    for (const ControlSource& source : controlSources) {
        if (source.control == control && source.onPad) {
            button = source.button;
            return true;
        }
    }
    return false;
}

bool isControlDown(std::uint32_t control) {
    return contains(host().pad.controlsDown, control);
}

bool isControlJustPressed(std::uint32_t control) {
    const PadState& pad = host().pad;
    return contains(pad.controlsDown, control) && !contains(pad.controlsDownBefore, control);
}

bool isControlDisabled(std::uint32_t control) {
    return contains(host().pad.disabled, control);
}

void startPadFrame() {
    PadState& pad = host().pad;
    auto& releases = pad.scheduledReleases;
    for (auto it = releases.begin(); it != releases.end();) {
        if (it->first < host().frame) {
            releasePadButton(it->second);
            it = releases.erase(it);
        } else {
            ++it;
        }
    }
    pad.controlsDownBefore = pad.controlsDown;
    pad.controlsDown.clear();
    pad.disabled.clear();
    for (const ControlSource& source : controlSources) {
        const bool keyHeld =
            source.key != 0 && host().keyDown[static_cast<std::size_t>(source.key)];
        if ((source.onPad && pad.down[buttonIndex(source.button)]) || keyHeld) {
            pad.controlsDown.push_back(source.control);
        }
    }
}

void endPadFrame() {
    if (isControlJustPressed(whistleControl) && !isControlDisabled(whistleControl)) {
        host().pad.whistleFrames.push_back(host().frame);
    }
    // Escape opens the game's pause menu unless its control was kept from the game.
    if (isControlJustPressed(pauseAlternateControl) && !isControlDisabled(pauseAlternateControl)) {
        host().pauseMenuActive = true;
    }
}

void disableControl(std::uint32_t control) {
    if (!contains(host().pad.disabled, control)) {
        host().pad.disabled.push_back(control);
    }
}

} // namespace emu
