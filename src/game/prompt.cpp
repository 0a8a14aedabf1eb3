// Teleport prompt registration and per-frame switches as native sequences.

#include "game/prompt.h"

#include "game/natives.h"
#include "game/screen.h"
#include "host/native_call.h"

namespace {
constexpr const char* promptControl = "INPUT_ENTER";
constexpr const char* promptLabel = "Teleport";
constexpr bool standardModeOn = true;
constexpr std::int32_t completedQueryFlag = 0;
} // namespace

TeleportPrompt registerTeleportPrompt() {
    TeleportPrompt prompt;
    prompt.handle = readInt(invokeNative(native::beginPrompt));
    std::uint32_t control = hashOfName(promptControl);
    invokeNative(native::setPromptControl, prompt.handle, control);
    GameString label = makeLiteralString(promptLabel);
    invokeNative(native::setPromptText, prompt.handle, label);
    invokeNative(native::setPromptStandardMode, prompt.handle, standardModeOn);
    invokeNative(native::endPrompt, prompt.handle);
    switchPromptOff(prompt.handle);
    return prompt;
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

void switchPromptOff(std::uint32_t prompt) {
    setPromptEnabled(prompt, false);
    setPromptVisible(prompt, false);
}
