// The one line Portals.log holds for each teleport, written after the arrival's own lines of
// a limit reached: from which end to which (titles and positions), through which file, the
// fade on or off with each wait's game time, and who came along. Only the wording lives here.
#pragma once

#include "portals/records.h"
#include "runtime/teleport.h"

#include <string>
#include <string_view>

struct Log;

// The teleport's line, e.g. "Teleported from "Camp" (10.50, -20.25, 2.00) to "Town" (100.00,
// 200.00, 50.00) through camp.ini; fade on: screen dark in 500 ms, world loaded in 1200 ms,
// ground in 0 ms; the wagon and the horse came along". `fileName` empty leaves out the file.
std::string teleportLogText(const PortalEndpoint& from, const PortalEndpoint& to,
                            std::string_view fileName, const TeleportReport& report);
// A teleport the travel rules refused: "Teleport from "Camp" (...) to "Town" (...) through
// camp.ini refused: " and the reason.
std::string teleportRefusedLogText(const PortalEndpoint& from, const PortalEndpoint& to,
                                   std::string_view fileName, const std::string& reason);
// Writes that line to the log.
void logTeleport(Log& log, const PortalEndpoint& from, const PortalEndpoint& to,
                 std::string_view fileName, const TeleportReport& report);
