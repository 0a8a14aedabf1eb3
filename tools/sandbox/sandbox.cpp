// The sandbox's world, commands, keys, frame step, transcript and script runner.
//
// Index: world / commands / keys / frames and transcript / script

#include "sandbox/sandbox.h"

#include "platform/ascii_text.h"
#include "runtime/entry.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

#include <stdlib.h>

namespace sandbox {

// ==== world ===================================================================================
namespace {
// Runs a scripted or interactive sandbox around an emulated host: startWorld resets the host,
// places a horse and a wagon and attaches the plugin module, and stopWorld detaches it. Terminal
// keys become Commands through commandForKey and handleKey, and script lines become Commands
// through parseScriptLine. applyInput then turns any Command into moves, mounts, boarding or key
// presses on the host. Each frame runs through emu::runFrame, and takeSnapshot and describeChanges
// compare it with the previous Snapshot, so the Transcript only gains lines for what changed. The
// Session's heldBack queue and the host's keyDown table spread chord presses across frames, so
// each key press is seen fresh.
std::string formatted(const char* format, double a) {
    // The 64-byte buffer cuts off longer output, and snprintf always ends it with a terminator.
    char text[64] = {};
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// Renders a position with two decimals per axis, e.g. {1, 2.5, -3} gives "(1.00, 2.50, -3.00)";
// transcript lines use it for the player, horse, wagon and markers.
std::string vecText(emu::Vec3 v) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// Uses exact float equality, so any movement, however small, counts as a change in
// describeChanges.
bool sameVec(emu::Vec3 a, emu::Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Looks a handle up on the host and throws std::logic_error when it is gone; runScript catches
// that and ends with status 2.
const emu::Entity& entity(emu::Handle handle) {
    const emu::Entity* found = emu::findEntity(handle);
    if (found == nullptr) {
        throw std::logic_error("the sandbox lost entity " + std::to_string(handle));
    }
    return *found;
}
} // namespace

// Resets the host and turns off call recording before building the world. The horse and wagon are
// added before the module's attach event, so they already exist when it runs. The player is the
// ped the host already provides.
World startWorld() {
    emu::resetHost();
    emu::host().recordCalls = false;
    World world;
    world.player = emu::host().playerPed;
    world.horse = emu::addMount(horseStart);
    world.wagon = emu::addVehicle(wagonStart);
    handleModuleEvent(emu::pluginModule(), processAttach);
    return world;
}

// Sends the detach event to the same module startWorld attached; runScript calls it even after a
// failure and ignores a logic_error from it.
void stopWorld() {
    handleModuleEvent(emu::pluginModule(), processDetach);
}

// Makes a new uniquely named folder in the system temp directory. Its Portals subfolder gets a
// recursive copy of examples, or is left empty when examples is not a directory.
std::filesystem::path makeFreshWorkFolder(const std::filesystem::path& examples) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "portals-sandbox-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX tail inside pattern's own buffer, so pattern holds the real
    // folder name afterwards; it returns null on failure.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder under " +
                                 std::filesystem::temp_directory_path().string());
    }
    const std::filesystem::path folder(pattern);
    if (std::filesystem::is_directory(examples)) {
        std::filesystem::copy(examples, folder / "Portals",
                              std::filesystem::copy_options::recursive);
    } else {
        std::filesystem::create_directory(folder / "Portals");
    }
    return folder;
}

// Picks what actually moves when the player walks: the mount's vehicle if the mount is in one,
// else the mount, else the player's vehicle, else the player.
emu::Handle carrierOf(const World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.ridingMount != 0) {
        const emu::Entity& mount = entity(player.ridingMount);
        return mount.inVehicle != 0 ? mount.inVehicle : mount.handle;
    }
    return player.inVehicle != 0 ? player.inVehicle : player.handle;
}

// Gives the state text shown in snapshots; riding is checked first, so a player with both a mount
// and a vehicle set is described as riding.
std::string playerStateText(const World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.ridingMount != 0) {
        return player.ridingMount == world.horse ? "riding the horse" : "riding a mount";
    }
    if (player.inVehicle != 0) {
        return player.inVehicle == world.wagon ? "in the wagon" : "in a vehicle";
    }
    return "on foot";
}

