// The sandbox's script runner: parsing script lines, and running a script with its
// transcript.
//
// Index: parsing / running

#include "sandbox/script.h"

#include "common/control_bytes.h"
#include "platform/ascii_text.h"
#include "sandbox/session.h"
#include "sandbox/transcript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace sandbox {

// ==== parsing =================================================================================
namespace {
// Splits on runs of whitespace, so no word is ever empty and a blank or all-space line gives no
// words at all; parseScriptLine relies on this when it reads words[0][0].
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast to unsigned char keeps bytes from 128 up valid arguments for std::isspace.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i > start) {
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Works on its own copy, so the caller's word keeps its case for error messages.
std::string lowered(std::string text) {
    for (char& c : text) {
        c = lowerAscii(c);
    }
    return text;
}

// The whole word must be a finite number: "1.5x" stops early and fails the end check, a value too
// large for a float fails with a range error, and "nan" or "inf" parse but fail std::isfinite.
bool readFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// "wait N", "hold N": the one word after the verb, a whole number of at least `least`.
bool readFrameCount(const std::vector<std::string>& words, int least, int& frames) {
    // With any other word count this binds an empty string, which from_chars refuses; the size
    // check below is what actually rejects the line. "wait 3x" fails the end check, and "hold 0"
    // fails the `least` check.
    const std::string& count = words.size() == 2 ? words[1] : std::string();
    auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
    return words.size() == 2 && ec == std::errc() && ptr == count.data() + count.size() &&
           frames >= least;
}

// "ctrl+t", "rctrl+y", "t": modifiers, then one letter.
bool readKeyName(const std::string& name, Command& command, std::string& error) {
    // "e", "enter" and "q" are matched only as the whole name, so "ctrl+e" goes through the loop
    // below and becomes CTRL with the E key, not the prompt's control.
    const std::string text = lowered(name);
    // The prompt's control is the game's INPUT_ENTER, on the E key: "key e" presses it, and
    // "key enter" names the control itself.
    if (text == "e" || text == "enter") {
        command.kind = CommandKind::promptControl;
        return true;
    }
    // Where portals meet, "key q" presses the game's page control, which chooses the next
    // destination.
    if (text == "q") {
        command.kind = CommandKind::nextControl;
        return true;
    }
    command.kind = CommandKind::tapKeys;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        // When no '+' is left, plus - start is huge and substr takes the rest of the text.
        // Example: "rctrl+y" gives "rctrl", then start = 6 and part "y".
        const std::string part = text.substr(start, plus - start);
        if (plus == std::string::npos) {
            const struct {
                const char* name;
                int key;
            } namedKeys[] = {{"delete", keyDelete}, {"f2", keyF2}, {"f3", keyF3}, {"f5", keyF5}};
            for (const auto& named : namedKeys) {
                if (part == named.name) {
                    command.keys.push_back(named.key);
                    return true;
                }
            }
            if (part.size() != 1 || part[0] < 'a' || part[0] > 'z') {
                error = "unknown key \"" + name + "\" (a letter, enter, ctrl+LETTER)";
                return false;
            }
            // A letter's key code is its upper-case character, so "t" becomes 'T'; "rctrl+y" ends
            // as {virtualRightControl, 'Y'}.
            command.keys.push_back(part[0] - 'a' + 'A');
            return true;
        }
        // Each part before a '+' must be a modifier, and "ctrl" means the left one. "shift+t"
        // fails here with the modifier named in the error.
        if (part == "ctrl" || part == "lctrl") {
            command.keys.push_back(virtualLeftControl);
        } else if (part == "rctrl") {
            command.keys.push_back(virtualRightControl);
        } else {
            error = "unknown modifier \"" + part + "\" (ctrl or rctrl)";
            return false;
        }
        start = plus + 1;
    }
}

