// Portals.log.

#include "log/log.h"

void logLine(std::string_view text) {
    static_cast<void>(text);
}
