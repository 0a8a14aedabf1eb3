// Delete, rename and reload from the game, on the keyboard or the pad.

#include "runtime/portal_actions.h"

#include "creation/wizard.h"
#include "game/game_time.h"
#include "game/screen.h"
#include "game/text_input.h"
#include "input/keys.h"
#include "log/log.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals/end_at_player.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "portals/value_findings.h"
#include "runtime/plugin_state.h"
#include "runtime/refresh.h"
#include "settings/settings.h"

namespace {
constexpr const char* messageNotAtEnd = "Stand at a portal end to delete or rename it";
// "Press CTRL + Delete again to delete ", with the keys the settings give.
constexpr const char* messageConfirmDeleteBefore = "Press ";
constexpr const char* messageConfirmDeleteAfter = " again to delete ";
constexpr const char* messageDeleted = "Portal deleted. Its file is kept in Portals\\deleted";
constexpr const char* messageNotDeleted = "Could not delete portal file: ";
constexpr const char* messageRenamed = "Portal renamed: ";
constexpr const char* messageRenameCancelled = "Rename cancelled";
constexpr const char* messageTitleUnchanged = "Title unchanged";
constexpr const char* messageNotRenamed = "Could not rename portal: ";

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

// A chord key is tested while the modifier is held, as the create key is. A key still
// latched from its last press is also tested without the modifier until it is seen up: else
// a chord whose modifier went up first (or together with it) would leave the key latched,
// and the next chord pressed in one go would be lost. A frame with no latch set and the
// modifier up queries nothing more.
bool testChordKey(KeyStateTable& keys, int virtualKey, bool modifierHeld) {
    if (!modifierHeld && !isKeyLatched(keys, virtualKey)) {
        return false;
    }
    return isKeyJustPressed(keys, virtualKey) && modifierHeld;
}

// The action's chord in this frame: the pad's in a pad frame, else its key's.
bool isChordPressed(PluginState& state, const PadFrame& pad, bool modifierHeld, Action action) {
    if (pad.active) {
        return isPadChordPressed(pad, action);
    }
    return testChordKey(state.keys, state.settings.keys.*actionRow(action).key, modifierHeld);
}

// `pad`: the player uses the pad, and the confirmation names its buttons.
EditOutcome deleteAtPlayer(PluginState& state, bool pad) {
    const EndAtPlayer end = findEndAtPlayer(state.portals);
    if (!end.found) {
        dropPendingDelete(state);
        showObjective(messageNotAtEnd);
        return EditOutcome::nothingWritten;
    }
    const std::string& fileName = portalFileNameAt(state.portals, end.position);
    const std::int32_t now = getGameTimer();
    const PendingDelete& pending = state.pendingDelete;
    const bool confirms = pending.active && pending.position == end.position &&
                          pending.secondEnd == end.secondEnd && pending.fileName == fileName &&
                          isWithinConfirmTime(pending.askedAt, now);
    if (!confirms) {
        const PortalRecord& record = portalAt(state.portals, end.position);
        state.pendingDelete = PendingDelete{true, end.position, end.secondEnd, fileName, now};
        const std::string message = messageConfirmDeleteBefore +
                                    actionChordText(state.settings, Action::remove, pad) +
                                    messageConfirmDeleteAfter + titleText(record.first.title) +
                                    " - " + titleText(record.second.title);
        showObjective(message.c_str());
        return EditOutcome::nothingWritten;
    }
    // A copy: the reload after the move drops the list's names.
    const std::string name = fileName;
    dropPendingDelete(state);
    if (!movePortalFileToDeleted(name)) {
        logLine(state.log,
                failureText("Could not delete", portalPathText(name), lastSystemError()));
        showWithPath(messageNotDeleted, name);
        return EditOutcome::failed;
    }
    logLine(state.log, "Deleted " + portalPathText(name) + " (moved into " +
                           portalPathText(deletedFolderName) + ")");
    showObjective(messageDeleted);
    return EditOutcome::written;
}

EditOutcome renameAtPlayer(PluginState& state) {
    dropPendingDelete(state);
    const EndAtPlayer end = findEndAtPlayer(state.portals);
    if (!end.found) {
        showObjective(messageNotAtEnd);
        return EditOutcome::nothingWritten;
    }
    const PortalRecord& record = portalAt(state.portals, end.position);
    const std::string fileName = portalFileNameAt(state.portals, end.position);
    const std::string current = titleText(end.secondEnd ? record.second.title : record.first.title);
    // Copied at once: the keyboard's text belongs to the game.
    const std::string typed = readTextInput(current.c_str());
    if (typed.empty()) {
        showObjective(messageRenameCancelled);
        return EditOutcome::nothingWritten;
    }
    // The keyboard opens on the title cut to its limit: confirming that as it stands must not
    // cut a longer title in the file.
    const char* endName = end.secondEnd ? "second" : "first";
    if (typed == current.substr(0, static_cast<std::size_t>(textInputMaxLength))) {
        logLine(state.log, "Rename of the " + std::string(endName) + " end of " +
                               portalPathText(fileName) + ": title unchanged, nothing written");
        showObjective(messageTitleUnchanged);
        return EditOutcome::nothingWritten;
    }
    const std::string title = safePortalTitle(typed);
    if (!writePortalTitle(fileName, end.secondEnd, title)) {
        logLine(state.log, failureText("Could not rename the " + std::string(endName) + " end of",
                                       portalPathText(fileName), lastSystemError()));
        showWithPath(messageNotRenamed, fileName);
        return EditOutcome::failed;
    }
    logLine(state.log, "Renamed the " + std::string(endName) + " end of " +
                           portalPathText(fileName) + " to " + quotedText(title));
    showObjective((messageRenamed + title).c_str());
    return EditOutcome::written;
}
} // namespace

void runPortalActions(PluginState& state, const PadFrame& pad, bool modifierHeld) {
    const bool deletePressed = isChordPressed(state, pad, modifierHeld, Action::remove);
    const bool renamePressed = isChordPressed(state, pad, modifierHeld, Action::rename);
    const bool reloadPressed = isChordPressed(state, pad, modifierHeld, Action::reload);
    if (!modifierHeld) {
        return;
    }
    if (deletePressed) {
        endEdit(state, deleteAtPlayer(state, pad.active));
    } else if (renamePressed) {
        endEdit(state, renameAtPlayer(state));
    } else if (reloadPressed) {
        dropPendingDelete(state);
        refreshPortals(state, RefreshCause::reloadKey);
    }
}

void dropPendingDelete(PluginState& state) {
    state.pendingDelete = PendingDelete{};
}

void notePortalNear(PluginState& state, std::size_t position, bool near) {
    if (state.pendingDelete.active && state.pendingDelete.position == position && !near) {
        dropPendingDelete(state);
    }
}
