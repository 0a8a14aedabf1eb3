// Portals.log: the file, its cap, and the start-up lines.

#include "log/log.h"

#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/game_executable.h"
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

// What a report needs first: which plug-in, when, and on which game.
std::string startLineText() {
    const std::string gameVersion = gameExecutableVersion();
    std::string text = std::string("Portals ") + portalsVersion + " started on " + dateText();
    text.append("; game version ").append(gameVersion.empty() ? "unknown" : gameVersion);
    return text;
}

// A failed write ends the log: a half-written line would make what follows unreadable.
bool write(Log& log, const std::string& line) {
    if (!writeToLineFile(log.file, line)) {
        stopLog(log);
        return false;
    }
    log.written += line.size();
    return true;
}
} // namespace

LogStart startLog(Log& log, const char* path) {
    stopLog(log);
    const std::string logPath = path != nullptr ? std::string(path) : platformPath(logPathText);
    const std::string previousPath =
        path != nullptr ? logPath + ".previous" : platformPath(previousLogPathText);
    // The old entry itself moves aside, whatever it is, keeping the last run's log for a
    // player to send after a crash: a link planted there is never followed, a special file
    // never opened. When it cannot move (a folder or a read-only file at the previous name, a
    // host's link under Wine), it stays as it is, never removed to make room: it may be all
    // the player has of a crash. This run then writes no log. The new file is only ever made
    // where nothing stands.
    if (pathExists(logPath.c_str()) && !moveEntry(logPath.c_str(), previousPath.c_str())) {
        return LogStart::keptFromLastRun;
    }
    log.file = createLineFile(logPath.c_str());
    logLine(log, startLineText());
    logLine(log, "Game folder: " + shownPath(currentFolderText()));
    return LogStart::started;
}

bool logLine(Log& log, std::string_view text) {
    if (log.file == nullptr) {
        return false;
    }
    const std::string line = stamped(text);
    // Room is always kept for the full line, so that a full log says so.
    const std::size_t fullLineSize = stamped(logFullText).size();
    if (log.written + line.size() + fullLineSize > logCapBytes) {
        write(log, stamped(logFullText));
        stopLog(log);
        return false;
    }
    return write(log, line);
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
