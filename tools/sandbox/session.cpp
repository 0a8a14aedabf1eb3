// The sandbox's input and session: keys into commands, chords, the typed line, and one
// person's session over frames.
//
// Index: keys / typed line / session

#include "sandbox/session.h"

#include "input/key_names.h"
#include "platform/ascii_text.h"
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

// The plug-in's actions with a key, and the control the pad mode presses for it, in the order
// the legend names them.
struct ActionKey {
    const char* name;
    int KeySettings::*field;
    std::uint32_t PadSettings::*control;
};
constexpr std::array<ActionKey, 8> actionKeys = {{
    {"create", &KeySettings::create, &PadSettings::create},
    {"cancel", &KeySettings::cancel, &PadSettings::cancel},
    {"delete x2", &KeySettings::remove, &PadSettings::remove},
    {"rename", &KeySettings::rename, &PadSettings::rename},
    {"move", &KeySettings::move, &PadSettings::move},
    {"undo", &KeySettings::undo, &PadSettings::undo},
    {"reload", &KeySettings::reload, &PadSettings::reload},
    {"list", &KeySettings::list, &PadSettings::list},
}};

// While the portal list is open: the keys the game puts on its menus' controls, and the pad's
// buttons for them in the pad mode.
struct MenuKey {
    int terminalKey;
    int virtualKey;
    emu::PadButton button;
};
constexpr std::array<MenuKey, 10> menuKeys = {{
    {keyArrowUp, 0x26, emu::PadButton::up},
    {keyArrowDown, 0x28, emu::PadButton::down},
    {keyArrowLeft, 0x25, emu::PadButton::left},
    {keyArrowRight, 0x27, emu::PadButton::right},
    {'\r', 0x0D, emu::PadButton::a},
    {'\n', 0x0D, emu::PadButton::a},
    {keyBackspace, 0x08, emu::PadButton::b},
    {0x7F, 0x08, emu::PadButton::b},
    {' ', 0x20, emu::PadButton::x},
    {'f', 0x46, emu::PadButton::y},
}};

// In the order of emu::PadButton.
constexpr std::array<const char*, emu::padButtonCount> padButtonNames = {
    "rb", "up", "down", "left", "right", "x", "b", "y", "a"};

Command padCommand(std::vector<emu::PadButton> buttons) {
    Command command;
    command.kind = CommandKind::tapPad;
    command.padButtons = std::move(buttons);
    return command;
}

// The pad mode's keys; false for a key it leaves as it is.
bool readPadKey(int key, Command& command);

// A key as the terminal typed it: the key, and whether the modifier goes with it.
struct TypedKey {
    int virtualKey = 0; // 0: no key of the game's
    bool withModifier = false;
};

// CTRL with H, I, J and M arrives as backspace, Tab and the line ends, CTRL+C stops the
// sandbox: those bytes are no chord.
bool isChordByte(int key) {
    return key >= 1 && key <= 26 && key != 3 && key != 8 && key != 9 && key != 10 && key != 13;
}

TypedKey typedKeyOf(int key) {
    if (key >= 'a' && key <= 'z') {
        return TypedKey{keyLetterA + (key - 'a'), false};
    }
    if (key >= 'A' && key <= 'Z') {
        return TypedKey{keyLetterA + (key - 'A'), false};
    }
    if (key >= '0' && key <= '9') {
        return TypedKey{keyDigit0 + (key - '0'), false};
    }
    if (isChordByte(key)) {
        return TypedKey{keyLetterA + key - 1, true};
    }
    if (key > terminalKeyBase && key < terminalKeyBase + 0x100) {
        return TypedKey{key - terminalKeyBase, true};
    }
    return TypedKey{};
}

// The action on the key the settings give it; null for none.
const ActionKey* actionOn(int virtualKey) {
    const KeySettings& keys = pluginState().settings.keys;
    for (const ActionKey& action : actionKeys) {
        if (keys.*action.field == virtualKey) {
            return &action;
        }
    }
    return nullptr;
}

bool isLetterKey(int virtualKey) {
    return virtualKey >= keyLetterA && virtualKey < keyLetterA + 26;
}

bool isDigitKey(int virtualKey) {
    return virtualKey >= keyDigit0 && virtualKey <= keyDigit0 + 9;
}

