// Script context as a thread that takes strict turns with the host.

#include "script_context.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace emu {

// Runs the script body on its own std::thread that takes strict turns with the host through
// scriptTurn, guarded by one mutex and condition variable. resume sets the flag true and waits
// until it is false again, and yield sets it false and waits until it is true, so only one side
// runs at a time. The thread starts at the first resume and waits for its turn before running the
// body. When the body returns, it marks finished and hands the turn back. currentContext is
// thread_local, so only the script's thread sees it set.
struct ScriptContext {
    void (*body)(void*) = nullptr;
    void* argument = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable turnChanged;
    bool scriptTurn = false;
    bool started = false;
    bool finished = false;
};

namespace {
thread_local ScriptContext* currentContext = nullptr;

void runContext(ScriptContext* context) {
    {
        std::unique_lock<std::mutex> lock(context->mutex);
        context->turnChanged.wait(lock, [context] { return context->scriptTurn; });
    }
    currentContext = context;
    context->body(context->argument);
    std::lock_guard<std::mutex> lock(context->mutex);
    context->finished = true;
    context->scriptTurn = false;
    context->turnChanged.notify_all();
}
} // namespace

ScriptContext* createScriptContext(void (*body)(void*), void* argument) {
    auto* context = new ScriptContext;
    context->body = body;
    context->argument = argument;
    return context;
}

void resumeScriptContext(ScriptContext* context) {
    if (!context->started) {
        context->started = true;
        context->thread = std::thread(runContext, context);
    }
    std::unique_lock<std::mutex> lock(context->mutex);
    // A resume after the body has finished returns at once. finished is set under this same mutex
    // before the host's wait can end.
    if (context->finished) {
        return;
    }
    context->scriptTurn = true;
    context->turnChanged.notify_all();
    context->turnChanged.wait(lock, [context] { return !context->scriptTurn; });
}

void yieldScriptContext() {
    ScriptContext* context = currentContext;
    std::unique_lock<std::mutex> lock(context->mutex);
    context->scriptTurn = false;
    context->turnChanged.notify_all();
    context->turnChanged.wait(lock, [context] { return context->scriptTurn; });
}

bool isOnScriptContext() {
    return currentContext != nullptr;
}

bool isScriptContextFinished(const ScriptContext* context) {
    return context->finished;
}

void destroyScriptContext(ScriptContext* context) {
    // A context that was never resumed has no thread, so there is nothing to join before deleting
    // it.
    if (context->thread.joinable()) {
        context->thread.join();
    }
    delete context;
}

} // namespace emu