// "pad rb up": the pad's buttons by the names the sandbox gives them.
bool readPadButtons(const std::vector<std::string>& words, Command& command, std::string& error) {
    if (words.size() < 2) {
        error = std::string("pad takes one or more buttons (") + padButtonNamesText + ")";
        return false;
    }
    command.kind = CommandKind::tapPad;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string word = lowered(words[i]);
        bool known = false;
        // Tries each button index against its sandbox name. A repeated name is kept twice, so "pad
        // a a" lists a twice.
        for (std::size_t at = 0; at < emu::padButtonCount && !known; ++at) {
            const auto button = static_cast<emu::PadButton>(at);
            if (word == padButtonName(button)) {
                command.padButtons.push_back(button);
                known = true;
            }
        }
        if (!known) {
            error = "unknown button \"" + words[i] + "\" (" + padButtonNamesText + ")";
            return false;
        }
    }
    return true;
}

bool readVector(const std::vector<std::string>& words, Command& command, std::string& error) {
    // words[0] is the verb as written, so the message keeps the user's case.
    if (words.size() != 3 && words.size() != 4) {
        error = words[0] + " takes two or three numbers";
        return false;
    }
    // Zero-initialised, so a missing height leaves Z at 0; withHeight then tells the runner
    // whether Z was given at all.
    float values[3] = {};
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (!readFloat(words[i], values[i - 1])) {
            error = "\"" + words[i] + "\" is not a number";
            return false;
        }
    }
    command.vector = emu::Vec3{values[0], values[1], values[2]};
    command.withHeight = words.size() == 4;
    return true;
}
} // namespace

