// A context on which the emulated host runs the script, so that the script's waits can
// hand control back to the host's frame loop and resume where they stopped. Off Windows it
// is a thread of its own that runs only while the host waits for it (strict turns, so the
// two never run at once); the Windows runner uses a fiber.
#pragma once

namespace emu {

struct ScriptContext;

// A context that will run body(argument) from its first resume.
ScriptContext* createScriptContext(void (*body)(void*), void* argument);
// Runs the context until it yields or its body returns. Host side only.
void resumeScriptContext(ScriptContext* context);
// Hands control back to the host until the next resume. Script side only.
void yieldScriptContext();
// True on the script's own context.
bool isOnScriptContext();
bool isScriptContextFinished(const ScriptContext* context);
// Frees a context whose body has returned (or that never ran).
void destroyScriptContext(ScriptContext* context);

} // namespace emu