// ==== commands ================================================================================
namespace {
std::string tooFar(const char* what, float away, const char* verb) {
    return std::string("the ") + what + " is " + formatted("%.1f", static_cast<double>(away)) +
           " away: walk within " + formatted("%.0f", static_cast<double>(reachDistance)) + " to " +
           verb;
}

// Returns a note for the transcript or the session; an empty string means the mount went ahead.
// The distance is measured in a straight line from the player to the horse.
std::string mount(World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.ridingMount != 0) {
        return "already riding";
    }
    const float away = emu::straightDistance(player.position, emu::positionOf(world.horse));
    if (away > reachDistance) {
        return tooFar("horse", away, "mount");
    }
    emu::mountOn(world.player, world.horse);
    return "";
}

// An empty return means the player was taken off the mount.
std::string dismount(World& world) {
    if (entity(world.player).ridingMount == 0) {
        return "not riding";
    }
    emu::dismount(world.player);
    return "";
}

// The player's own vehicle link is what counts as already boarded; the reach check works as it
// does in mount.
std::string board(World& world) {
    const emu::Entity& player = entity(world.player);
    if (player.inVehicle != 0) {
        return "already in the wagon";
    }
    const float away = emu::straightDistance(player.position, emu::positionOf(world.wagon));
    if (away > reachDistance) {
        return tooFar("wagon", away, "board");
    }
    emu::boardVehicle(world.player, world.wagon);
    return "";
}

std::string leave(World& world) {
    if (entity(world.player).inVehicle == 0) {
        return "not in the wagon";
    }
    emu::leaveVehicle(world.player);
    return "";
}

// Cycles through the markers drawn in the current frame. With 3 markers and nextMarker 4, index is
// 4 % 3 = 1, nextMarker becomes 2 and the note reads "went to marker 2 of 3". The carrier lands
// standingHeight above the marker.
std::string goToMarker(World& world) {
    const std::vector<emu::DrawnMarker>& markers = emu::host().markers;
    if (markers.empty()) {
        return "no marker drawn in this frame";
    }
    // The modulo keeps the index inside the list even when the marker count has shrunk since the
    // last call.
    const std::size_t index = world.nextMarker % markers.size();
    world.nextMarker = index + 1;
    const emu::Vec3 at = markers[index].position;
    emu::placeEntity(carrierOf(world), emu::Vec3{at.x, at.y, at.z + standingHeight});
    return "went to marker " + std::to_string(index + 1) + " of " + std::to_string(markers.size());
}
} // namespace

// Carries out one Command on the host and returns a note, empty when there is nothing to report.
// Typing, keyboard answers, waits, quit and none do nothing here, since the script runner or
// session handles them.
std::string applyInput(World& world, const Command& command) {
    switch (command.kind) {
    case CommandKind::walkTo:
    case CommandKind::walkBy: {
        const emu::Handle carrier = carrierOf(world);
        // walkBy adds the vector to the carrier's current position. walkTo replaces x and y and
        // keeps the current height unless the command gave a third number.
        emu::Vec3 at = emu::positionOf(carrier);
        if (command.kind == CommandKind::walkBy) {
            at = emu::Vec3{at.x + command.vector.x, at.y + command.vector.y,
                           at.z + command.vector.z};
        } else {
            at = emu::Vec3{command.vector.x, command.vector.y,
                           command.withHeight ? command.vector.z : at.z};
        }
        emu::placeEntity(carrier, at);
        return "";
    }
    case CommandKind::tapKeys:
        // Every key of the command gets the same treatment: held for holdFrames frames when that
        // is above one, otherwise tapped once.
        for (int key : command.keys) {
            if (command.holdFrames > 1) {
                emu::holdKey(key, command.holdFrames);
            } else {
                emu::tapKey(key);
            }
        }
        return "";
    case CommandKind::promptControl: {
        const emu::PromptState& prompt = emu::host().prompt;
        // Enter only reaches the game while its prompt is both enabled and visible; otherwise the
        // note explains why nothing happened.
        if (!(prompt.enabled && prompt.visible)) {
            return "no prompt shows: Enter does nothing";
        }
        emu::pressPromptControl();
        return "";
    }
    case CommandKind::mount:
        return mount(world);
    case CommandKind::dismount:
        return dismount(world);
    case CommandKind::board:
        return board(world);
    case CommandKind::leave:
        return leave(world);
    case CommandKind::toggleMount:
        // The toggles pick the opposite of the current state, so a single key both mounts and
        // dismounts.
        return entity(world.player).ridingMount != 0 ? dismount(world) : mount(world);
    case CommandKind::toggleWagon:
        return entity(world.player).inVehicle != 0 ? leave(world) : board(world);
    case CommandKind::goToMarker:
        return goToMarker(world);
    case CommandKind::none:
    case CommandKind::type:
    case CommandKind::keepInput:
    case CommandKind::cancelInput:
    case CommandKind::wait:
    case CommandKind::quit:
        return "";
    }
    return "";
}

