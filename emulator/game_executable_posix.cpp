// The game executable's version off Windows, where there is no game executable: the
// emulated game host's model of it answers. On Windows the plug-in reads the real one.

#include "emulator.h"
#include "platform/game_executable.h"

std::string gameExecutableVersion() {
    return emu::host().gameExecutableVersion;
}
