// The refresh of the portal list: settings, loader, blips, log, messages, in that order.

#include "runtime/refresh.h"

#include "actions/action_input.h"
#include "game/screen.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/plugin_clock.h"
#include "portals/loader.h"
#include "portals/portal_files.h"
#include "portals/value_findings.h"
#include "runtime/destinations.h"
#include "runtime/plugin_state.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
constexpr const char* messageLoaded = "Portals loaded: ";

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
    case EntryOutcome::gone:
        lines.push_back("Skipped " + shown + ": it was gone before its turn to be read");
        return;
    }
}

std::string countText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Counts an entry and keeps its log lines for the end of the refresh.
void noteEntry(FullRead& read, const FolderEntry& entry) {
    const std::string_view name = entry.name;
    // The deleted folder is the plug-in's own: neither a file of the folder's nor one skipped
    // on every load.
    if (name == "." || name == ".." || isDeletedFolderName(name)) {
        return;
    }
    // A file gone meanwhile is no longer one of the folder's.
    if (entry.outcome != EntryOutcome::gone) {
        ++read.entries;
    }
    addEntryLines(entry, read.entryLines);
}

// The new list in place of the old one, with its blips, the log's lines and the messages:
// the end of every refresh. `listed` is false when the folder could not be listed.
void switchToNewList(PluginState& state, FullRead& read, bool listed) {
    const RefreshSteps steps = stepsOf(read.cause);
    // What the prompt named belongs to the old list.
    forgetNamedDestination(state);
    // The old list's blips go before the list does, the new list's follow it.
    removePortalBlips(state.blips);
    state.portals = listed ? std::move(read.load.list) : PortalList{};
    if (state.settings.mapBlips) {
        for (const std::string& line : addPortalBlips(state.blips, state.portals)) {
            logLine(state.log, line);
        }
    }

    const std::size_t loaded = portalCount(state.portals);
    if (listed) {
        logLine(state.log, "Loaded " + countText(loaded, "portal", "portals") + " from " +
                               countText(read.entries, "file", "files") + " in " +
                               shownPath(portalsFolderText));
        for (const std::string& line : read.entryLines) {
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
            read.cause == RefreshCause::start ? isPadInputNow(state.settings) : state.pad.active;
        showObjective(noPortalsHintText(state.settings, pad).c_str());
    }
    // After the load's own message, so that a problem with the settings is the one shown.
    if (!read.settingsProblem.empty()) {
        showObjective(read.settingsProblem.c_str());
    }
}

// Reads on until `enough` says so before a file, or to the end; switches when complete.
void readOn(PluginState& state, const std::function<bool()>& enough) {
    FullRead& read = state.fullRead;
    try {
        const bool complete = continuePortalLoad(
            read.load, [&](const FolderEntry& entry) { noteEntry(read, entry); }, enough);
        if (complete) {
            switchToNewList(state, read, true);
            state.fullRead = FullRead{};
        }
    } catch (...) {
        // A read that failed half-way (memory ran out) is dropped: the list in use stays.
        state.fullRead = FullRead{};
        throw;
    }
}

// This frame's share: from `sliceStart` by the plug-in's own clock. No file is begun that,
// taking as long as the one before it, would end past the share.
void readSlice(PluginState& state, std::int64_t sliceStart) {
    std::int64_t previous = sliceStart;
    readOn(state, [sliceStart, &previous] {
        const std::int64_t now = readPluginClockMicros();
        const std::int64_t last = now - previous;
        previous = now;
        return now - sliceStart + last > fullReadSliceMicros;
    });
}

// The start of a full read for `cause` (start or the reload key), and this frame's share.
void beginFullRead(PluginState& state, RefreshCause cause) {
    // The settings and the listing count against this frame's share too.
    const std::int64_t sliceStart = readPluginClockMicros();
    const RefreshSteps steps = stepsOf(cause);
    if (cause == RefreshCause::reloadKey) {
        logLine(state.log, "Reload");
    }
    // A read under way is begun anew: the files it read may have changed since.
    state.fullRead = FullRead{};
    FullRead& read = state.fullRead;
    read.cause = cause;
    // The settings first: their keys count from the next frame, and their blips switch
    // counts for this load.
    const SettingsRead settings = readSettingsFile(platformPath(settingsPathText).c_str());
    state.settings = settings.values;
    // The message counts only the problems the log took: it stops at its 1 MB.
    std::size_t linesWritten = 0;
    for (const std::string& line : settingsLogLines(settings)) {
        linesWritten += logLine(state.log, line) ? 1 : 0;
    }
    read.settingsProblem = settingsMessage(settings, linesWritten);
    if (!startPortalLoad(read.load, pluginPortalsFolder(), steps.mode)) {
        switchToNewList(state, read, false);
        state.fullRead = FullRead{};
        return;
    }
    readSlice(state, sliceStart);
    read.startFrameTaken = cause == RefreshCause::start && isFullReadUnderWay(state);
}

// A reload after an edit, in this frame: only the files the listing shows changed.
void reloadAfterEdit(PluginState& state, RefreshCause cause) {
    finishFullRead(state);
    FullRead read;
    read.cause = cause;
    // The list as it was goes into the load, which takes the records of unchanged files
    // from it; a folder that cannot be listed leaves no list.
    if (!startPortalLoad(read.load, pluginPortalsFolder(), stepsOf(cause).mode,
                         std::move(state.portals))) {
        switchToNewList(state, read, false);
        return;
    }
    continuePortalLoad(read.load, [&](const FolderEntry& entry) { noteEntry(read, entry); }, {});
    switchToNewList(state, read, true);
}
} // namespace

void refreshPortals(PluginState& state, RefreshCause cause) {
    if (stepsOf(cause).readsSettings) {
        beginFullRead(state, cause);
    } else {
        reloadAfterEdit(state, cause);
    }
}

bool isFullReadUnderWay(const PluginState& state) {
    return isPortalLoadUnderWay(state.fullRead.load);
}

void continueFullRead(PluginState& state) {
    if (!isFullReadUnderWay(state)) {
        return;
    }
    if (state.fullRead.startFrameTaken) {
        state.fullRead.startFrameTaken = false;
        return;
    }
    readSlice(state, readPluginClockMicros());
}

void finishFullRead(PluginState& state) {
    if (isFullReadUnderWay(state)) {
        readOn(state, {});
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
