// The sandbox's script runner: script lines into commands, and a whole script run against a
// fresh world with its transcript printed as it goes. The headless front end of the sandbox
// (portals-sandbox --script); the terminal front end does not use it.
#pragma once

#include "sandbox/world.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Every script line, with what it does: one row each, for --help, the error for an unknown
// command and the docs (a test holds docs/sandbox.md to it).
struct ScriptLine {
    const char* line; // as written: "walk X Y [Z]"
    const char* does;
};
const std::vector<ScriptLine>& scriptLines();
// "  walk X Y [Z]     moves ...", one line a row: the script part of --help.
std::string scriptHelp();

// Reads one script line: "walk X Y [Z]", "move DX DY [DZ]", "key K" (t, y, e or enter for
// the prompt, q for the next destination, ctrl+t, ctrl+y, rctrl+t, ctrl+delete, ctrl+f2,
// ctrl+f5), "pad BUTTON..." (the pad's buttons down together for a frame: "pad rb up"),
// "type TEXT", "keep" (the keyboard's default text), "cancel", "delete", "rename",
// "reload", "move-end", "undo", "list" (the modifier with the key the settings give each),
// "menu M" (a key the game puts on its menus' controls: up, down, left, right, accept (Enter),
// cancel (Backspace), option (Space), extra (F), escape), "hold N"
// (the modifier alone held down for N frames while the next lines go on), "mount",
// "dismount", "board", "leave", "go", "next" (as "key q"), "wait N", "blips" (lists the game
// map's blips without running a frame), "face DEGREES" (turns the player, or what carries
// it), "cash DOLLARS", "wanted N", "law on|off", "combat on|off", "mission on|off" (what the
// travel rules ask of the game), "reload game" (the game reloads, as when a save is loaded:
// the plug-in's script runs again in the same module). Blank lines and lines starting with
// '#' give kind none. `error` says why a line is not a command.
Command parseScriptLine(std::string_view line, std::string& error);

// How many frames "type", "keep" and "cancel" wait for the keyboard to open.
constexpr int keyboardWaitLimit = 600;
// How many frames after a command an arrival behind the screen fade may take before the
// next command comes anyway (the plug-in gives up on loading within 13.5 s).
constexpr int arrivalWaitLimit = 1200;

// Starts the world (loading takes `loadFrames`), runs one frame, then each command of the
// script with its frames, writing the transcript to `out` as it goes. A command runs one
// frame after its input; "type" and "cancel" first run frames until the keyboard opens (at
// most keyboardWaitLimit); while the screen is not clear after a command (a teleport behind
// the fade), frames run on until it is (at most arrivalWaitLimit). 0 when the script ran to its
// end, 1 on a bad line or a keyboard that never opened, 2 on a fault of the emulated host or a
// transcript that cannot be written. Control bytes in what it writes are escaped
// (common::escapeControlBytes).
int runScript(std::istream& script, std::ostream& out, std::ostream& errors,
              int loadFrames = defaultLoadFrames);

} // namespace sandbox
