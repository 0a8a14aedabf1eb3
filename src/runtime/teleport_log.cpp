// The teleport's line in Portals.log.

#include "runtime/teleport_log.h"

#include "log/log.h"
#include "settings/settings.h"

#include <cstdio>

namespace {
// "Camp" (10.50, -20.25, 2.00): the title as the player typed it, the position as the limit
// lines give it.
std::string endText(const PortalEndpoint& end) {
    // A null title is written as "an untitled end"; a title that is present is put between double
    // quotes exactly as typed, with any quotes inside it left as they are.
    std::string text = end.title != nullptr ? "\"" + std::string(end.title) + "\""
                                            : std::string("an untitled end");
    // snprintf writes at most 127 characters and a terminating NUL here, so a position too long to
    // fit is cut short rather than written past the buffer.
    char point[128] = {};
    std::snprintf(point, sizeof point, " (%.2f, %.2f, %.2f)", static_cast<double>(end.position.x),
                  static_cast<double>(end.position.y), static_cast<double>(end.position.z));
    return text + point;
}

// "world loaded in 1200 ms", or "world not loaded after 10000 ms" when the limit was reached.
std::string waitText(const TeleportWait& wait, const char* done, const char* notDone) {
    // For example, a fade out that ended in 500 ms with no limit reached, given "screen dark",
    // becomes "screen dark in 500 ms".
    return std::string(wait.limitReached ? notDone : done) +
           (wait.limitReached ? " after " : " in ") + std::to_string(wait.millis) + " ms";
}

// " from "Camp" (...) to "Town" (...) through camp.ini", as every teleport line names its trip;
// `fileName` empty leaves out the file.
std::string tripText(const PortalEndpoint& from, const PortalEndpoint& to,
                     std::string_view fileName) {
    // The text starts with a space so that callers can append it straight after "Teleported" or
    // "Teleport".
    std::string text = " from " + endText(from) + " to " + endText(to);
    if (!fileName.empty()) {
        text.append(" through ").append(fileName);
    }
    return text;
}

std::string companionsText(const CompanionsTaken& companions) {
    if (companions.vehicle && companions.mount) {
        return "the wagon and the horse came along";
    }
    if (companions.vehicle) {
        return "the wagon came along";
    }
    if (companions.mount) {
        return "the horse came along";
    }
    return "no wagon or horse came along";
}
} // namespace

std::string teleportLogText(const PortalEndpoint& from, const PortalEndpoint& to,
                            std::string_view fileName, const TeleportReport& report) {
    std::string text = "Teleported" + tripText(from, to, fileName);
    // Without the fade the three waits are not written at all, since each of them is 0.
    if (report.faded) {
        text.append("; fade on: ")
            .append(waitText(report.fadeOut, "screen dark", "screen not dark"))
            .append(", ")
            .append(waitText(report.worldLoad, "world loaded", "world not loaded"))
            .append(", ")
            .append(waitText(report.ground, "ground", "ground not loaded"));
        // No fade in, or a single one, adds nothing to the line; two add "faded in twice", and
        // three add "faded in 3 times".
        if (report.fadeIns == 2) {
            text.append(", faded in twice");
        } else if (report.fadeIns > 2) {
            text.append(", faded in ").append(std::to_string(report.fadeIns)).append(" times");
        }
    } else {
        text.append("; fade off: in one frame");
    }
    text.append("; ").append(companionsText(report.companions));
    if (report.paidCents > 0) {
        text.append("; paid $").append(dollarsText(report.paidCents));
    }
    return text;
}

std::string teleportRefusedLogText(const PortalEndpoint& from, const PortalEndpoint& to,
                                   std::string_view fileName, const std::string& reason) {
    // The reason from refusalReason follows "refused: " with no full stop after it.
    return "Teleport" + tripText(from, to, fileName) + " refused: " + reason;
}

void logTeleport(Log& log, const PortalEndpoint& from, const PortalEndpoint& to,
                 std::string_view fileName, const TeleportReport& report) {
    logLine(log, teleportLogText(from, to, fileName, report));
}
