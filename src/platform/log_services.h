// What the log needs from the system: a file written line by line, the local time of day,
// the current folder, and the system's own text for an error. Off Windows over POSIX calls,
// on Windows over the same kernel32 calls the rest of the plug-in makes (no other DLL).
#pragma once

#include <string>
#include <string_view>

struct LineFile;

// Creates the file anew (an old one is emptied); null when it cannot be made.
LineFile* createLineFile(const char* path);
// Hands the bytes to the system at once, unbuffered; false when they were not all written.
bool writeToLineFile(LineFile* file, std::string_view bytes);
void closeLineFile(LineFile* file);

// The local time of day as "12:03:41".
std::string timeOfDayText();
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
