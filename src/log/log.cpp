// Portals.log: the file, its cap, and the start-up lines.

#include "log/log.h"

#include "platform/ascii_text.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals_version.h"

namespace {
constexpr std::string_view lineEnd = "\r\n";

struct LogState {
    LineFile* file = nullptr;
    std::size_t written = 0;
};

// Written by startLog, logLine and stopLog, on the script's context only.
LogState logState;

std::string stamped(std::string_view text) {
    std::string line = timeOfDayText();
    line.append(" ").append(escapeControlBytes(text)).append(lineEnd);
    return line;
}

// A failed write ends the log: a half-written line would make what follows unreadable.
void write(const std::string& line) {
    if (!writeToLineFile(logState.file, line)) {
        stopLog();
        return;
    }
    logState.written += line.size();
}
} // namespace

void startLog(const char* path) {
    stopLog();
    logState.file = createLineFile(path != nullptr ? path : platformPath(logPathText).c_str());
    logLine(std::string("Portals ") + portalsVersion + " started");
    logLine("Game folder: " + currentFolderText());
}

void logLine(std::string_view text) {
    if (logState.file == nullptr) {
        return;
    }
    const std::string line = stamped(text);
    // Room is always kept for the full line, so that a full log says so.
    const std::size_t fullLineSize = stamped(logFullText).size();
    if (logState.written + line.size() + fullLineSize > logCapBytes) {
        write(stamped(logFullText));
        stopLog();
        return;
    }
    write(line);
}

void stopLog() {
    closeLineFile(logState.file);
    logState = LogState{};
}

std::string failureText(std::string_view what, std::string_view path, int errorCode) {
    std::string text(what);
    text.append(" ").append(path).append(": ").append(systemErrorText(errorCode));
    return text;
}
