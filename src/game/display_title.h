// A title read from a portal file as the game shows it: on a marker, in a prompt, on a blip, in
// a message or a list. A file may hold anything, and the game's text natives read `~` as the
// start of a formatting code and draw control bytes and broken UTF-8 as garbage, so what is
// shown leaves those out and is cut to a length a screen holds. The file itself is never
// changed by showing it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters (UTF-8 sequences) a shown title has, the cut's "…" counted.
constexpr std::size_t displayTitleLimit = 40;

// The title as shown: control characters left out (bytes below 0x20, DEL, and U+0080 to
// U+009F), `~` shown as `-`, every byte that is not part of a valid UTF-8 sequence left out;
// one over the limit keeps its first displayTitleLimit - 1 characters and gets "…". Null
// shows as empty.
std::string displayTitle(std::string_view title);
std::string displayTitle(const char* title);
// The same into `shown`, whose storage is reused: a caller that shows titles every frame
// allocates nothing once `shown` has grown.
void displayTitleInto(std::string_view title, std::string& shown);
// The title itself when it shows as it is, else its shown form in `scratch` (valid until
// `scratch` changes); null for null. For callers that hand the text on at once.
const char* displayTitleText(const char* title, std::string& scratch);
