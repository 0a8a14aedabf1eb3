// The sandbox's input and session: keys into commands, chords, the typed line, and one
// person's session over frames.
//
// Index: keys / typed line / session

#include "sandbox/session.h"
#include "runtime/plugin_state.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace sandbox {

// ==== keys ====================================================================================
namespace {
Command walkCommand(float dx, float dy, float dz) {
    Command command;
    command.kind = CommandKind::walkBy;
    command.vector = emu::Vec3{dx, dy, dz};
    return command;
}

Command keysCommand(std::vector<int> keys) {
    Command command;
    command.kind = CommandKind::tapKeys;
    command.keys = std::move(keys);
    return command;
}

// The beginnings of the wizard's messages that a keyboard follows.
constexpr std::array<std::string_view, 3> textRequests = {
    "Set a title for ", "Set a file name for ", "A portal file named "};

Command simpleCommand(CommandKind kind) {
    Command command;
    command.kind = kind;
    return command;
}
} // namespace

std::vector<Command> chordSteps(const Command& command) {
    if (command.kind != CommandKind::tapKeys || command.keys.size() < 2) {
        return {command};
    }
    Command modifiers = command;
    modifiers.keys.pop_back();
    modifiers.holdFrames = 2;
    Command key = command;
    key.keys = {command.keys.back()};
    return {modifiers, key};
}

Command commandForKey(int key) {
    switch (key) {
    case keyArrowUp:
    case 'w':
        return walkCommand(0.0f, stepLength, 0.0f);
    case keyArrowDown:
    case 's':
        return walkCommand(0.0f, -stepLength, 0.0f);
    case keyArrowLeft:
    case 'a':
        return walkCommand(-stepLength, 0.0f, 0.0f);
    case keyArrowRight:
    case 'd':
        return walkCommand(stepLength, 0.0f, 0.0f);
    case 'W':
        return walkCommand(0.0f, longStepLength, 0.0f);
    case 'S':
        return walkCommand(0.0f, -longStepLength, 0.0f);
    case 'A':
        return walkCommand(-longStepLength, 0.0f, 0.0f);
    case 'D':
        return walkCommand(longStepLength, 0.0f, 0.0f);
    case '+':
    case '=':
        return walkCommand(0.0f, 0.0f, stepLength);
    case '-':
        return walkCommand(0.0f, 0.0f, -stepLength);
    case 't':
    case 'T':
        return keysCommand({pluginState().settings.keys.create});
    case 'y':
    case 'Y':
        return keysCommand({pluginState().settings.keys.cancel});
    // A terminal sends CTRL+T as one byte: it counts as left CTRL and T going down together
    // (or the modifier and keys Portals.ini gives).
    case byteControlT:
        return keysCommand(settingsChord(&KeySettings::create));
    case byteControlY:
        return keysCommand(settingsChord(&KeySettings::cancel));
    // A terminal shows no CTRL on Delete or the function keys: these keys stand for the
    // portal actions' chords whole.
    case 'x':
    case 'X':
    case keyDeleteKey:
        return keysCommand(settingsChord(&KeySettings::remove));
    case 'r':
    case 'R':
    case keyF2Key:
        return keysCommand(settingsChord(&KeySettings::rename));
    case 'l':
    case 'L':
    case keyF5Key:
        return keysCommand(settingsChord(&KeySettings::reload));
    case 'v':
    case 'V':
    case keyF3Key:
        return keysCommand(settingsChord(&KeySettings::move));
    case 'u':
    case 'U':
        return keysCommand(settingsChord(&KeySettings::undo));
    case 'k':
    case 'K':
        return modifierHold(cardHoldFrames);
    // The prompt is on the game's INPUT_ENTER control, whose keyboard key is E; the Enter
    // key does nothing there, as in the game.
    case 'e':
    case 'E':
        return simpleCommand(CommandKind::promptControl);
    // Where portals meet, the game's page control (Q) chooses the destination.
    case 'q':
    case 'Q':
        return simpleCommand(CommandKind::nextControl);
    case 'm':
    case 'M':
        return simpleCommand(CommandKind::toggleMount);
    case 'b':
    case 'B':
        return simpleCommand(CommandKind::toggleWagon);
    case 'g':
    case 'G':
        return simpleCommand(CommandKind::goToMarker);
    case keyEscape:
    case 0x03: // CTRL+C, which raw mode delivers as a byte
        return simpleCommand(CommandKind::quit);
    default:
        return Command{};
    }
}

bool isAnyKeyStillDown(const Command& command) {
    if (command.kind != CommandKind::tapKeys) {
        return false;
    }
    return std::any_of(command.keys.begin(), command.keys.end(), [](int key) {
        return emu::host().keyDown[static_cast<std::size_t>(key) & 0xFFu];
    });
}