// An action's key as the terminal types it with the modifier: "^T", "F2", "Del".
std::string typedChordText(int virtualKey) {
    if (isLetterKey(virtualKey)) {
        return "^" + keyName(virtualKey);
    }
    if (virtualKey == keyDelete) {
        return "Del";
    }
    return keyName(virtualKey);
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

// The list left on its default key gives way to another action there (settings/settings.h).
bool givesWay(const ActionKey& action, const KeySettings& keys) {
    return action.field == &KeySettings::list &&
           std::any_of(actionKeys.begin(), actionKeys.end(), [&](const ActionKey& other) {
               return other.field != action.field && keys.*other.field == keys.*action.field;
           });
}

std::string actionKeysText(const KeySettings& keys) {
    std::string text;
    for (const ActionKey& action : actionKeys) {
        if (givesWay(action, keys)) {
            continue;
        }
        const int key = keys.*action.field;
        text += (text.empty() ? "" : " ") + typedChordText(key) + " " + action.name;
        if (action.field == &KeySettings::create && (isLetterKey(key) || isDigitKey(key))) {
            std::string alone = keyName(key);
            alone[0] = lowerAscii(alone[0]);
            text += " (" + alone + ": spot)";
        }
    }
    return text;
}

const char* padButtonName(emu::PadButton button) {
    return padButtonNames[static_cast<std::size_t>(button)];
}

std::string padKeysText(const KeySettings& keys) {
    std::string text = "pad RB+";
    const PadSettings& pad = pluginState().settings.pad;
    for (const ActionKey& action : actionKeys) {
        // The row is full: the list's chord (RB + A, on its key too) goes untold here.
        if (action.field == &KeySettings::list) {
            continue;
        }
        emu::PadButton button = emu::PadButton::rb;
        const bool onPad = emu::padButtonOf(pad.*action.control, button);
        text +=
            " " + typedChordText(keys.*action.field) + " " + (onPad ? padButtonName(button) : "-");
    }
    return text + "; i up alone (whistle)";
}

Command padChord(std::uint32_t PadSettings::*action) {
    const PadSettings& pad = pluginState().settings.pad;
    emu::PadButton modifier = emu::PadButton::rb;
    emu::PadButton button = emu::PadButton::rb;
    if (!emu::padButtonOf(pad.modifier, modifier) || !emu::padButtonOf(pad.*action, button)) {
        return Command{};
    }
    return padCommand({modifier, button});
}

Command padModifierHold(int frames) {
    emu::PadButton modifier = emu::PadButton::rb;
    if (!emu::padButtonOf(pluginState().settings.pad.modifier, modifier)) {
        return Command{};
    }
    Command command = padCommand({modifier});
    command.holdFrames = frames;
    return command;
}

namespace {
bool readPadKey(int key, Command& command) {
    const TypedKey typed = typedKeyOf(key);
    // On the pad marking a spot is a chord too: an action's key counts with the modifier or
    // without it.
    if (const ActionKey* action = typed.virtualKey != 0 ? actionOn(typed.virtualKey) : nullptr) {
        command = padChord(action->control);
        return true;
    }
    if (key == keyTab) {
        command = padModifierHold(cardHoldFrames);
        return true;
    }
    if (key == 'i' || key == 'I') {
        command = padCommand({emu::PadButton::up});
        return true;
    }
    return false;
}
} // namespace

Command commandForKey(int key, bool pad) {
    // The open list takes the menu keys, Escape among them, as the game does.
    if (pluginState().list.open) {
        for (const MenuKey& menu : menuKeys) {
            if (menu.terminalKey == key || (menu.terminalKey == 'f' && key == 'F')) {
                return pad ? padCommand({menu.button}) : keysCommand({menu.virtualKey});
            }
        }
        if (key == keyEscape) {
            return pad ? padCommand({emu::PadButton::b}) : keysCommand({0x1B});
        }
    }
    Command chord;
    if (pad && readPadKey(key, chord)) {
        return chord;
    }
    const TypedKey typed = typedKeyOf(key);
    if (const ActionKey* action = typed.virtualKey != 0 ? actionOn(typed.virtualKey) : nullptr) {
        return typed.withModifier ? keysCommand(settingsChord(action->field))
                                  : keysCommand({typed.virtualKey});
    }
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
    // The modifier alone, held: the keys card shows after a second.
    case keyTab:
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
    case keyGameReload:
        return simpleCommand(CommandKind::reloadGame);
    case keyEscape:
    case 0x03: // CTRL+C, which raw mode delivers as a byte
        return simpleCommand(CommandKind::quit);
    default:
        return Command{};
    }
}

bool isAnyKeyStillDown(const Command& command) {
    if (command.kind == CommandKind::tapPad) {
        return std::any_of(command.padButtons.begin(), command.padButtons.end(),
                           [](emu::PadButton button) {
                               return emu::host().pad.down[static_cast<std::size_t>(button)];
                           });
    }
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
namespace {
// Lets go of what Tab held, if it is still down.
void endCardHold(Session& session) {
    for (int key : session.cardHold.keys) {
        emu::endKeyHold(key);
    }
    for (emu::PadButton button : session.cardHold.padButtons) {
        emu::endPadButtonHold(button);
    }
    session.cardHold = Command{};
}
} // namespace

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
    const Command command = commandForKey(key, session.pad);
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
    endCardHold(session);
    if (key == keyTab) {
        session.cardHold = command;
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
