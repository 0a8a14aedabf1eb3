// The two file-system questions the wizard asks before it saves: is a name taken, and make
// one missing folder. Off Windows over POSIX stat and mkdir; on Windows over
// GetFileAttributesA and CreateDirectoryA. Paths are 8-bit text in the platform's syntax.
#pragma once

// True when anything (a file or a folder) stands at the path.
bool pathExists(const char* path);
// Creates the one folder at the path, never its parents; true when it was made.
bool makeFolder(const char* path);
