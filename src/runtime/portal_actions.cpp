// The portal actions from the game: the table, and create, delete, rename, move, reload and
// undo.
//
// Index: messages / helpers / the actions / the table / public

#include "runtime/portal_actions.h"

#include "actions/action_input.h"
#include "creation/wizard.h"
#include "game/controls.h"
#include "game/display_title.h"
#include "game/game_time.h"
#include "game/position.h"
#include "game/prompt.h"
#include "game/screen.h"
#include "game/sound.h"
#include "game/text_input.h"
#include "input/keys.h"
#include "list/list_view.h"
#include "log/log.h"
#include "platform/log_services.h"
#include "platform/paths.h"
#include "portals/end_at_player.h"
#include "portals/file_format.h"
#include "portals/markers.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "portals/value_findings.h"
#include "runtime/destinations.h"
#include "runtime/plugin_state.h"
#include "runtime/refresh.h"
#include "settings/settings.h"

#include <array>
#include <optional>

// ==== messages ==============================================================================
namespace {
constexpr const char* messageNotAtEnd = "Stand at a portal end to delete, rename or move it";
// "Press CTRL + Delete again to delete ", with the keys the settings give.
constexpr const char* messageConfirmDeleteBefore = "Press ";
constexpr const char* messageConfirmDeleteAfter = " again to delete ";
// "Portal deleted. Its file is kept in Portals\deleted"
constexpr const char* messageDeleted = "Portal deleted. Its file is kept in ";
constexpr const char* messageNotDeleted = "Could not delete portal file: ";
// "Could not delete camp.ini: Portals\deleted is not a folder"
constexpr const char* messageNotDeletedBefore = "Could not delete ";
constexpr const char* messageNotAFolder = " is not a folder";
constexpr const char* messageRenamed = "Portal renamed: ";
constexpr const char* messageRenameCancelled = "Rename cancelled";
constexpr const char* messageTitleUnchanged = "Title unchanged";
constexpr const char* messageNotRenamed = "Could not rename portal: ";
constexpr const char* messageMoved = "Portal end moved";
constexpr const char* messageMoveCancelled = "Move cancelled";
constexpr const char* messageNotMoved = "Could not move portal end: ";
constexpr const char* messageRestored = "Portal restored: ";
constexpr const char* messageNothingToRestore = "Nothing to restore";
// "Could not restore camp.ini: a portal file of that name exists", and the others.
constexpr const char* messageNotRestored = "Could not restore ";
constexpr const char* messageNameTaken = ": a portal file of that name exists";
constexpr const char* messageGoneFromDeleted = ": it is no longer in ";
} // namespace

// ==== helpers ===============================================================================
namespace {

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
    showObjective((message + shownPortalPath(fileName)).c_str());
}

// "Portals\deleted" (with "/" off Windows), as the messages name the deleted folder.
std::string deletedFolderShown() {
    return shownPath(std::string(portalsListingText) + deletedFolderName);
}

// ": Portals\deleted is not a folder", after "Could not delete camp.ini" or "Could not
// restore camp.ini".
std::string deletedNotAFolderText() {
    return ": " + deletedFolderShown() + messageNotAFolder;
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

} // namespace

// ==== the actions ===========================================================================
namespace {
EditOutcome createAtPlayer(PluginState& state) {
    dropPendingDelete(state);
    // The prompt the last frame left on would show, and could be completed, all through the
    // wizard, and teleport the player once it ends: it goes off first.
    switchPromptsOff(state);
    // A copy of the settings: the reload after the save reads them anew.
    const Settings settings = state.settings;
    return createPortals(settings, state.pad, state.keys, state.portals, state.log);
}

EditOutcome deleteAtPlayer(PluginState& state) {
    const EndAtPlayer end = endThePromptTakes(state);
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
        state.pendingDelete = PendingDelete{true, end.position, end.secondEnd, fileName, now};
        const std::string message =
            messageConfirmDeleteBefore +
            actionChordText(state.settings, Action::remove, state.pad.active) +
            messageConfirmDeleteAfter + portalPairText(portalAt(state.portals, end.position));
        showObjective(message.c_str());
        return EditOutcome::nothingWritten;
    }
    // A copy: the reload after the move drops the list's names.
    const std::string name = fileName;
    dropPendingDelete(state);
    DeletedPortalFile moved;
    if (!movePortalFileToDeleted(name, &moved)) {
        // A link or a file at deleted would take the file out of the game folder.
        if (isDeletedFolderBlocked()) {
            logLine(state.log, "Could not delete " + shownPortalPath(name) + ": " +
                                   shownPortalPath(deletedFolderName) + messageNotAFolder);
            showObjective((messageNotDeletedBefore + name + deletedNotAFolderText()).c_str());
            return EditOutcome::failed;
        }
        logLine(state.log,
                failureText("Could not delete", shownPortalPath(name), lastSystemError()));
        showWithPath(messageNotDeleted, name);
        return EditOutcome::failed;
    }
    logLine(state.log, "Deleted " + shownPortalPath(name) + " (moved into " +
                           shownPortalPath(deletedFolderName) + ")");
    state.deletedFiles.push_back(moved);
    showObjective((messageDeleted + deletedFolderShown()).c_str());
    return EditOutcome::written;
}

