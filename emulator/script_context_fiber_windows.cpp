// Script context as a fiber, on Windows: the script runs on the host's own thread, as it
// does under the real hook, so the key states the thread's message queue keeps are the ones
// the plug-in's GetKeyState reads.

#include "platform/windows_api.h"

#include "host_internal.h"
#include "script_context.h"

#include <string>

namespace emu {

namespace {
// Stack reserved for the script; the plug-in's deepest path (the wizard) needs a small part.
constexpr SIZE_T scriptStackBytes = 1024 * 1024;
} // namespace

struct ScriptContext {
    void (*body)(void*) = nullptr;
    void* argument = nullptr;
    void* fiber = nullptr;     // created at the first resume
    void* hostFiber = nullptr; // the fiber that resumed it last
    bool finished = false;
};

namespace {
// The context running now; null while the host runs. Only the host's thread touches it.
ScriptContext* runningContext = nullptr;

void CALLBACK runContext(void* parameter) {
    auto* context = static_cast<ScriptContext*>(parameter);
    context->body(context->argument);
    context->finished = true;
    // A fiber's function must never return: that would end the thread.
    for (;;) {
        SwitchToFiber(context->hostFiber);
    }
}

// The calling thread as a fiber, converting it the first time.
#if defined(__GNUC__)
// GCC 12 takes the inline read of the fiber pointer from the thread block for an access to a
// zero-length array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
void* hostFiberOfThread() {
    if (IsThreadAFiber() != FALSE) {
        return GetCurrentFiber();
    }
    return ConvertThreadToFiber(nullptr);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
} // namespace

ScriptContext* createScriptContext(void (*body)(void*), void* argument) {
    auto* context = new ScriptContext;
    context->body = body;
    context->argument = argument;
    return context;
}

void resumeScriptContext(ScriptContext* context) {
    if (context->finished) {
        return;
    }
    context->hostFiber = hostFiberOfThread();
    if (context->fiber == nullptr) {
        context->fiber = CreateFiberEx(0, scriptStackBytes, 0, runContext, context);
    }
    if (context->hostFiber == nullptr || context->fiber == nullptr) {
        hostFault("no fiber for the script: error " + std::to_string(GetLastError()));
    }
    runningContext = context;
    SwitchToFiber(context->fiber);
    runningContext = nullptr;
}

void yieldScriptContext() {
    SwitchToFiber(runningContext->hostFiber);
}

bool isOnScriptContext() {
    return runningContext != nullptr;
}

bool isScriptContextFinished(const ScriptContext* context) {
    return context->finished;
}

void destroyScriptContext(ScriptContext* context) {
    if (context->fiber != nullptr) {
        DeleteFiber(context->fiber);
    }
    delete context;
}

} // namespace emu
