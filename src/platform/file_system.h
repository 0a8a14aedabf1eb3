// The few file-system operations the wizard and the in-game portal actions need beyond the
// INI service: whether an entry exists or is read-only, making one folder (never its
// parents), moving a file into a folder under its own name without replacing another, and
// finding a name as Windows does.
// Off Windows over POSIX calls, on Windows over the ANSI file calls, so that 8-bit names
// reach the file system exactly as the folder listing delivered them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// True when anything (a file, a folder, a link even to nothing) stands at the path.
bool pathExists(const char* path);
// True when the file is marked read-only: the read-only attribute on Windows, no write
// permission bit at all elsewhere. Asked before a write, since an administrator (or root,
// or Wine run as root) may write such a file anyway.
bool isReadOnlyFile(const char* path);
// True when a folder stands at the path.
bool isFolder(const char* path);
// True when the path is itself a folder: not a link to one (symbolic link, junction or any
// other reparse point), not a file.
bool isRealFolder(const char* path);
// True when the path is a folder, already or made now; its parent must exist.
bool makeFolder(const char* path);
// Picks the name a moved file takes from its own name: the name itself or a free variant
// of it, as `isTaken` tells which are free; empty when none is.
using NamePicker = std::string (*)(std::string_view name,
                                   const std::function<bool(const std::string&)>& isTaken);
// The names of a moved file: its own as the file system held it, and the one it took; on
// Windows in UTF-8, which every name can be written in.
struct MovedFileNames {
    std::string own;
    std::string taken;
};

// Moves the file at `from` into the folder `folder` (which must exist), never replacing
// anything, under the name `pick` gives for the file's own name as the file system holds it:
// on Windows its long name even when `from` gives its short 8.3 name, as the folder listing
// does for a name the ANSI code page cannot hold (there the names `pick` sees are UTF-8).
// False, with nothing moved, when `from` is gone, no name is free or the move fails.
// `names`, when given, gets both names of a file moved.
bool moveFileIntoFolder(const char* from, const char* folder, NamePicker pick,
                        MovedFileNames* names = nullptr);
// True when an entry named `name` (as MovedFileNames names it) is in the folder, whatever
// the letter case of A to Z, as Windows finds names.
bool hasEntryNamed(const char* folder, const std::string& name);
// Moves the entry `name` of the folder `fromFolder` to `toName` in `toFolder`, never
// replacing anything; both names as MovedFileNames gives them. False, with nothing moved,
// when the entry is gone, `toName` is taken or the move fails.
bool moveNamedEntry(const char* fromFolder, const std::string& name, const char* toFolder,
                    const std::string& toName);
// The path of the entry that a Windows file system finds at `path`, whose names compare
// without regard to the letter case of A to Z: on Windows the path itself; elsewhere the
// path itself when something stands there under exactly that name, else the folder's first
// entry whose name equals the last part in that way, else the path itself.
std::string pathAsStored(const std::string& path);