Command parseScriptLine(std::string_view line, std::string& error) {
    error.clear();
    // Drops the carriage return of a CRLF script line so the last word parses.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string> words = wordsOf(line);
    Command command;
    // A '#' only starts a comment as the first character of the first word; a line of kind none is
    // skipped by the runner without an echo.
    if (words.empty() || words[0][0] == '#') {
        return command;
    }
    const std::string verb = lowered(words[0]);
    // "reload" alone is the plug-in's reload chord; "reload game" is the game's own reload.
    if (verb == "reload" && words.size() == 2 && lowered(words[1]) == "game") {
        command.kind = CommandKind::reloadGame;
        return command;
    }
    if (verb == "type") {
        // The rest of the line after one space, as typed, so titles keep their spaces.
        const std::size_t at = line.find(words[0]) + words[0].size();
        command.kind = CommandKind::type;
        command.text = std::string(line.substr(std::min(at + 1, line.size())));
        return command;
    }
    // Verbs that stand alone; the portal actions' verbs press left CTRL with their key.
    const struct {
        const char* word;
        CommandKind kind;
        // A pointer to the KeySettings field holding the action's key; null for verbs that press
        // no chord.
        int KeySettings::*action = nullptr;
    } loneVerbs[] = {
        {"cancel", CommandKind::cancelInput},
        {"mount", CommandKind::mount},
        {"dismount", CommandKind::dismount},
        {"board", CommandKind::board},
        {"leave", CommandKind::leave},
        {"go", CommandKind::goToMarker},
        {"next", CommandKind::nextControl},
        {"quit", CommandKind::quit},
        {"keep", CommandKind::keepInput},
        {"blips", CommandKind::listBlips},
        {"delete", CommandKind::tapKeys, &KeySettings::remove},
        {"rename", CommandKind::tapKeys, &KeySettings::rename},
        {"reload", CommandKind::tapKeys, &KeySettings::reload},
        {"move-end", CommandKind::tapKeys, &KeySettings::move},
        {"undo", CommandKind::tapKeys, &KeySettings::undo},
        {"list", CommandKind::tapKeys, &KeySettings::list},
    };
    for (const auto& lone : loneVerbs) {
        if (verb == lone.word) {
            // Every lone verb refuses any word after it, including "reload X" for anything other
            // than "game".
            if (words.size() != 1) {
                error = verb + " takes nothing after it";
                return Command{};
            }
            command.kind = lone.kind;
            if (lone.action != nullptr) {
                // settingsChord gives {the pressed modifier, the action's key}, read from the
                // plug-in's current settings when the line is parsed.
                command.keys = settingsChord(lone.action);
            }
            return command;
        }
    }
    if (verb == "walk" || verb == "move") {
        // "walk" sets an absolute position and "move" an offset; both read their numbers the same
        // way in readVector.
        command.kind = verb == "walk" ? CommandKind::walkTo : CommandKind::walkBy;
        return readVector(words, command, error) ? command : Command{};
    }
    if (verb == "key") {
        if (words.size() != 2) {
            error = "key takes one key, e.g. key ctrl+t";
            return Command{};
        }
        return readKeyName(words[1], command, error) ? command : Command{};
    }
    if (verb == "menu") {
        // The keys the game puts on its menus' controls, as the open portal list reads them.
        static const std::pair<const char*, int> menuWords[] = {
            {"up", 0x26},     {"down", 0x28},   {"left", 0x25},  {"right", 0x27}, {"accept", 0x0D},
            {"cancel", 0x08}, {"option", 0x20}, {"extra", 0x46}, {"escape", 0x1B}};
        for (const auto& [word, key] : menuWords) {
            // The menu word is compared as written, not lowered, so "menu Up" is refused even
            // though the verb itself may be upper case.
            if (words.size() == 2 && words[1] == word) {
                command.kind = CommandKind::tapKeys;
                command.keys = {key};
                return command;
            }
        }
        error = "menu takes one of up, down, left, right, accept, cancel, option, extra, escape";
        return Command{};
    }
    if (verb == "pad") {
        return readPadButtons(words, command, error) ? command : Command{};
    }
    if (verb == "hold" || verb == "wait") {
        // A hold of no frames would be no hold at all.
        const int least = verb == "hold" ? 1 : 0;
        int frames = 0;
        if (!readFrameCount(words, least, frames)) {
            error = verb + " takes a number of frames";
            return Command{};
        }
        if (verb == "hold") {
            // A hold is the pressed modifier alone with holdFrames set, built by modifierHold.
            return modifierHold(frames);
        }
        command.kind = CommandKind::wait;
        command.frames = frames;
        return command;
    }
    if (verb == "face" || verb == "cash" || verb == "wanted") {
        // Degrees, dollars (cents allowed), a wanted level.
        double value = 0.0;
        const std::string& text = words.size() == 2 ? words[1] : std::string();
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (words.size() != 2 || ec != std::errc() || ptr != text.data() + text.size() ||
            !std::isfinite(value) || (verb != "face" && value < 0.0)) {
            error = verb + (verb == "face"   ? " takes degrees, e.g. face 90"
                            : verb == "cash" ? " takes dollars, e.g. cash 12.50"
                                             : " takes a level, e.g. wanted 2");
            return Command{};
        }
        command.kind = verb == "face" ? CommandKind::face : CommandKind::setStanding;
        // setStanding is shared by six verbs, so the verb travels in `text` for whoever applies it
        // to tell cash, wanted, law, combat and mission apart.
        command.text = verb;
        // Cash is stored in whole cents: "cash 12.5" gives 1250.
        command.amount = verb == "cash" ? std::round(value * 100.0) : value;
        return command;
    }
    if (verb == "law" || verb == "combat" || verb == "mission") {
        const std::string value = words.size() == 2 ? lowered(words[1]) : std::string();
        if (value != "on" && value != "off") {
            error = verb + " takes on or off";
            return Command{};
        }
        command.kind = CommandKind::setStanding;
        command.text = verb;
        command.amount = value == "on" ? 1.0 : 0.0;
        return command;
    }
    // Builds the unknown-command hint from the first word of each help row, skipping repeats.
    std::string verbs;
    for (const ScriptLine& row : scriptLines()) {
        const std::string_view first = row.line;
        const std::string known(first.substr(0, first.find(' ')));
        // "reload" and "reload game" are one verb in the list.
        if ((", " + verbs + ",").find(", " + known + ",") == std::string::npos) {
            verbs += (verbs.empty() ? "" : ", ") + known;
        }
    }
    error = "unknown command \"" + words[0] + "\"; commands: " + verbs +
            " (portals-sandbox --help says what each does)";
    return Command{};
}

