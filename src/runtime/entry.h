// Where control enters the plug-in. The Windows DllMain is a thin wrapper over
// handleModuleEvent, so the same logic runs, and is tested, in the emulated host.
// The entry point only talks to the hook: no files, no natives, no allocation.
#pragma once

#include "host/hook.h"

#include <cstdint>

// Loader notifications the entry point acts on; every other reason is ignored.
constexpr std::uint32_t processDetach = 0;
constexpr std::uint32_t processAttach = 1;

// Registers the script on attach, unregisters it on detach; always returns 1 (success).
int handleModuleEvent(ModuleHandle module, std::uint32_t reason);

// The registered script: runs the portal runtime for the rest of the script's life.
// No exception leaves it into the hook.
void scriptEntry();
