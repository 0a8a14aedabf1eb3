// Control bytes escaped for a terminal: the plug-in's own escape, which its log uses too.

#include "common/control_bytes.h"

#include "platform/ascii_text.h"

namespace common {

std::string escapeControlBytes(std::string_view text) {
    return ::escapeControlBytes(text);
}

} // namespace common
