// The game's own version: the file version of the game's executable (the process's main
// module), which a player's log names so that a report can be matched to a game update.
// On Windows it is read from that module's version resource with kernel32 alone; off
// Windows there is no game executable, and the emulated game host answers in its place.
#pragma once

#include <string>

// The main module's file version as "1.0.1491.50"; empty when it has no version resource.
std::string gameExecutableVersion();
