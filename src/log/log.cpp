// Portals.log: the file, its cap, and the start-up lines.

#include "log/log.h"

#include "platform/ascii_text.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals_version.h"

namespace {
constexpr std::string_view lineEnd = "\r\n";

std::string stamped(std::string_view text) {
    std::string line = timeOfDayText();
    line.append(" ").append(escapeControlBytes(text)).append(lineEnd);
    return line;
}

// A failed write ends the log: a half-written line would make what follows unreadable.
void write(Log& log, const std::string& line) {
    if (!writeToLineFile(log.file, line)) {
        stopLog(log);
        return;
    }
    log.written += line.size();
}
} // namespace

void startLog(Log& log, const char* path) {
    stopLog(log);
    log.file = createLineFile(path != nullptr ? path : platformPath(logPathText).c_str());
    logLine(log, std::string("Portals ") + portalsVersion + " started");
    logLine(log, "Game folder: " + currentFolderText());
}

void logLine(Log& log, std::string_view text) {
    if (log.file == nullptr) {
        return;
    }
    const std::string line = stamped(text);
    // Room is always kept for the full line, so that a full log says so.
    const std::size_t fullLineSize = stamped(logFullText).size();
    if (log.written + line.size() + fullLineSize > logCapBytes) {
        write(log, stamped(logFullText));
        stopLog(log);
        return;
    }
    write(log, line);
}

void stopLog(Log& log) {
    closeLineFile(log.file);
    log = Log{};
}

std::string failureText(std::string_view what, std::string_view path, int errorCode) {
    std::string text(what);
    text.append(" ").append(path).append(": ").append(systemErrorText(errorCode));
    return text;
}
