// The one "Teleport" prompt on the game's INPUT_ENTER control (the E key by default). Registered
// once at start-up, disabled and hidden; the tick switches it off every frame and on for each
// portal the player stands at. The handle is kept by the caller (the plug-in's state).
#pragma once

#include <cstdint>

struct TeleportPrompt {
    std::uint32_t handle = 0;
};

// Registers the prompt (label, control, press mode) and leaves it disabled and hidden; the
// game's handle for it, never released.
TeleportPrompt registerTeleportPrompt();
// The game's 32-bit hash of a name, such as a control name.
std::uint32_t hashOfName(const char* name);
void setPromptEnabled(std::uint32_t prompt, bool on);
void setPromptVisible(std::uint32_t prompt, bool on);
// Disabled, then hidden: no press of it counts until it is switched on again.
void switchPromptOff(std::uint32_t prompt);
// True once the player has completed the prompt by pressing its control.
bool isPromptCompleted(std::uint32_t prompt);