// ==== keys ====================================================================================
namespace {
// Builds a relative walk; commandForKey uses it for every movement key.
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

Command simpleCommand(CommandKind kind) {
    Command command;
    command.kind = kind;
    return command;
}
} // namespace

// Splits a multi-key tap into two steps: all but the last key held for 2 frames, then the last key
// alone. For {left CTRL, T} that gives {left CTRL} held 2 frames, then {T}. Any other command
// comes back unchanged as a single step.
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

// Maps a terminal key to a Command. Lowercase WASD and the arrows step by stepLength, uppercase
// WASD by longStepLength, and + or = and - move up and down. Other letters and control bytes stand
// for the portal chords, Enter and the toggles. Any other key gives a default Command.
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
        return keysCommand({virtualT});
    case 'y':
    case 'Y':
        return keysCommand({virtualY});
    // A terminal sends CTRL+T as one byte: it counts as left CTRL and T going down together.
    case byteControlT:
        return keysCommand({virtualLeftControl, virtualT});
    case byteControlY:
        return keysCommand({virtualLeftControl, virtualY});
    // A terminal shows no CTRL on Delete or the function keys: these keys stand for the
    // portal actions' chords whole.
    case 'e':
    case 'E':
    case keyDeleteKey:
        return keysCommand({virtualLeftControl, virtualDelete});
    case 'r':
    case 'R':
    case keyF2Key:
        return keysCommand({virtualLeftControl, virtualF2});
    case 'l':
    case 'L':
    case keyF5Key:
        return keysCommand({virtualLeftControl, virtualF5});
    case '\n':
    case '\r':
        return simpleCommand(CommandKind::promptControl);
    case 'm':
    case 'M':
        return simpleCommand(CommandKind::toggleMount);
    case 'b':
    case 'B':
        return simpleCommand(CommandKind::toggleWagon);
    case 'g':
    case 'G':
        return simpleCommand(CommandKind::goToMarker);
    case 'q':
    case 'Q':
    case 0x03: // CTRL+C, which raw mode delivers as a byte
        return simpleCommand(CommandKind::quit);
    default:
        return Command{};
    }
}