// The end an action at the player works on, with its file and title, copied: the action
// may reload the list. `found` is false, and the player told so, when none is at hand.
struct EndAtHand {
    bool found = false;
    std::size_t position = 0; // list position of the record
    bool secondEnd = false;
    std::string fileName;
    std::string title;
};

EndAtHand endAtHand(PluginState& state) {
    dropPendingDelete(state);
    const EndAtPlayer end = endThePromptTakes(state);
    if (!end.found) {
        showObjective(messageNotAtEnd);
        return EndAtHand{};
    }
    const PortalRecord& record = portalAt(state.portals, end.position);
    return EndAtHand{true, end.position, end.secondEnd,
                     portalFileNameAt(state.portals, end.position),
                     titleText(end.secondEnd ? record.second.title : record.first.title)};
}

EditOutcome renameAtPlayer(PluginState& state) {
    const EndAtHand end = endAtHand(state);
    if (!end.found) {
        return EditOutcome::nothingWritten;
    }
    const std::string& fileName = end.fileName;
    const std::string& current = end.title;
    // As for the wizard and the move: a prompt left on could be pressed while the player
    // types, and teleport the player once the keyboard closes.
    switchPromptsOff(state);
    // Copied at once: the keyboard's text belongs to the game. A cancel says only that the
    // rename was cancelled.
    const std::string typed = readTextInput(current.c_str(), CancelNotice::left);
    if (typed.empty()) {
        showObjective(messageRenameCancelled);
        return EditOutcome::nothingWritten;
    }
    // The keyboard opens on the title cut to its limit: confirming that as it stands must not
    // cut a longer title in the file.
    const char* endName = end.secondEnd ? "second" : "first";
    if (typed == current.substr(0, static_cast<std::size_t>(textInputMaxLength))) {
        logLine(state.log, "Rename of the " + std::string(endName) + " end of " +
                               shownPortalPath(fileName) + ": title unchanged, nothing written");
        showObjective(messageTitleUnchanged);
        return EditOutcome::nothingWritten;
    }
    const std::string title = safePortalTitle(typed);
    if (!writePortalTitle(fileName, end.secondEnd, title)) {
        logLine(state.log, failureText("Could not rename the " + std::string(endName) + " end of",
                                       shownPortalPath(fileName), lastSystemError()));
        showWithPath(messageNotRenamed, fileName);
        return EditOutcome::failed;
    }
    logLine(state.log, "Renamed the " + std::string(endName) + " end of " +
                           shownPortalPath(fileName) + " to " + quotedText(title));
    showObjective((messageRenamed + title).c_str());
    return EditOutcome::written;
}

// "Moving Camp: press T where this end should stand. Press CTRL + Y to cancel", or with
// `pad` the pad's chords.
std::string moveInstruction(const Settings& settings, bool pad, const std::string& title) {
    return "Moving " + displayTitle(title) + ": press " + spotMarkText(settings, pad) +
           " where this end should stand. Press " + actionChordText(settings, Action::cancel, pad) +
           " to cancel";
}

