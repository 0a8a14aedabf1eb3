// The refresh of the portal list: settings, loader, blips, log, messages, in that order.

#include "runtime/refresh.h"

#include "actions/action_input.h"
#include "game/screen.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "portals/loader.h"
#include "portals/portal_files.h"
#include "portals/value_findings.h"
#include "runtime/destinations.h"

#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr const char* messageLoaded = "Portals loaded: ";
// "No portals yet: press CTRL + T to make one", with the keys the settings give (on the
// pad, "press RB + D-pad up").
constexpr const char* messageNoPortalsBefore = "No portals yet: press ";
constexpr const char* messageNoPortalsAfter = " to make one";

// What each cause does beyond loading.
struct RefreshSteps {
    bool readsSettings;
    LoadMode mode;
    bool postsMissingFolder;
    bool postsCount;
    bool postsNoPortalsHint; // a load that found no portal tells how to make one
};

RefreshSteps stepsOf(RefreshCause cause) {
    switch (cause) {
    case RefreshCause::start:
        return {true, LoadMode::everyFile, true, false, true};
    case RefreshCause::reloadKey:
        // The player's way to force a fresh read, for files whose stamps did not move.
        return {true, LoadMode::everyFileAfresh, true, true, true};
    case RefreshCause::afterEdit:
        return {false, LoadMode::changedFiles, true, false, false};
    case RefreshCause::afterFailedEdit:
        return {false, LoadMode::changedFiles, false, false, false};
    }
    return {false, LoadMode::changedFiles, false, false, false};
}

// The log's lines on one entry, in the checker's words.
void addEntryLines(const FolderEntry& entry, std::vector<std::string>& lines) {
    const std::string shown = quotedText(entry.name);
    switch (entry.outcome) {
    case EntryOutcome::loaded:
        // A file kept from the list as it was was told of when it was read.
        if (entry.findings == nullptr) {
            return;
        }
        // A file with no value at all may be a folder: said so in the checker's words.
        // Asked only then, so that a load of sound files asks the file system nothing.
        if (entry.findings->items.size() == 1 && entry.findings->items[0].key.empty() &&
            isFolder(std::string(entry.path).c_str())) {
            lines.push_back(shown + ": " + notAFileText(true));
            return;
        }
        for (const ValueFinding& finding : entry.findings->items) {
            lines.push_back(shown + ": " + finding.message);
        }
        return;
    case EntryOutcome::notPortalName:
        lines.push_back("Skipped " + shown + ": no \".ini\" in its name");
        return;
    case EntryOutcome::pathTooLong:
        lines.push_back("Skipped " + shown + ": its path is longer than " +
                        std::to_string(maxPathTextLength) + " bytes");
        return;
    }
}

std::string countText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
} // namespace

void refreshPortals(PluginState& state, RefreshCause cause) {
    const RefreshSteps steps = stepsOf(cause);
    if (cause == RefreshCause::reloadKey) {
        logLine(state.log, "Reload");
    }
    // The settings first: their keys count from the next frame, and their blips switch
    // counts for this load.
    std::string shownProblem;
    if (steps.readsSettings) {
        const SettingsRead read = readSettingsFile(platformPath(settingsPathText).c_str());
        state.settings = read.values;
        for (const std::string& line : settingsLogLines(read)) {
            logLine(state.log, line);
        }
        shownProblem = settingsMessage(read);
    }

    // What the prompt named belongs to the old list.
    forgetNamedDestination(state);
    // The old list's blips go before the list does, the new list's follow it.
    removePortalBlips(state.blips);
    std::size_t entries = 0;
    std::vector<std::string> entryLines; // logged after the count they explain
    const bool listed = loadPortalsFrom(
        state.portals, pluginPortalsFolder(),
        [&](const FolderEntry& entry) {
            const std::string_view name = entry.name;
            // The deleted folder is the plug-in's own: neither a file of the folder's nor one
            // skipped on every load.
            if (name != "." && name != ".." && !isDeletedFolderName(name)) {
                ++entries;
                addEntryLines(entry, entryLines);
            }
        },
        steps.mode);
    if (state.settings.mapBlips) {
        for (const std::string& line : addPortalBlips(state.blips, state.portals)) {
            logLine(state.log, line);
        }
    }

    const std::size_t loaded = portalCount(state.portals);
    if (listed) {
        logLine(state.log, "Loaded " + countText(loaded, "portal", "portals") + " from " +
                               countText(entries, "file", "files") + " in " +
                               std::string(portalsFolderText));
        for (const std::string& line : entryLines) {
            logLine(state.log, line);
        }
    } else {
        logLine(state.log, std::string("Loaded no portals: ") + portalsMissingMessage);
    }

    if (!listed && steps.postsMissingFolder) {
        showObjective(portalsMissingMessage);
    }
    if (listed && steps.postsCount) {
        showObjective((messageLoaded + std::to_string(loaded)).c_str());
    }
    // A player's first start, or a folder emptied: how to make a portal, after what the load
    // said of itself.
    if (loaded == 0 && steps.postsNoPortalsHint && state.settings.hints) {
        // The tick has read no frame yet at start: the device is asked here, and only here.
        const bool pad =
            cause == RefreshCause::start ? isPadInputNow(state.settings) : state.pad.active;
        showObjective((messageNoPortalsBefore +
                       actionChordText(state.settings, Action::create, pad) + messageNoPortalsAfter)
                          .c_str());
    }
    // After the load's own message, so that a problem with the settings is the one shown.
    if (!shownProblem.empty()) {
        showObjective(shownProblem.c_str());
    }
}

void endEdit(PluginState& state, EditOutcome outcome) {
    switch (outcome) {
    case EditOutcome::nothingWritten:
        return;
    case EditOutcome::written:
        refreshPortals(state, RefreshCause::afterEdit);
        return;
    case EditOutcome::failed:
        refreshPortals(state, RefreshCause::afterFailedEdit);
        return;
    }
}
