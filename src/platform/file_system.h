// The few file-system operations the wizard and the in-game portal actions need beyond the
// INI service: whether an entry exists or is read-only, making one folder (never its
// parents), and moving a file without replacing another.
// Off Windows over POSIX calls, on Windows over the ANSI file calls, so that 8-bit names
// reach the file system exactly as the folder listing delivered them.
#pragma once

// True when anything (a file, a folder, a link even to nothing) stands at the path.
bool pathExists(const char* path);
// True when the file is marked read-only: the read-only attribute on Windows, no write
// permission bit at all elsewhere. Asked before a write, since an administrator (or root,
// or Wine run as root) may write such a file anyway.
bool isReadOnlyFile(const char* path);
// True when a folder stands at the path.
bool isFolder(const char* path);
// True when the path is a folder, already or made now; its parent must exist.
bool makeFolder(const char* path);
// Moves the file; false, with nothing changed, when anything stands at `to` already or the
// move fails.
bool moveFileNoReplace(const char* from, const char* to);
