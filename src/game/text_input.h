// One line of text from the game's on-screen keyboard. Blocks its caller frame by frame
// (scriptWait 0) until the keyboard closes; there is no time-out.
#pragma once

// Longest text the keyboard accepts, in characters.
constexpr int textInputMaxLength = 64;

// What a cancel shows: the keyboard's own "Cancelled input.", or nothing, for a caller that
// says itself what was cancelled.
enum class CancelNotice { shown, left };

// The typed text (owned by the game: copy it at once), or a constant empty text after a
// cancel, which also posts "Cancelled input.". Never null.
const char* readTextInput();
// The same, with the keyboard opening on `defaultText` (the keyboard native's default-text
// argument, its fourth) for the player to edit; the other texts stay empty.
const char* readTextInput(const char* defaultText, CancelNotice notice = CancelNotice::shown);
