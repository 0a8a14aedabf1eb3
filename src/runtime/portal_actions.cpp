// Delete, rename and reload from the game.

#include "runtime/portal_actions.h"

#include "creation/wizard.h"
#include "game/game_time.h"
#include "game/position.h"
#include "game/screen.h"
#include "game/text_input.h"
#include "input/keys.h"
#include "portals/file_format.h"
#include "portals/loader.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "runtime/runtime.h"

namespace {
constexpr const char* messageNotAtEnd = "Stand at a portal end to delete or rename it";
constexpr const char* messageConfirmDelete = "Press CTRL + Delete again to delete ";
constexpr const char* messageDeleted = "Portal deleted. Its file is kept in Portals\\deleted";
constexpr const char* messageNotDeleted = "Could not delete portal file: ";
constexpr const char* messageRenamed = "Portal renamed: ";
constexpr const char* messageRenameCancelled = "Rename cancelled";
constexpr const char* messageTitleUnchanged = "Title unchanged";
constexpr const char* messageNotRenamed = "Could not rename portal: ";
constexpr const char* messageLoaded = "Portals loaded: ";

// The portal end the player stands at: the first record in list order with an end within
// the near radius, its first end before its second, as the teleport prompt takes them.
struct EndAtPlayer {
    bool found = false;
    std::size_t position = 0;
    bool secondEnd = false;
};

bool isPlayerAt(const PortalEndpoint& end) {
    return isPlayerWithin(end.position, portalNearRadius);
}

EndAtPlayer findEndAtPlayer() {
    const std::size_t count = portalCount(portalList);
    for (std::size_t i = 0; i < count; ++i) {
        const PortalRecord& record = portalAt(portalList, i);
        // A record with a non-finite end offers no prompt, and so no action either.
        if (!isFinitePosition(record.first.position) || !isFinitePosition(record.second.position)) {
            continue;
        }
        if (isPlayerAt(record.first)) {
            return EndAtPlayer{true, i, false};
        }
        if (isPlayerAt(record.second)) {
            return EndAtPlayer{true, i, true};
        }
    }
    return EndAtPlayer{};
}

std::string titleText(const char* title) {
    return title != nullptr ? std::string(title) : std::string();
}

// Game time wraps around: the difference of two readings is right across the wrap, their order
// is not. A reading before the first press (a timer set back) is never within the time.
bool isWithinConfirmTime(std::int32_t askedAt, std::int32_t now) {
    const std::uint32_t elapsed =
        static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(askedAt);
    return elapsed <= deleteConfirmMilliseconds;
}

void showWithPath(const char* message, const std::string& fileName) {
    showObjective((message + portalPathText(fileName)).c_str());
}

// A chord key is tested while left CTRL is held, as T is. A key still latched from its
// last press is also tested without CTRL until it is seen up: else a chord whose CTRL went
// up first (or together with it) would leave the key latched, and the next chord pressed
// in one go would be lost. A frame with no latch set and CTRL up queries nothing more.
bool testChordKey(int virtualKey, bool controlHeld) {
    const bool latched = keyStateTable.keys[static_cast<std::size_t>(virtualKey)].down != 0;
    if (!controlHeld && !latched) {
        return false;
    }
    return isKeyJustPressed(virtualKey) && controlHeld;
}

void deleteAtPlayer() {
    const EndAtPlayer end = findEndAtPlayer();
    if (!end.found) {
        dropPendingDelete();
        showObjective(messageNotAtEnd);
        return;
    }
    const std::string& fileName = portalFileNameAt(portalList, end.position);
    const std::int32_t now = getGameTimer();
    const bool confirms = pendingDelete.active && pendingDelete.position == end.position &&
                          pendingDelete.secondEnd == end.secondEnd &&
                          pendingDelete.fileName == fileName &&
                          isWithinConfirmTime(pendingDelete.askedAt, now);
    if (!confirms) {
        const PortalRecord& record = portalAt(portalList, end.position);
        pendingDelete = PendingDelete{true, end.position, end.secondEnd, fileName, now};
        const std::string message = messageConfirmDelete + titleText(record.first.title) + " - " +
                                    titleText(record.second.title);
        showObjective(message.c_str());
        return;
    }
    // A copy: the reload below drops the list's names.
    const std::string name = fileName;
    dropPendingDelete();
    if (movePortalFileToDeleted(name)) {
        showObjective(messageDeleted);
        loadPortals();
    } else {
        showWithPath(messageNotDeleted, name);
        reloadPortalsSilently();
    }
}

void renameAtPlayer() {
    dropPendingDelete();
    const EndAtPlayer end = findEndAtPlayer();
    if (!end.found) {
        showObjective(messageNotAtEnd);
        return;
    }
    const PortalRecord& record = portalAt(portalList, end.position);
    const std::string fileName = portalFileNameAt(portalList, end.position);
    const std::string current = titleText(end.secondEnd ? record.second.title : record.first.title);
    // Copied at once: the keyboard's text belongs to the game.
    const std::string typed = readTextInput(current.c_str());
    if (typed.empty()) {
        showObjective(messageRenameCancelled);
        return;
    }
    // The keyboard opens on the title cut to its limit: confirming that as it stands must not
    // cut a longer title in the file.
    if (typed == current.substr(0, static_cast<std::size_t>(textInputMaxLength))) {
        showObjective(messageTitleUnchanged);
        return;
    }
    const std::string title = safePortalTitle(typed);
    if (writePortalTitle(fileName, end.secondEnd, title)) {
        showObjective((messageRenamed + title).c_str());
        loadPortals();
    } else {
        showWithPath(messageNotRenamed, fileName);
        reloadPortalsSilently();
    }
}

void reloadAll() {
    dropPendingDelete();
    // The player's way to force a fresh read, for files whose stamps did not move.
    if (!loadPortalsFrom(portalList, "Portals", {}, LoadMode::everyFileAfresh)) {
        showObjective(portalsMissingMessage);
        return;
    }
    showObjective((messageLoaded + std::to_string(portalCount(portalList))).c_str());
}
} // namespace

PendingDelete pendingDelete;

void runPortalActions(bool controlHeld) {
    const bool deletePressed = testChordKey(keyDelete, controlHeld);
    const bool renamePressed = testChordKey(keyF2, controlHeld);
    const bool reloadPressed = testChordKey(keyF5, controlHeld);
    if (!controlHeld) {
        return;
    }
    if (deletePressed) {
        deleteAtPlayer();
    } else if (renamePressed) {
        renameAtPlayer();
    } else if (reloadPressed) {
        reloadAll();
    }
}

void dropPendingDelete() {
    pendingDelete = PendingDelete{};
}

void notePortalNear(std::size_t position, bool near) {
    if (pendingDelete.active && pendingDelete.position == position && !near) {
        dropPendingDelete();
    }
}
