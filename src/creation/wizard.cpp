// Creation wizard: two capture loops, three text inputs, one portal file, one reload.

#include "creation/wizard.h"

#include "game/position.h"
#include "game/screen.h"
#include "game/text_input.h"
#include "host/hook.h"
#include "input/keys.h"
#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "portals/file_format.h"
#include "portals/loader.h"
#include "portals/markers.h"
#include "portals/portal_files.h"

#include <array>

namespace {
constexpr float instructionX = 0.5f;
constexpr float instructionY = 0.9f;
constexpr WaitMilliseconds messagePause = 2500;
// Spots are stored this much below where the character stands.
constexpr float heightDrop = 1.0f;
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

enum class Capture { recorded, cancelled };

// One frame per pass until T records the spot or left CTRL+Y cancels. With the
// instruction, every portal's markers stay in sight (as for a player at none of them), and
// the first spot's marker, faint, while the second is awaited: the player sees where the
// new portal stands among the others. Labels, the prompt and teleports wait for the tick.
Capture awaitSpot(const char* instruction, const WorldPosition* firstSpot) {
    for (;;) {
        if (isKeyJustPressed(keyT)) {
            return Capture::recorded;
        }
        drawScreenText(instruction, instructionX, instructionY, true);
        drawMarkersAway(portalList);
        if (firstSpot != nullptr) {
            drawMarkerIfFinite(*firstSpot, markerAlphaNear);
        }
        if (isKeyHeld(keyLeftControl) && isKeyJustPressed(keyY)) {
            showObjective(messageCancelled);
            return Capture::cancelled;
        }
        scriptWait(0);
    }
}

void showAndPause(const char* message) {
    showObjective(message);
    scriptWait(messagePause);
}

WorldPosition spotOf(EntityHandle character) {
    WorldPosition spot = getEntityPosition(character);
    spot.z -= heightDrop;
    return spot;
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

// The typed file name, made safe, once the player has settled on it: a name whose file
// exists is asked again, and only the same name again (as Windows compares names) replaces
// that file. Empty when the player cancelled or typed nothing; the message is posted then.
std::string settleFileName() {
    std::string name = safePortalFileName(readTextInput());
    while (!name.empty() && pathExists(pathOfFile(name).c_str())) {
        showAndPause(
            (messageExistsBefore + name + std::string(fileSuffix) + messageExistsAfter).c_str());
        const std::string again = safePortalFileName(readTextInput());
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

// True when saved; either way the outcome is posted.
bool savePortals(const std::string& fileName, const WorldPosition& first,
                 const WorldPosition& second, const std::string& firstTitle,
                 const std::string& secondTitle) {
    const std::string pathText = portalPathText(fileName + std::string(fileSuffix));
    makePortalsFolderIfMissing();
    // A file replaced keeps its name whatever letter case the player typed, as on Windows.
    const std::string path = pathOfFile(fileName);
    const bool saved = writePortalFile(path.c_str(), first, second, titleValue(firstTitle).c_str(),
                                       titleValue(secondTitle).c_str());
    if (saved) {
        showObjective((messageSaved + pathText).c_str());
    } else {
        // The save is all or nothing: a refused save leaves no half-written file behind.
        showObjective((messageNotSaved + pathText).c_str());
    }
    return saved;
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

void createPortals() {
    if (awaitSpot(firstSpotInstruction, nullptr) == Capture::cancelled) {
        return;
    }
    // The spot is where the player stood when T was pressed, not where the player has
    // ridden to by the time the title is typed.
    const EntityHandle character = getPlayerCharacter();
    const WorldPosition first = spotOf(character);
    showAndPause(messageFirstTitle);
    const std::string firstTitle = readTextInput();
    if (firstTitle.empty()) {
        showObjective(messageInvalid);
        return;
    }
    showAndPause(messageFirstSaved);

    if (awaitSpot(secondSpotInstruction, &first) == Capture::cancelled) {
        return;
    }
    // The same character as the first spot's: no second lookup.
    const WorldPosition second = spotOf(character);
    showAndPause(messageSecondTitle);
    const std::string secondTitle = readTextInput();
    if (secondTitle.empty()) {
        showObjective(messageInvalid);
        return;
    }
    showAndPause(messageSecondSaved);
    showAndPause(messageFileName);

    const std::string fileName = settleFileName();
    if (fileName.empty()) {
        return;
    }
    if (savePortals(fileName, first, second, firstTitle, secondTitle)) {
        loadPortals();
    } else {
        reloadPortalsSilently();
    }
}