// ==== typed line ==============================================================================
LineEdit editInputLine(InputLine& line, int key, std::size_t maxLength) {
    if (key == '\n' || key == '\r') {
        return LineEdit::confirmed;
    }
    if (key == keyEscape) {
        return LineEdit::cancelled;
    }
    if (key == keyBackspace || key == 0x7F || key == 0x08) {
        if (!line.text.empty()) {
            line.text.pop_back();
        }
        return LineEdit::editing;
    }
    // Bytes from 128 up pass as they are: the game's text is 8-bit with no encoding of ours.
    const bool printable = (key >= 0x20 && key < 0x7F) || (key >= 0x80 && key <= 0xFF);
    if (printable && line.text.size() < maxLength) {
        line.text.push_back(static_cast<char>(key));
    }
    return LineEdit::editing;
}

bool isKeyboardAwaitingText() {
    const emu::OnScreenKeyboard& keyboard = emu::host().keyboard;
    return keyboard.open && !keyboard.answered && keyboard.queue.empty();
}

bool asksForText(const std::string& message) {
    return std::any_of(textRequests.begin(), textRequests.end(),
                       [&](std::string_view request) { return message.starts_with(request); });
}

// ==== session =================================================================================
void handleKey(Session& session, int key) {
    if (isKeyboardAwaitingText()) {
        const auto limit = static_cast<std::size_t>(std::max(emu::host().keyboard.maxLength, 0));
        switch (editInputLine(session.input, key, limit)) {
        case LineEdit::confirmed:
            emu::queueTypedText(session.input.text);
            session.input.text.clear();
            break;
        case LineEdit::cancelled:
            emu::queueCancelledInput();
            session.input.text.clear();
            break;
        case LineEdit::editing:
            break;
        }
        return;
    }
    const Command command = commandForKey(key);
    if (command.kind == CommandKind::quit) {
        session.quit = true;
        return;
    }
    if (command.kind == CommandKind::none) {
        if (key == '\n' || key == '\r') {
            // A player used to other games reaches for Enter; the game's key is E.
            session.note = "Enter is not the prompt's key: press E, as in the game";
        }
        return;
    }
    const std::vector<Command> steps = chordSteps(command);
    if (isAnyKeyStillDown(steps.front()) || !session.heldBack.empty()) {
        session.heldBack.insert(session.heldBack.end(), steps.begin(), steps.end());
        return;
    }
    session.note = applyInput(session.world, steps.front());
    session.heldBack.insert(session.heldBack.end(), steps.begin() + 1, steps.end());
}

void runSessionFrame(Session& session) {
    emu::runFrame();
    // The game's keyboard opens showing its default text, which the player then edits.
    const emu::OnScreenKeyboard& keyboard = emu::host().keyboard;
    if (keyboard.opened != session.keyboardsSeen && isKeyboardAwaitingText()) {
        session.keyboardsSeen = keyboard.opened;
        session.input.text = keyboard.defaultText;
    }
    if (keyboard.open) {
        session.messagesAtKeyboard = emu::host().objectives.size();
    }
    // In arrival order; one still blocked waits for the next frame, with those after it.
    while (!session.heldBack.empty() && !isAnyKeyStillDown(session.heldBack.front())) {
        const bool chordModifiers = session.heldBack.front().holdFrames > 1;
        session.note = applyInput(session.world, session.heldBack.front());
        session.heldBack.erase(session.heldBack.begin());
        // The chord's key waits a frame behind its modifiers.
        if (chordModifiers) {
            break;
        }
    }
}

bool isKeyboardOpening(const Session& session) {
    const std::vector<emu::ObjectiveMessage>& messages = emu::host().objectives;
    return !emu::host().keyboard.open && messages.size() > session.messagesAtKeyboard &&
           asksForText(messages.back().text);
}

namespace {
// The modifier the settings give, as a hand presses it: an either-side modifier as its left
// key.
int pressedModifier() {
    constexpr int eitherControl = 0x11;
    constexpr int eitherShift = 0x10;
    constexpr int eitherAlt = 0x12;
    constexpr int leftShift = 0xA0;
    constexpr int leftAlt = 0xA4;
    int modifier = pluginState().settings.keys.modifier;
    if (modifier == eitherControl) {
        modifier = virtualLeftControl;
    } else if (modifier == eitherShift) {
        modifier = leftShift;
    } else if (modifier == eitherAlt) {
        modifier = leftAlt;
    }
    return modifier;
}
} // namespace

std::vector<int> settingsChord(int KeySettings::*action) {
    return {pressedModifier(), pluginState().settings.keys.*action};
}

Command modifierHold(int frames) {
    Command command = keysCommand({pressedModifier()});
    command.holdFrames = frames;
    return command;
}

} // namespace sandbox
