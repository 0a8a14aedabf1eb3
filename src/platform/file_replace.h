// Replacing a file in one step. The new content is made in a temporary file beside the
// target (a copy of the target, edited there), which then takes the target's name in one
// move, so that a failure at any point leaves the target as it was.
//
// NOTE: keeps a process-wide counter for the temporary files' names, because those names
// must differ between every save in the process at once, whoever makes it (the plug-in, the
// checker, a test's thread); off Windows also the tests' forced failure below.
#pragma once

#include <cstddef>
#include <string>

// What a copy starts from when the target is a link (a reparse point on Windows).
enum class LinkAtTarget {
    startEmpty,  // a file written whole: the link is never followed
    readThrough, // an edit of some keys: the bytes the INI service reads through the link
};

// Makes a fresh temporary file in the target's folder, named without ".ini" so that a
// leftover is never loaded as a portal, and holding a copy of the target's bytes. A missing
// target gives an empty file; a link gives one too or the bytes it leads to, as `link` says,
// and is replaced either way, never written through. Fails (leaving nothing behind) for a
// folder or a device in the target's place or at the end of a link read through, a link
// read through that leads to nothing, a target the platform marks read-only, a missing
// folder or a failed copy.
bool copyToTempFile(const char* target, std::string& tempPath,
                    LinkAtTarget link = LinkAtTarget::startEmpty);
// Moves the temporary file over the target in one step; the target, or the link standing
// in its place, is replaced. The temporary file remains on failure.
bool replaceWithTempFile(const char* tempPath, const char* target);
void removeTempFile(const char* tempPath);

#if !defined(_WIN32)
// For tests off Windows: the next replaceWithTempFile fails. (A disk that fills up while
// the INI service or the copy writes: platform/file_write_posix.h.)
void failNextReplaceForTesting();
#endif
