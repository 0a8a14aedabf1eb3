// Creation wizard: two capture loops, three text inputs, one portal file, one reload.

#include "creation/wizard.h"

#include "actions/action_input.h"
#include "game/position.h"
#include "game/screen.h"
#include "game/text_input.h"
#include "host/hook.h"
#include "input/keys.h"
#include "log/log.h"
#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals/end_at_player.h"
#include "portals/file_format.h"
#include "portals/markers.h"
#include "portals/portal_files.h"
#include "portals/value_findings.h"

#include <array>
#include <cmath>
#include <optional>

namespace {
constexpr float instructionX = 0.5f;
constexpr float instructionY = 0.9f;
constexpr WaitMilliseconds messagePause = 2500;
constexpr std::string_view fileSuffix = ".ini";

constexpr const char* messageCancelled = "Portal creation cancelled";
constexpr const char* messageInvalid = "Invalid input. Portal creation cancelled";
constexpr const char* messageFirstTitle = "Set a title for the starting portal";
constexpr const char* messageFirstSaved = "Saved coords for the first portal";
constexpr const char* messageSecondTitle = "Set a title for the destination portal";
constexpr const char* messageSecondSaved = "Saved coords for the second portal";
constexpr const char* messageFileName = "Set a file name for your portals";
constexpr const char* messageSaved = "Portals saved to: ";
constexpr const char* messageNotSaved = "Could not save portals to: ";
constexpr const char* messageExistsBefore = "A portal file named ";
constexpr const char* messageExistsAfter =
    " already exists. Type the same name again to replace it, or a new name";

// Device names Windows reserves in every folder, with or without an extension: also the
// ports numbered 0 and with the superscript digits of Windows-1252 (B9, B2, B3), and the
// console's two ends.
constexpr std::array<std::string_view, 32> reservedNames = {
    "CON",     "PRN",  "AUX",  "NUL",     "COM0",    "COM1",    "COM2",    "COM3",
    "COM4",    "COM5", "COM6", "COM7",    "COM8",    "COM9",    "COM\xB9", "COM\xB2",
    "COM\xB3", "LPT0", "LPT1", "LPT2",    "LPT3",    "LPT4",    "LPT5",    "LPT6",
    "LPT7",    "LPT8", "LPT9", "LPT\xB9", "LPT\xB2", "LPT\xB3", "CONIN$",  "CONOUT$"};

// What one run of the wizard reads and writes besides the game.
struct WizardRun {
    const Settings& settings;
    KeyStateTable& latches;
    const PortalList& portals;
    Log& log;
};

// With the instruction, every portal's markers stay in sight (as for a player at none of
// them), and the first spot's marker, faint, while the second is awaited: the player sees
// where the new portal stands among the others.
SpotCapture awaitWizardSpot(const WizardRun& run, bool secondSpot, const WorldPosition* firstSpot,
                            const PadFrame& frame) {
    const SpotInstruction instruction{spotInstruction(run.settings, false, secondSpot),
                                      spotInstruction(run.settings, true, secondSpot)};
    const SpotCapture capture = awaitSpot(run.settings, frame, run.latches, instruction, [&] {
        drawMarkersAway(run.portals);
        if (firstSpot != nullptr) {
            drawMarkerIfFinite(*firstSpot, markerAlphaNear);
        }
    });
    if (capture == SpotCapture::cancelled) {
        showObjective(messageCancelled);
    }
    return capture;
}

void showAndPause(const char* message) {
    showObjective(message);
    scriptWait(messagePause);
}

// "CON", "con.backup" and "Nul " all name a device on Windows, whatever follows the dot.
bool isReservedDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    for (std::string_view reserved : reservedNames) {
        if (equalsIgnoreCase(base, reserved)) {
            return true;
        }
    }
    return false;
}

// The file a name stands for, found as Windows finds it: "CAMP" is camp.ini's name as well.
std::string pathOfFile(const std::string& fileName) {
    return pathAsStored(platformPath(portalPathText(fileName + std::string(fileSuffix))));
}

// The typed file name made safe; a change is logged, so that a player finds the file.
std::string readFileName(Log& log) {
    const std::string typed = readTextInput();
    std::string name = safePortalFileName(typed);
    if (name != typed) {
        logLine(log, "Typed file name " + quotedText(typed) + " changed to " + quotedText(name) +
                         " to be safe");
    }
    return name;
}

// The typed file name, made safe, once the player has settled on it: a name whose file
// exists is asked again, and only the same name again (as Windows compares names) replaces
// that file. Empty when the player cancelled or typed nothing; the message is posted then.
std::string settleFileName(Log& log) {
    std::string name = readFileName(log);
    while (!name.empty() && pathExists(pathOfFile(name).c_str())) {
        showAndPause(
            (messageExistsBefore + name + std::string(fileSuffix) + messageExistsAfter).c_str());
        const std::string again = readFileName(log);
        if (again.empty()) {
            name.clear();
        } else if (equalsIgnoreCase(again, name)) {
            // Replace: the name as first typed, whatever letter case came the second time.
            // Names compare as Windows compares them: ASCII letters without regard to case.
            break;
        } else {
            name = again;
        }
    }
    if (name.empty()) {
        showObjective(messageInvalid);
    }
    return name;
}

// The portals folder itself, never its parents, when the player has removed it (or never
// made it). If it cannot be made the write fails and says so.
void makePortalsFolderIfMissing() {
    std::string folder = platformPath(portalsFolderText);
    folder.pop_back(); // the trailing separator
    if (!pathExists(folder.c_str())) {
        makeFolder(folder.c_str());
    }
}