// Waits, as the wizard does, for the create key where the end should stand; then writes that
// end's three values and nothing else of the file.
EditOutcome moveEndAtPlayer(PluginState& state) {
    const EndAtHand end = endAtHand(state);
    if (!end.found) {
        return EditOutcome::nothingWritten;
    }
    const std::string& fileName = end.fileName;
    const std::string& title = end.title;
    // As for the wizard: a prompt left on could teleport the player once the move ends.
    switchPromptsOff(state);
    // A copy of the settings, as the wizard takes them. The press that started the move
    // marks no spot.
    const Settings settings = state.settings;
    const SpotInstruction instruction{moveInstruction(settings, false, title),
                                      moveInstruction(settings, true, title)};
    const SpotCapture capture =
        awaitSpot(settings, withoutPresses(state.pad), state.keys, instruction,
                  [&] { drawMarkersAwayWithEndFaint(state.portals, end.position, end.secondEnd); });
    if (capture == SpotCapture::cancelled) {
        showObjective(messageMoveCancelled);
        return EditOutcome::nothingWritten;
    }
    // The spot of the frame of the press, and the way the player faces there, read before
    // anything else can move the player.
    const EntityHandle character = getPlayerCharacter();
    const WorldPosition spot = spotOf(character);
    const std::optional<float> heading = headingOf(character);
    const std::string endName = end.secondEnd ? "second" : "first";
    if (!writePortalEnd(fileName, end.secondEnd, spot, heading)) {
        logLine(state.log, failureText("Could not move the " + endName + " end of",
                                       shownPortalPath(fileName), lastSystemError()));
        showWithPath(messageNotMoved, fileName);
        return EditOutcome::failed;
    }
    char values[3][iniBufferSize] = {};
    formatFloat(spot.x, values[0]);
    formatFloat(spot.y, values[1]);
    formatFloat(spot.z, values[2]);
    logLine(state.log, "Moved the " + endName + " end of " + shownPortalPath(fileName) + " to (" +
                           values[0] + ", " + values[1] + ", " + values[2] + ")");
    showObjective(messageMoved);
    return EditOutcome::written;
}

EditOutcome reloadAll(PluginState& state) {
    dropPendingDelete(state);
    refreshPortals(state, RefreshCause::reloadKey);
    // The reload is its own refresh, with its own message.
    return EditOutcome::nothingWritten;
}

// The same chord opens and closes the list. It stays shut over the game's pause menu and while a
// delete awaits its confirmation (the next press of the delete chord must find it so).
EditOutcome openOrCloseList(PluginState& state) {
    if (state.list.open) {
        playListSound(state.settings, soundBack);
        closeListView(state.list);
        return EditOutcome::nothingWritten;
    }
    if (state.pendingDelete.active || isPauseMenuActive()) {
        return EditOutcome::nothingWritten;
    }
    openListView(state.list, state.portals, getEntityPosition(getPlayerCharacter()));
    return EditOutcome::nothingWritten;
}

// One press, one outcome: the file deleted last comes back, or the reason it cannot is
// shown. A name taken keeps the file on the stack, so that the player may free the name and
// press again; a file gone from deleted leaves it, and the next press tries the one before.
EditOutcome restoreLastDeleted(PluginState& state) {
    dropPendingDelete(state);
    if (state.deletedFiles.empty()) {
        showObjective(messageNothingToRestore);
        return EditOutcome::nothingWritten;
    }
    const DeletedPortalFile file = state.deletedFiles.back();
    const std::string fromPath =
        shownPortalPath(std::string(deletedFolderName) + "/" + file.nameInDeleted);
    const std::string toPath = shownPortalPath(file.name);
    switch (restorePortalFile(file)) {
    case RestoreOutcome::restored:
        state.deletedFiles.pop_back();
        logLine(state.log, "Restored " + toPath + " (moved back from " + fromPath + ")");
        showObjective((messageRestored + file.name).c_str());
        return EditOutcome::written;
    case RestoreOutcome::nameTaken:
        logLine(state.log, "Could not restore " + fromPath + ": " + toPath + " exists");
        showObjective((messageNotRestored + file.name + messageNameTaken).c_str());
        return EditOutcome::nothingWritten;
    case RestoreOutcome::goneFromDeleted:
        state.deletedFiles.pop_back();
        logLine(state.log, "Could not restore " + fromPath + ": it is gone");
        showObjective(
            (messageNotRestored + file.name + messageGoneFromDeleted + deletedFolderShown())
                .c_str());
        return EditOutcome::nothingWritten;
    case RestoreOutcome::deletedBlocked:
        // Kept, so that the player may put the folder right and press again.
        logLine(state.log, "Could not restore " + fromPath + ": " +
                               shownPortalPath(deletedFolderName) + messageNotAFolder);
        showObjective((messageNotRestored + file.name + deletedNotAFolderText()).c_str());
        return EditOutcome::nothingWritten;
    case RestoreOutcome::failed:
        break;
    }
    logLine(state.log, failureText("Could not restore", fromPath, lastSystemError()));
    showObjective((messageNotRestored + file.name).c_str());
    return EditOutcome::failed;
}
} // namespace