// Edits the line being typed for the game's on-screen keyboard. Enter confirms, Escape cancels,
// and Backspace or the DEL and BS bytes remove one byte. Other printable bytes are appended while
// the text is shorter than maxLength, so a maxLength of 0 accepts nothing.
LineEdit editInputLine(InputLine& line, int key, std::size_t maxLength) {
    if (key == '\n' || key == '\r') {
        return LineEdit::confirmed;
    }
    if (key == keyEscape) {
        return LineEdit::cancelled;
    }
    if (key == keyBackspace || key == 0x7F || key == 0x08) {
        // Backspace on an empty line leaves it as it is and keeps editing.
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

// True while the game's keyboard is open, unanswered and has nothing queued for it; once an answer
// is queued, keys go back to controlling the world.
bool isKeyboardAwaitingText() {
    const emu::OnScreenKeyboard& keyboard = emu::host().keyboard;
    return keyboard.open && !keyboard.answered && keyboard.queue.empty();
}

// Routes one terminal key: to the typed line while the keyboard waits for text, otherwise to a
// Command. Quit only sets session.quit.
void handleKey(Session& session, int key) {
    if (isKeyboardAwaitingText()) {
        // A negative maxLength from the host is clamped to 0, so the cast to size_t cannot wrap to
        // a huge limit.
        const auto limit = static_cast<std::size_t>(std::max(emu::host().keyboard.maxLength, 0));
        switch (editInputLine(session.input, key, limit)) {
        case LineEdit::confirmed:
            // The confirmed or cancelled answer is queued for the game, and the local line is
            // cleared for the next keyboard.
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
        return;
    }
    const std::vector<Command> steps = chordSteps(command);
    // If any key is still down from an earlier tap, or commands are already waiting, every step
    // joins the queue so commands keep their arrival order; runSessionFrame drains it.
    if (isAnyKeyStillDown(steps.front()) || !session.heldBack.empty()) {
        session.heldBack.insert(session.heldBack.end(), steps.begin(), steps.end());
        return;
    }
    // Otherwise the first step runs now, and any chord key waits in the queue behind it.
    session.note = applyInput(session.world, steps.front());
    session.heldBack.insert(session.heldBack.end(), steps.begin() + 1, steps.end());
}

// Only tapKeys commands can be blocked. Each key code is masked to its low byte before it indexes
// keyDown.
bool isAnyKeyStillDown(const Command& command) {
    if (command.kind != CommandKind::tapKeys) {
        return false;
    }
    return std::any_of(command.keys.begin(), command.keys.end(), [](int key) {
        return emu::host().keyDown[static_cast<std::size_t>(key) & 0xFFu];
    });
}

// Runs one interactive frame, then seeds the typed line from a newly opened keyboard and releases
// queued commands whose keys are up.
void runSessionFrame(Session& session) {
    emu::runFrame();
    // The game's keyboard opens showing its default text, which the player then edits.
    const emu::OnScreenKeyboard& keyboard = emu::host().keyboard;
    // Storing keyboard.opened in keyboardsSeen copies the default text only once per new value.
    // Copying it on every frame would overwrite what the player has typed since.
    if (keyboard.opened != session.keyboardsSeen && isKeyboardAwaitingText()) {
        session.keyboardsSeen = keyboard.opened;
        session.input.text = keyboard.defaultText;
    }
    // In arrival order; one still blocked waits for the next frame, with those after it.
    while (!session.heldBack.empty() && !isAnyKeyStillDown(session.heldBack.front())) {
        // holdFrames above one marks the modifiers step made by chordSteps.
        const bool chordModifiers = session.heldBack.front().holdFrames > 1;
        session.note = applyInput(session.world, session.heldBack.front());
        session.heldBack.erase(session.heldBack.begin());
        // The chord's key waits a frame behind its modifiers.
        if (chordModifiers) {
            break;
        }
    }
}

// ==== frames and transcript ===================================================================
Snapshot takeSnapshot(const World& world) {
    // Captures what the transcript reports for the current frame: positions, player state, drawn
    // markers and texts, prompt, keyboard and the number of objective messages. describeChanges
    // reads taken to tell a real previous frame from none.
    const emu::Host& host = emu::host();
    Snapshot snapshot;
    snapshot.taken = true;
    snapshot.frame = host.frame;
    snapshot.player = emu::positionOf(world.player);
    snapshot.playerState = playerStateText(world);
    snapshot.horse = emu::positionOf(world.horse);
    snapshot.wagon = emu::positionOf(world.wagon);
    for (const emu::DrawnMarker& marker : host.markers) {
        snapshot.markers.push_back(MarkerView{marker.position, marker.alpha});
    }
    for (const emu::DrawnText& text : host.texts) {
        snapshot.texts.push_back(TextView{text.text, text.x, text.y, text.centred});
    }
    snapshot.promptShows = host.prompt.enabled && host.prompt.visible;
    snapshot.promptLabel = host.prompt.label;
    snapshot.keyboardOpen = host.keyboard.open;
    // Only the count is kept; describeChanges reads the message texts from the host's list,
    // starting at the previous count.
    snapshot.messageCount = host.objectives.size();
    return snapshot;
}

namespace {
// Equal means the same length and, pair by pair in order, equal positions and alpha, so a
// reordering counts as a change.
bool sameMarkers(const std::vector<MarkerView>& a, const std::vector<MarkerView>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MarkerView& x, const MarkerView& y) {
                          return sameVec(x.position, y.position) && x.alpha == y.alpha;
                      });
}

// Same rule as sameMarkers: equal length and pairwise equal text, position and centring, in order.
bool sameTexts(const std::vector<TextView>& a, const std::vector<TextView>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TextView& x, const TextView& y) {
            return x.text == y.text && x.x == y.x && x.y == y.y && x.centred == y.centred;
        });
}