const std::vector<ScriptLine>& scriptLines() {
    // Built once on first use; its order is the order of --help and of the verbs in the
    // unknown-command message.
    static const std::vector<ScriptLine> lines = {
        {"walk X Y [Z]", "puts the player (or the horse or wagon carrying it) at X Y, and Z"},
        {"move DX DY [DZ]", "moves the player (or what carries it) by DX DY, and DZ"},
        {"key K",
         "presses K for a frame: a letter (t marks a spot), e the prompt's key (enter names its "
         "control), q the next destination where portals meet, delete, f2, f3, f5; ctrl+K with "
         "CTRL (the left one), rctrl+K with the right one"},
        {"pad BUTTON...",
         "presses the pad's buttons together for a frame: rb, up, down, left, right, x, b, y, a "
         "(pad rb up starts the wizard or marks a spot, pad up whistles, pad rb a opens the "
         "list)"},
        {"type TEXT", "waits for the game's keyboard and types TEXT into it"},
        {"keep", "waits for the game's keyboard and confirms the text it opened with"},
        {"cancel", "waits for the game's keyboard and cancels it"},
        {"delete", "the modifier with the delete key the settings give (twice deletes)"},
        {"rename", "the modifier with the rename key the settings give"},
        {"reload", "the modifier with the reload key the settings give"},
        {"move-end", "the modifier with the move key the settings give"},
        {"undo", "the modifier with the undo key the settings give"},
        {"list", "the modifier with the list key the settings give (opens or closes the list)"},
        {"menu M",
         "presses a key of the game's menus for a frame, as the open list reads them: up, down, "
         "left, right, accept, cancel, option, extra, escape"},
        {"hold N", "holds the modifier alone for N frames while the next lines go on"},
        {"mount", "puts the player on the horse, when within reach"},
        {"dismount", "takes the player off the horse"},
        {"board", "puts the player in the wagon, when within reach"},
        {"leave", "takes the player out of the wagon"},
        {"go", "takes the player to the next marker drawn (the sandbox's g)"},
        {"next", "the game's page control, as key q"},
        {"wait N", "runs N frames"},
        {"blips", "lists the blips on the game's map without running a frame"},
        {"face DEGREES", "turns the player to face DEGREES (0 north, 90 west)"},
        {"cash DOLLARS", "sets the player's cash, e.g. cash 12.50"},
        {"wanted N", "sets the player's wanted level (0 is not wanted)"},
        {"law on|off", "whether the law sees the player commit a crime"},
        {"combat on|off", "whether the player is in a fight"},
        {"mission on|off", "whether a mission is under way"},
        {"reload game",
         "reloads the game as a loaded save does: the plug-in's script starts again in the same "
         "module"},
        {"quit", "ends the script"},
    };
    return lines;
}

std::string scriptHelp() {
    std::string help = "script lines (--script), one a line; # starts a comment:\n";
    for (const ScriptLine& known : scriptLines()) {
        std::string line = "  " + std::string(known.line);
        // Pads each entry to 19 columns, or adds one space when it is longer. "  walk X Y [Z]" (14
        // characters) gets five spaces before its text.
        line.resize(std::max<std::size_t>(line.size() + 1, 19), ' ');
        help += line + known.does + "\n";
    }
    return help;
}

