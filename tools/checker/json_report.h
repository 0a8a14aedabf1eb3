// The checker's report as JSON, for programs: the same folder report the text shows, with
// every finding's kind by name. Writes text only; it reads no file and decides nothing.
#pragma once

#include "checker/checker.h"

#include <string>

namespace checker {

// The word JSON uses for a kind, e.g. "missingKey".
const char* kindName(FindingKind kind);

// The whole report as one JSON object: folder, readable (and the plug-in's message when it
// is not), portals in load order with their findings, notLoaded, ignored, leftovers (only
// when there are any), findingCount and exitStatus.
std::string describeJson(const FolderReport& report);

} // namespace checker
