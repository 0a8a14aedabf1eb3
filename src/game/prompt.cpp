// Teleport prompt registration and per-frame switches as native sequences.

#include "game/prompt.h"

#include "game/natives.h"
#include "game/screen.h"
#include "host/native_call.h"

namespace {
// The teleport prompt's control by name; registerPrompt asks the game for its hash rather than
// storing one.
constexpr const char* promptControl = "INPUT_ENTER";
// The game's page control of its prompt groups: Q on the keyboard, the pad's page button.
constexpr const char* nextControl = "INPUT_PROMPT_PAGE_NEXT";
constexpr const char* nextLabel = "Next destination";
constexpr bool standardModeOn = true;
// Second argument of the completed query, passed as 0 on every check.
constexpr std::int32_t completedQueryFlag = 0;

// Builds one prompt between the begin and end natives: the handle comes from the begin call's
// result, and every later step, the closing switch-off included, works on it.
TeleportPrompt registerPrompt(const char* controlName, const char* label) {
    TeleportPrompt prompt;
    prompt.handle = readInt(invokeNative(native::beginPrompt));
    std::uint32_t control = hashOfName(controlName);
    invokeNative(native::setPromptControl, prompt.handle, control);
    setPromptText(prompt.handle, label);
    invokeNative(native::setPromptStandardMode, prompt.handle, standardModeOn);
    invokeNative(native::endPrompt, prompt.handle);
    // Leaves the new prompt disabled and hidden until the tick switches it on at a portal.
    switchPromptOff(prompt.handle);
    return prompt;
}
} // namespace

TeleportPrompt registerTeleportPrompt() {
    return registerPrompt(promptControl, teleportPromptLabel);
}

TeleportPrompt registerNextDestinationPrompt() {
    return registerPrompt(nextControl, nextLabel);
}

void setPromptText(std::uint32_t prompt, const char* text) {
    // The game string is made here and passed straight to the set-text native, never kept.
    GameString label = makeLiteralString(text);
    invokeNative(native::setPromptText, prompt, label);
}

std::uint32_t hashOfName(const char* name) {
    return readInt(invokeNative(native::hashOfName, name));
}

void setPromptEnabled(std::uint32_t prompt, bool on) {
    invokeNative(native::setPromptEnabled, prompt, on);
}

void setPromptVisible(std::uint32_t prompt, bool on) {
    invokeNative(native::setPromptVisible, prompt, on);
}

bool isPromptCompleted(std::uint32_t prompt) {
    return readBool(invokeNative(native::isPromptCompleted, prompt, completedQueryFlag));
}

// Both switches are sent each time, whatever the prompt's current state.
void switchPromptOff(std::uint32_t prompt) {
    setPromptEnabled(prompt, false);
    setPromptVisible(prompt, false);
}
