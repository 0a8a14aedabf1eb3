// Portals.log beside the plug-in: one line per event, each after the time of day, for the
// player to read or send, since the game has no console. Made anew at each start, the last
// run's kept as Portals.previous.log; never written through a link, and never removed: when it
// cannot be moved aside, it stays and that run writes no log. At most
// logCapBytes a run, then one line says it is full. Writing it never stops play: a log that
// cannot be made or written is skipped without a word. The open log is a Log the caller
// keeps (the plug-in's state holds the one it writes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct LineFile;

// The log's path text, as the player is told of it.
constexpr const char* logPathText = ".\\Portals.log";
// Where the start keeps the previous run's log.
constexpr const char* previousLogPathText = ".\\Portals.previous.log";
// The most a run writes, the full line included.
constexpr std::size_t logCapBytes = 1024 * 1024;
// The last line of a full log, after its time of day.
constexpr const char* logFullText =
    "Portals.log is full; nothing more is logged until the next start";

struct Log {
    LineFile* file = nullptr; // null before the start, once full or failed, and after the stop
    std::size_t written = 0;  // bytes written this run
};

// How a start went with the last run's log.
enum class LogStart {
    started,         // the old log, if any, moved aside; a new one made where nothing stood
    keptFromLastRun, // the old log could not be moved aside: kept as it is, no log this run
};

// Moves the old log aside to Portals.previous.log (`path`.previous for another path), makes
// the log anew at the platform path `path` (Portals.log by default) and writes the start-up
// lines: the plug-in's version, the date and the game's version, then the game folder.
LogStart startLog(Log& log, const char* path = nullptr);
// Appends one line, after the time of day; control bytes in it are escaped, so that it stays
// one line. Nothing happens before startLog, or once the log is full or failed. True when the
// line is in the file: false for a log not started, full (the line that fills it says so
// instead) or failed, so that a message can count only what the log holds.
bool logLine(Log& log, std::string_view text);
// Closes the log; logLine does nothing until the next startLog.
void stopLog(Log& log);

// "<what> <path>: <system text>" for a failure, with the system's text for `errorCode`.
std::string failureText(std::string_view what, std::string_view path, int errorCode);
