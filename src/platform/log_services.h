// What the log needs from the system: a file written line by line, made only where nothing
// stood, with the entries in its way moved or removed themselves (never written through a
// link); the local time of day, the current folder, and the system's own text for an error.
// Off Windows over POSIX calls, on Windows over the same kernel32 calls the rest of the
// plug-in makes (no other DLL).
#pragma once

#include <string>
#include <string_view>

struct LineFile;

// Creates a new plain file, where nothing may stand yet (not even a link to nothing); null
// when it cannot be made. Off Windows it is opened without following a link and without
// waiting, so that nothing planted there is written or blocks the start.
LineFile* createLineFile(const char* path);
// Moves the entry at `from` (a file, a link, a folder, a special file) to `to`, the entry
// itself, replacing the entry standing at `to` (again itself: a link there is replaced, not
// followed). False when nothing stood at `from`, the move failed (a folder at `to`, say),
// or the system cannot reach the entry itself (under Wine a link of the host's file system
// opens as the file it leads to: it is left alone).
bool moveEntry(const char* from, const char* to);
// Removes the entry at `path` itself (a link, not what it leads to); false for a folder,
// for nothing there, for an entry not reached itself (as for moveEntry), or on a failure.
bool removeEntry(const char* path);
// Hands the bytes to the system at once, unbuffered; false when they were not all written.
bool writeToLineFile(LineFile* file, std::string_view bytes);
void closeLineFile(LineFile* file);

// The local time of day as "12:03:41".
std::string timeOfDayText();
// The local date as "2026-12-13".
std::string dateText();
// The full path of the current folder (the game's folder), empty when unknown.
std::string currentFolderText();

// The calling thread's last system error (GetLastError, errno), to be read right after the
// call that failed; and the system's text for it (FormatMessageA, strerror).
int lastSystemError();
void setLastSystemError(int code);
std::string systemErrorText(int code);
// The platform's codes for a file that is not there and for a refused access, for failures
// found by a check of our own rather than by a system call.
int fileNotFoundError();
int accessDeniedError();
