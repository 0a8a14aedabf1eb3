// Text from portal files, scripts and folder names shown safely on a terminal: its control
// bytes written out as escapes. Shared by the sandbox and the checker; nothing else here.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Control bytes (0x00-0x1F, 0x7F) as \xNN, so that text from portal files, a script or a
// folder listing cannot move a terminal's cursor, clear it or retitle it. Every other byte,
// 8-bit ones included, passes as it is.
std::string escapeControlBytes(std::string_view text);

} // namespace common