// ==== the table =============================================================================
namespace {
// Where an action's chord counts, for the keys card; each action tells the player itself when
// it cannot be done.
enum class ActionPlace {
    anywhere,
    atEnd,       // the player stands at a portal end
    withDeleted, // a delete of this game session can be brought back
};

// How a chord's key latch is tested.
enum class ChordTest {
    // Also while the modifier is up until the key is seen up, so that a chord whose
    // modifier went up first does not leave the key latched (testChordKey).
    untilSeenUp,
    // Only while the modifier is held: the create key alone marks the wizard's spots, whose
    // presses keep its latch (see the wizard's capture).
    whileModifierHeld,
};

// What an action does to a full read of the folder under way.
enum class DuringFullRead {
    // Finishes it first: the action may write a portal file, and works on the list the read
    // makes.
    finishFirst,
    restarts, // the reload: begins the read anew
};

// One action: which (its name, key and pad control are the action table's), where it counts,
// how its key is tested, what it does to a full read under way, what it runs.
struct PortalAction {
    Action action;
    ActionPlace place;
    ChordTest test;
    DuringFullRead duringFullRead;
    EditOutcome (*run)(PluginState& state);
};

// In the order chords are taken when two come in one frame.
constexpr std::array<PortalAction, 7> portalActions = {{
    {Action::create, ActionPlace::anywhere, ChordTest::whileModifierHeld,
     DuringFullRead::finishFirst, createAtPlayer},
    {Action::remove, ActionPlace::atEnd, ChordTest::untilSeenUp, DuringFullRead::finishFirst,
     deleteAtPlayer},
    {Action::rename, ActionPlace::atEnd, ChordTest::untilSeenUp, DuringFullRead::finishFirst,
     renameAtPlayer},
    {Action::move, ActionPlace::atEnd, ChordTest::untilSeenUp, DuringFullRead::finishFirst,
     moveEndAtPlayer},
    {Action::reload, ActionPlace::anywhere, ChordTest::untilSeenUp, DuringFullRead::restarts,
     reloadAll},
    {Action::undo, ActionPlace::withDeleted, ChordTest::untilSeenUp, DuringFullRead::finishFirst,
     restoreLastDeleted},
    // Finishes it first: the list shows every portal, and its favourite writes a file.
    {Action::list, ActionPlace::anywhere, ChordTest::untilSeenUp, DuringFullRead::finishFirst,
     openOrCloseList},
}};

// In a pad frame the pad's press, read by the tick; else the key's latch.
bool isChordPressed(const PortalAction& action, const PadFrame& pad, KeyStateTable& latches,
                    const Settings& settings, bool modifierHeld) {
    if (isChordGivenWay(settings, action.action, pad.active)) {
        return false;
    }
    if (pad.active) {
        return isPadChordPressed(pad, action.action);
    }
    const int key = settings.keys.*actionRow(action.action).key;
    if (action.test == ChordTest::whileModifierHeld) {
        return modifierHeld && isKeyJustPressed(latches, key);
    }
    return testChordKey(latches, key, modifierHeld);
}
} // namespace

// ==== public ================================================================================
bool runPortalActions(PluginState& state, bool modifierHeld) {
    const PortalAction* pressed = nullptr;
    // Every latch is tested, so that each stays in step with its key, before any action runs
    // (and may read the settings anew). While the list is open only its own chord acts.
    for (const PortalAction& action : portalActions) {
        if (isChordPressed(action, state.pad, state.keys, state.settings, modifierHeld) &&
            pressed == nullptr && (!state.list.open || action.action == Action::list)) {
            pressed = &action;
        }
    }
    if (pressed == nullptr) {
        return false;
    }
    if (pressed->duringFullRead == DuringFullRead::finishFirst) {
        finishFullRead(state);
    }
    endEdit(state, pressed->run(state));
    return true;
}

std::vector<std::string> actionKeyTexts(const PluginState& state, bool atEnd) {
    std::vector<std::string> texts;
    for (const PortalAction& action : portalActions) {
        const bool shown =
            !isChordGivenWay(state.settings, action.action, state.pad.active) &&
            (action.place == ActionPlace::anywhere ||
             (action.place == ActionPlace::atEnd && atEnd) ||
             (action.place == ActionPlace::withDeleted && !state.deletedFiles.empty()));
        if (shown) {
            texts.push_back(actionChordText(state.settings, action.action, state.pad.active) +
                            ": " + actionRow(action.action).name);
        }
    }
    return texts;
}

void dropPendingDelete(PluginState& state) {
    state.pendingDelete = PendingDelete{};
}

void notePortalNear(PluginState& state, std::size_t position, bool near) {
    if (state.pendingDelete.active && state.pendingDelete.position == position && !near) {
        dropPendingDelete(state);
    }
}
