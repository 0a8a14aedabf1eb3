// The "Teleport" prompt on the game's INPUT_ENTER control (the E key by default), registered
// once at start-up, disabled and hidden; the tick switches it off every frame and on for each
// portal the player stands at. The "Next destination" prompt on the game's page control (Q by
// default) is registered the same way where several portals meet. The handles are kept by the
// caller (the plug-in's state).
#pragma once

#include <cstdint>

struct TeleportPrompt {
    std::uint32_t handle = 0;
};

// The teleport prompt's text as registered.
constexpr const char* teleportPromptLabel = "Teleport";

// Registers the prompt (label, control, press mode) and leaves it disabled and hidden; the
// game's handle for it, never released.
TeleportPrompt registerTeleportPrompt();
// Registers the "Next destination" prompt with the same calls; disabled and hidden.
TeleportPrompt registerNextDestinationPrompt();
// Sets the prompt's text (a literal string made for the call).
void setPromptText(std::uint32_t prompt, const char* text);
// The game's 32-bit hash of a name, such as a control name.
std::uint32_t hashOfName(const char* name);
void setPromptEnabled(std::uint32_t prompt, bool on);
void setPromptVisible(std::uint32_t prompt, bool on);
// Disabled, then hidden: no press of it counts until it is switched on again.
void switchPromptOff(std::uint32_t prompt);
// True once the player has completed the prompt by pressing its control.
bool isPromptCompleted(std::uint32_t prompt);