// ==== running =================================================================================
namespace {
// Prints each pending line once with its control bytes escaped, then clears them so the next flush
// starts empty.
void flush(Transcript& transcript, std::ostream& out) {
    for (const std::string& line : transcript.lines) {
        out << common::escapeControlBytes(line) << '\n';
    }
    transcript.lines.clear();
    out.flush();
}

// Runs frames until the keyboard waits for text; false when it never does.
bool awaitKeyboard(const World& world, Transcript& transcript) {
    // Runs at most keyboardWaitLimit frames and stops as soon as the keyboard waits. The result is
    // read after the loop, so a keyboard that opens on the last frame still counts.
    for (int i = 0; i < keyboardWaitLimit && !isKeyboardAwaitingText(); ++i) {
        stepFrame(world, transcript);
    }
    return isKeyboardAwaitingText();
}

// Runs one command's input and frames; false with `error` set when it cannot.
bool runCommand(World& world, Transcript& transcript, const Command& command, std::string& error) {
    switch (command.kind) {
    // Lists the blips without running a frame, so the emulated frame count stays where it was.
    case CommandKind::listBlips: {
        const std::vector<std::string> lines = blipLines();
        transcript.lines.insert(transcript.lines.end(), lines.begin(), lines.end());
        return true;
    }
    case CommandKind::wait:
        for (int i = 0; i < command.frames; ++i) {
            stepFrame(world, transcript);
        }
        return true;
    case CommandKind::type:
    case CommandKind::keepInput:
    case CommandKind::cancelInput:
        if (!awaitKeyboard(world, transcript)) {
            error = "no on-screen keyboard opened within " + std::to_string(keyboardWaitLimit) +
                    " frames";
            return false;
        }
        // The answer is queued before the frame runs, and that one frame lets the keyboard take
        // it.
        if (command.kind == CommandKind::type) {
            emu::queueTypedText(command.text);
        } else if (command.kind == CommandKind::keepInput) {
            emu::queueKeptDefault();
        } else {
            emu::queueCancelledInput();
        }
        stepFrame(world, transcript);
        return true;
    default: {
        // chordSteps turns a tap of two or more keys into the modifiers held for two frames, then
        // the last key alone; any other command is one step.
        for (const Command& step : chordSteps(command)) {
            // A key tapped just before comes up for a frame first, so this is a new press.
            while (isAnyKeyStillDown(step)) {
                stepFrame(world, transcript);
            }
            // applyInput returns a note for the transcript, or an empty string when there is
            // nothing to say.
            const std::string note = applyInput(world, step);
            if (!note.empty()) {
                transcript.lines.push_back("  note: " + note);
            }
            stepFrame(world, transcript);
        }
        return true;
    }
    }
}
} // namespace

int runScript(std::istream& script, std::ostream& out, std::ostream& errors, int loadFrames) {
    int status = 0;
    try {
        World world = startWorld(loadFrames);
        Transcript transcript;
        // One frame before any command, so the transcript opens with the loaded world.
        stepFrame(world, transcript);
        flush(transcript, out);
        std::string line;
        int number = 0;
        // The loop also ends when writing the transcript fails, or once a command has set status
        // 1; that command still gets its arrival wait and flush.
        while (status == 0 && out && std::getline(script, line)) {
            ++number;
            std::string error;
            const Command command = parseScriptLine(line, error);
            if (!error.empty()) {
                errors << "script line " << number << ": " << common::escapeControlBytes(error)
                       << '\n';
                status = 1;
                // A bad line stops the script before it is echoed or run, and no later line runs.
                break;
            }
            if (command.kind == CommandKind::none) {
                continue;
            }
            // "quit" ends the script without an echo; the end line is still written below.
            if (command.kind == CommandKind::quit) {
                break;
            }
            // parseScriptLine dropped the '\r' only from its own view, so the echoed line needs
            // the same trim.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            out << "> " << common::escapeControlBytes(line) << '\n';
            if (!runCommand(world, transcript, command, error)) {
                errors << "script line " << number << ": " << common::escapeControlBytes(error)
                       << '\n';
                status = 1;
            }
            // A teleport behind the fade takes frames: the next command comes after it.
            for (int i = 0; i < arrivalWaitLimit && !emu::isScreenClear(); ++i) {
                stepFrame(world, transcript);
            }
            flush(transcript, out);
        }
        out << "end at frame " << emu::host().frame << '\n';
        out.flush();
        // A failed transcript stream outranks a bad line: status becomes 2 even if it was 1.
        if (!out) {
            errors << "portals-sandbox: cannot write the transcript: " << std::strerror(errno)
                   << '\n';
            status = 2;
        }
    } catch (const std::logic_error& fault) {
        errors << fault.what() << '\n';
        status = 2;
    }
    // stopWorld runs on every path, after a fault too; its own logic_error is dropped so the
    // status set above is the one returned.
    try {
        stopWorld();
    } catch (const std::logic_error&) {
    }
    return status;
}

} // namespace sandbox