// A typed title as the file holds it: read back exactly as typed, blanks at its ends and
// quotes around it included, as a renamed title is.
std::string titleValue(const std::string& typed) {
    return iniValueOfTitle(safePortalTitle(typed));
}

// A spot's title: on an end of a portal there already, the keyboard opens on that end's
// title (the spot is stored spotHeightDrop below where the character stood, as the end is).
std::string readSpotTitle(const PortalList& portals, const WorldPosition& spot) {
    const WorldPosition standing{spot.x, spot.y, spot.z + spotHeightDrop};
    const char* title = titleOfEndNear(portals, standing);
    if (title == nullptr) {
        return readTextInput();
    }
    return readTextInput(title);
}

// A spot the wizard marked: where the character stood and faced, and the title typed for it.
struct MarkedSpot {
    WorldPosition position;
    std::optional<float> heading;
    std::string title;
};

// Either way the outcome is posted.
EditOutcome savePortals(Log& log, const std::string& fileName, const MarkedSpot& first,
                        const MarkedSpot& second) {
    const std::string shown = shownPortalPath(fileName + std::string(fileSuffix));
    makePortalsFolderIfMissing();
    // A file replaced keeps its name whatever letter case the player typed, as on Windows.
    const std::string path = pathOfFile(fileName);
    const bool saved = writePortalFile(
        path.c_str(), first.position, second.position, titleValue(first.title).c_str(),
        titleValue(second.title).c_str(), first.heading, second.heading);
    if (!saved) {
        logLine(log, failureText("Could not save", shown, lastSystemError()));
        // The save is all or nothing: a refused save leaves no half-written file behind.
        showObjective((messageNotSaved + shown).c_str());
        return EditOutcome::failed;
    }
    logLine(log, "Saved " + shown);
    showObjective((messageSaved + shown).c_str());
    return EditOutcome::written;
}
} // namespace

std::string safePortalFileName(std::string_view typed) {
    std::string name(typed);
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 1 && byte <= 31) ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    if (isReservedDeviceName(name)) {
        name.insert(0, 1, '_');
    }
    const std::size_t room = maxPathTextLength - portalsFolderText.size() - fileSuffix.size();
    if (name.size() > room) {
        name.resize(room);
    }
    return name;
}

std::string safePortalTitle(std::string_view typed) {
    std::string title(typed);
    for (char& c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 1 && byte <= 31) {
            c = ' ';
        }
    }
    return title;
}

SpotCapture awaitSpot(const Settings& settings, const PadFrame& frame, KeyStateTable& latches,
                      const SpotInstruction& instruction,
                      const std::function<void()>& drawMarkers) {
    const KeySettings& keys = settings.keys;
    PadFrame pad = frame;
    for (;;) {
        if (pad.active ? isPadChordPressed(pad, Action::create)
                       : isKeyJustPressed(latches, keys.create)) {
            return SpotCapture::recorded;
        }
        const std::string& text = pad.active ? instruction.pad : instruction.keys;
        drawScreenText(text.c_str(), instructionX, instructionY, true);
        drawMarkers();
        const bool cancelled =
            pad.active ? isPadChordPressed(pad, Action::cancel)
                       : isKeyHeld(keys.modifier) && isKeyJustPressed(latches, keys.cancel);
        if (cancelled) {
            return SpotCapture::cancelled;
        }
        scriptWait(0);
        pad = readPadFrame(settings);
    }
}

WorldPosition spotOf(EntityHandle character) {
    WorldPosition spot = getEntityPosition(character);
    spot.z -= spotHeightDrop;
    return spot;
}

std::optional<float> headingOf(EntityHandle character) {
    const float heading = getEntityHeading(character);
    if (!std::isfinite(heading)) {
        return std::nullopt;
    }
    return headingWithinCircle(heading);
}

std::string spotInstruction(const Settings& settings, bool pad, bool secondSpot) {
    return "Creating portal: press " + spotMarkText(settings, pad) +
           " to add your current location as the " + (secondSpot ? "second" : "first") +
           " portal. Press " + actionChordText(settings, Action::cancel, pad) + " to cancel";
}

EditOutcome createPortals(const Settings& settings, const PadFrame& startFrame,
                          KeyStateTable& latches, const PortalList& portals, Log& log) {
    const WizardRun run{settings, latches, portals, log};
    if (awaitWizardSpot(run, false, nullptr, withoutPresses(startFrame)) ==
        SpotCapture::cancelled) {
        return EditOutcome::nothingWritten;
    }
    // The spot is where the player stood when T was pressed, and faced, not where the player
    // has ridden to by the time the title is typed.
    const EntityHandle character = getPlayerCharacter();
    MarkedSpot first{spotOf(character), headingOf(character), {}};
    showAndPause(messageFirstTitle);
    first.title = readSpotTitle(portals, first.position);
    if (first.title.empty()) {
        showObjective(messageInvalid);
        return EditOutcome::nothingWritten;
    }
    showAndPause(messageFirstSaved);

    if (awaitWizardSpot(run, true, &first.position, readPadFrame(settings)) ==
        SpotCapture::cancelled) {
        return EditOutcome::nothingWritten;
    }
    // The same character as the first spot's: no second lookup.
    MarkedSpot second{spotOf(character), headingOf(character), {}};
    showAndPause(messageSecondTitle);
    second.title = readSpotTitle(portals, second.position);
    if (second.title.empty()) {
        showObjective(messageInvalid);
        return EditOutcome::nothingWritten;
    }
    showAndPause(messageSecondSaved);
    showAndPause(messageFileName);

    const std::string fileName = settleFileName(log);
    if (fileName.empty()) {
        return EditOutcome::nothingWritten;
    }
    return savePortals(log, fileName, first, second);
}
