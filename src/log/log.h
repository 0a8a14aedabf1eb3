// Portals.log beside the plug-in: one line per event, for the player to read or send, since
// the game has no console. Writing it never stops play: a log that cannot be written is
// skipped.
#pragma once

#include <string_view>

// Appends one line, after the time of day.
void logLine(std::string_view text);