// Formats one text line, e.g. "Hi" at 0.5, 0.25 centred gives   text "Hi" at (0.500, 0.250)
// centred.
std::string textLine(const TextView& text) {
    char point[96] = {};
    std::snprintf(point, sizeof point, " at (%.3f, %.3f)%s", static_cast<double>(text.x),
                  static_cast<double>(text.y), text.centred ? " centred" : "");
    return "  text \"" + text.text + "\"" + point;
}
} // namespace

// Lists what changed from before to after, each line indented two spaces and headed by "frame N"
// only when anything changed. A before that was never taken makes every section print. Markers and
// texts are reprinted in full whenever any of them differs.
std::vector<std::string> describeChanges(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> lines;
    const bool all = !before.taken;
    // A change of state alone, such as mounting in place, also prints the player line.
    if (all || !sameVec(before.player, after.player) || before.playerState != after.playerState) {
        lines.push_back("  player " + vecText(after.player) + " " + after.playerState);
    }
    if (all || !sameVec(before.horse, after.horse)) {
        lines.push_back("  horse " + vecText(after.horse));
    }
    if (all || !sameVec(before.wagon, after.wagon)) {
        lines.push_back("  wagon " + vecText(after.wagon));
    }
    if (all || !sameMarkers(before.markers, after.markers)) {
        // An empty list is still reported, so markers vanishing show as "markers: none".
        if (after.markers.empty()) {
            lines.push_back("  markers: none");
        }
        for (const MarkerView& marker : after.markers) {
            lines.push_back("  marker " + vecText(marker.position) + " alpha " +
                            std::to_string(marker.alpha));
        }
    }
    if (all || !sameTexts(before.texts, after.texts)) {
        if (after.texts.empty()) {
            lines.push_back("  texts: none");
        }
        for (const TextView& text : after.texts) {
            lines.push_back(textLine(text));
        }
    }
    if (all || before.promptShows != after.promptShows) {
        lines.push_back(after.promptShows ? "  prompt: " + after.promptLabel : "  prompt: none");
    }
    if (all || before.keyboardOpen != after.keyboardOpen) {
        lines.push_back(after.keyboardOpen ? "  keyboard: open" : "  keyboard: closed");
    }
    const std::vector<emu::ObjectiveMessage>& messages = emu::host().objectives;
    // Messages from index before.messageCount up to after.messageCount are new; e.g. counts 2 then
    // 4 print messages 2 and 3. The bound on messages.size() keeps the loop inside the host's
    // current list.
    const std::size_t from = all ? 0 : before.messageCount;
    for (std::size_t i = from; i < after.messageCount && i < messages.size(); ++i) {
        lines.push_back("  message: " + messages[i].text);
    }
    if (!lines.empty()) {
        lines.insert(lines.begin(), "frame " + std::to_string(after.frame));
    }
    return lines;
}

// Advances the host one frame and appends only the changes since transcript.last, then makes this
// frame the new baseline.
void stepFrame(const World& world, Transcript& transcript) {
    emu::runFrame();
    Snapshot now = takeSnapshot(world);
    std::vector<std::string> lines = describeChanges(transcript.last, now);
    transcript.lines.insert(transcript.lines.end(), lines.begin(), lines.end());
    transcript.last = std::move(now);
}

