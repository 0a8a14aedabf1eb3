// The few file-system operations the wizard and the in-game portal actions need beyond the
// INI service: whether an entry exists or is read-only, making one folder (never its
// parents), moving a file without replacing another, and finding a name as Windows does.
// Off Windows over POSIX calls, on Windows over the ANSI file calls, so that 8-bit names
// reach the file system exactly as the folder listing delivered them.
#pragma once

#include <string>

// True when anything (a file, a folder, a link even to nothing) stands at the path.
bool pathExists(const char* path);
// True when the file is marked read-only: the read-only attribute on Windows, no write
// permission bit at all elsewhere. Asked before a write, since an administrator (or root,
// or Wine run as root) may write such a file anyway.
bool isReadOnlyFile(const char* path);
// True when the path is a folder, already or made now; its parent must exist.
bool makeFolder(const char* path);
// Moves the file; false, with nothing changed, when anything stands at `to` already or the
// move fails.
bool moveFileNoReplace(const char* from, const char* to);
// The path of the entry that a Windows file system finds at `path`, whose names compare
// without regard to the letter case of A to Z: on Windows the path itself; elsewhere the
// path itself when something stands there under exactly that name, else the folder's first
// entry whose name equals the last part in that way, else the path itself.
std::string pathAsStored(const std::string& path);