// ==== script ==================================================================================
namespace {
// Splits on whitespace and drops empty runs, e.g. "  go  \t" gives {"go"}. The casts keep bytes
// above 127 valid for isspace.
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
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

// Lowercases each character, so verbs and key names match in any case.
std::string lowered(std::string text) {
    for (char& c : text) {
        c = lowerAscii(c);
    }
    return text;
}

// Accepts a word only when from_chars parses all of it into a finite float: "2.5" passes, while
// "2.5m", "+2" and "nan" fail.
bool readFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// "ctrl+t", "rctrl+y", "t": modifiers, then one letter.
bool readKeyName(const std::string& name, Command& command, std::string& error) {
    // Matching ignores case; the name as written is kept only for the error text.
    const std::string text = lowered(name);
    if (text == "enter") {
        command.kind = CommandKind::promptControl;
        return true;
    }
    // Every name except enter becomes a tapKeys command. Modifiers are pushed in the order written
    // and the final key last, which is the order chordSteps splits on.
    command.kind = CommandKind::tapKeys;
    std::size_t start = 0;
    for (;;) {
        // Each pass takes the text up to the next plus; with no plus left, substr runs to the end,
        // so part is the final key.
        const std::size_t plus = text.find('+', start);
        const std::string part = text.substr(start, plus - start);
        if (plus == std::string::npos) {
            const struct {
                const char* name;
                int key;
            } namedKeys[] = {{"delete", virtualDelete}, {"f2", virtualF2}, {"f5", virtualF5}};
            // The last part may be delete, f2 or f5 as well as a letter; "ctrl+" leaves an empty
            // part and fails.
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
            // Letters are stored as their uppercase ASCII code, e.g. "t" gives 'T'.
            command.keys.push_back(part[0] - 'a' + 'A');
            return true;
        }
        if (part == "ctrl" || part == "lctrl") {
            command.keys.push_back(virtualLeftControl);
        } else if (part == "rctrl") {
            command.keys.push_back(virtualRightControl);
        } else {
            error = "unknown modifier \"" + part + "\" (ctrl or rctrl)";
            return false;
        }
        // Moves past the plus, e.g. "rctrl+ctrl+y" collects right CTRL, left CTRL, then Y.
        start = plus + 1;
    }
}

// Reads the two or three numbers after a walk or move verb in words[0]. A missing third number
// leaves z at 0 and withHeight false, which walkTo takes as keeping the current height.
bool readVector(const std::vector<std::string>& words, Command& command, std::string& error) {
    if (words.size() != 3 && words.size() != 4) {
        error = words[0] + " takes two or three numbers";
        return false;
    }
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

// Turns one script line into a Command; on failure error is set and a default Command comes back.
// Blank lines and lines whose first word starts with # give a default Command with no error.
Command parseScriptLine(std::string_view line, std::string& error) {
    error.clear();
    // A trailing CR from a CRLF file is dropped before splitting.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string> words = wordsOf(line);
    Command command;
    if (words.empty() || words[0][0] == '#') {
        return command;
    }
    const std::string verb = lowered(words[0]);
    if (verb == "type") {
        // The rest of the line after one space, as typed, so titles keep their spaces.
        const std::size_t at = line.find(words[0]) + words[0].size();
        command.kind = CommandKind::type;
        command.text = std::string(line.substr(std::min(at + 1, line.size())));
        return command;
    }
    const struct {
        const char* word;
        CommandKind kind;
    } plainVerbs[] = {
        {"cancel", CommandKind::cancelInput}, {"mount", CommandKind::mount},
        {"dismount", CommandKind::dismount},  {"board", CommandKind::board},
        {"leave", CommandKind::leave},        {"go", CommandKind::goToMarker},
        {"quit", CommandKind::quit},          {"keep", CommandKind::keepInput},
    };
    // Each plain verb must stand alone on its line.
    for (const auto& plain : plainVerbs) {
        if (verb == plain.word) {
            if (words.size() != 1) {
                error = verb + " takes nothing after it";
                return Command{};
            }
            command.kind = plain.kind;
            return command;
        }
    }
    const struct {
        const char* word;
        int key;
    } actionVerbs[] = {{"delete", virtualDelete}, {"rename", virtualF2}, {"reload", virtualF5}};
    for (const auto& action : actionVerbs) {
        if (verb == action.word) {
            if (words.size() != 1) {
                error = verb + " takes nothing after it";
                return Command{};
            }
            command.kind = CommandKind::tapKeys;
            command.keys = {virtualLeftControl, action.key};
            return command;
        }
    }
    // walk goes to a point and move goes by an offset.
    if (verb == "walk" || verb == "move") {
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
    if (verb == "wait") {
        // The count must be the whole second word as a non-negative int, so "wait 3x", "wait -1"
        // and a missing count all fail, while "wait 0" is allowed.
        int frames = 0;
        const std::string& count = words.size() == 2 ? words[1] : std::string();
        auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
        if (words.size() != 2 || ec != std::errc() || ptr != count.data() + count.size() ||
            frames < 0) {
            error = "wait takes a number of frames";
            return Command{};
        }
        command.kind = CommandKind::wait;
        command.frames = frames;
        return command;
    }
    error = "unknown command \"" + words[0] + "\"; commands: " + std::string(scriptCommands);
    return Command{};
}

// Shows control bytes as \xNN in uppercase hex, e.g. a tab becomes "\x09", so each transcript
// entry stays on one output line. Bytes from 0x80 up pass through unchanged.
std::string escapeControlBytes(std::string_view text) {
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[8] = {};
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

namespace {
// Writes and clears the pending lines, escaping each one, then flushes the stream.
void flush(Transcript& transcript, std::ostream& out) {
    for (const std::string& line : transcript.lines) {
        out << escapeControlBytes(line) << '\n';
    }
    transcript.lines.clear();
    out.flush();
}

// Runs frames until the keyboard waits for text; false when it never does.
bool awaitKeyboard(const World& world, Transcript& transcript) {
    // Stops early once the keyboard waits; after keyboardWaitLimit frames without one the result
    // is false.
    for (int i = 0; i < keyboardWaitLimit && !isKeyboardAwaitingText(); ++i) {
        stepFrame(world, transcript);
    }
    return isKeyboardAwaitingText();
}

// Runs one command's input and frames; false with `error` set when it cannot.
bool runCommand(World& world, Transcript& transcript, const Command& command, std::string& error) {
    // A wait steps its count of frames. Keyboard answers first wait for the keyboard, queue the
    // answer, then step one frame so the game can read it. All other kinds run as chord steps.
    switch (command.kind) {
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
        for (const Command& step : chordSteps(command)) {
            // A key tapped just before comes up for a frame first, so this is a new press.
            while (isAnyKeyStillDown(step)) {
                stepFrame(world, transcript);
            }
            // Refusal notes go into the transcript and do not fail the script.
            const std::string note = applyInput(world, step);
            if (!note.empty()) {
                transcript.lines.push_back("  note: " + note);
            }
            // Each step gets its own frame, so a chord's key lands a frame after its modifiers.
            stepFrame(world, transcript);
        }
        return true;
    }
    }
}
} // namespace

// Runs a whole script and returns 0 on success. It returns 1 for a line that fails to parse or
// run, and 2 when the transcript cannot be written or an entity is lost.
int runScript(std::istream& script, std::ostream& out, std::ostream& errors) {
    int status = 0;
    try {
        World world = startWorld();
        Transcript transcript;
        // The first frame is described in full before any command runs.
        stepFrame(world, transcript);
        flush(transcript, out);
        std::string line;
        int number = 0;
        // The loop ends at end of input, after the first failing line, after quit, or once the
        // output stream fails.
        while (status == 0 && out && std::getline(script, line)) {
            ++number;
            std::string error;
            const Command command = parseScriptLine(line, error);
            if (!error.empty()) {
                errors << "script line " << number << ": " << escapeControlBytes(error) << '\n';
                status = 1;
                break;
            }
            if (command.kind == CommandKind::none) {
                continue;
            }
            if (command.kind == CommandKind::quit) {
                break;
            }
            // parseScriptLine dropped the CR only from its own view, so the echo strips it from
            // line too.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            out << "> " << escapeControlBytes(line) << '\n';
            if (!runCommand(world, transcript, command, error)) {
                errors << "script line " << number << ": " << escapeControlBytes(error) << '\n';
                status = 1;
            }
            // Output from a failing command is still flushed before the loop stops.
            flush(transcript, out);
        }
        out << "end at frame " << emu::host().frame << '\n';
        out.flush();
        // A failed stream at the end sets status 2, even when a script error already set 1.
        if (!out) {
            errors << "portals-sandbox: cannot write the transcript: " << std::strerror(errno)
                   << '\n';
            status = 2;
        }
    } catch (const std::logic_error& fault) {
        errors << fault.what() << '\n';
        status = 2;
    }
    // Detach runs even after a failure, and a logic_error from it does not change the status.
    try {
        stopWorld();
    } catch (const std::logic_error&) {
    }
    return status;
}

} // namespace sandbox
