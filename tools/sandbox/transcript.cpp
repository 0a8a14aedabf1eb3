// The sandbox's transcript: snapshots of the emulated game, the lines for what changed
// between two, and the frame step that adds them.

#include "sandbox/transcript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace sandbox {

namespace {
// Formats each coordinate to two decimals, so (1, 2.5, -3) becomes "(1.00, 2.50, -3.00)"; snprintf
// cuts the text short rather than writing past the 128 bytes.
std::string vecText(emu::Vec3 v) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// Exact float equality: any move at all, however small, counts as a change in describeChanges.
bool sameVec(emu::Vec3 a, emu::Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The four-iterator std::equal is false when the lists differ in length, so a marker added or
// removed counts as a change, as does the same markers in another order.
bool sameMarkers(const std::vector<MarkerView>& a, const std::vector<MarkerView>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MarkerView& x, const MarkerView& y) {
                          return sameVec(x.position, y.position) && x.alpha == y.alpha;
                      });
}

// Same rule as sameMarkers: length, order, text, position and centring must all match.
bool sameTexts(const std::vector<TextView>& a, const std::vector<TextView>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TextView& x, const TextView& y) {
            return x.text == y.text && x.x == y.x && x.y == y.y && x.centred == y.centred;
        });
}

// A text "Camp" at x 0.5, y 0.25, centred, becomes `  text "Camp" at (0.500, 0.250) centred`.
std::string textLine(const TextView& text) {
    char point[96] = {};
    std::snprintf(point, sizeof point, " at (%.3f, %.3f)%s", static_cast<double>(text.x),
                  static_cast<double>(text.y), text.centred ? " centred" : "");
    return "  text \"" + text.text + "\"" + point;
}
} // namespace

// Splits the cents into dollars and a two-digit remainder: 1250 cents gives "$12.50", 705 gives
// "$7.05"; each flag that holds is then appended in a fixed order.
std::string standingText(const emu::PlayerStanding& standing) {
    char cash[48] = {};
    std::snprintf(cash, sizeof cash, "$%lld.%02lld",
                  static_cast<long long>(standing.cashCents / 100),
                  static_cast<long long>(standing.cashCents % 100));
    std::string text = cash;
    if (standing.wantedLevel > 0) {
        text += ", wanted " + std::to_string(standing.wantedLevel);
    }
    if (standing.lawIncident) {
        text += ", law incident";
    }
    if (standing.inCombat) {
        text += ", in combat";
    }
    if (standing.onMission) {
        text += ", on a mission";
    }
    return text;
}

// Reads the host's state as it stands after the frame just run; `taken` set here is what tells
// describeChanges this is not the empty starting snapshot.
Snapshot takeSnapshot(const World& world) {
    const emu::Host& host = emu::host();
    Snapshot snapshot;
    snapshot.taken = true;
    snapshot.frame = host.frame;
    snapshot.player = emu::positionOf(world.player);
    snapshot.playerState = playerStateText(world);
    snapshot.heading = emu::headingOf(world.player);
    snapshot.standing = standingText(host.standing);
    snapshot.horse = emu::positionOf(world.horse);
    snapshot.wagon = emu::positionOf(world.wagon);
    for (const emu::DrawnMarker& marker : host.markers) {
        snapshot.markers.push_back(MarkerView{marker.position, marker.alpha});
    }
    for (const emu::DrawnText& text : host.texts) {
        snapshot.texts.push_back(TextView{text.text, text.x, text.y, text.centred});
    }
    snapshot.rects = host.rects;
    // Only a started, rendered route with at least one point counts, so `back()` is read only on a
    // non-empty list.
    snapshot.routeShown = host.gps.started && host.gps.rendered && !host.gps.points.empty();
    if (snapshot.routeShown) {
        snapshot.routeEnd = host.gps.points.back();
    }
    snapshot.promptShows = host.prompt.enabled && host.prompt.visible;
    snapshot.promptLabel = host.prompt.label;
    // The second prompt is looked up by the page control's hash; a null result means no prompt
    // sits on that control, and it then reads as not shown with an empty label.
    const emu::PromptState* next = emu::promptOnControl(emu::gameHashOf(emu::pageNextControl));
    snapshot.nextShows = next != nullptr && next->enabled && next->visible;
    snapshot.nextLabel = next != nullptr ? next->label : std::string();
    snapshot.keyboardOpen = host.keyboard.open;
    snapshot.messageCount = host.objectives.size();
    snapshot.whistles = host.pad.whistleFrames.size();
    const emu::WorldLoading& loading = host.loading;
    // Dark is checked before clear; anything that is neither counts as fading.
    snapshot.screen = emu::isScreenFadedOut() ? "dark" : emu::isScreenClear() ? "clear" : "fading";
    snapshot.loading = loading.sceneLoading;
    snapshot.loadingAt = loading.sceneCentre;
    // While loading, this counts up to the current frame; once stopped, it is fixed at stop minus
    // start. Start 100 and now 130 gives 30; stopped at 160 it stays 60.
    snapshot.loadingFrames =
        (loading.sceneLoading ? host.frame : loading.sceneStopFrame) - loading.sceneStartFrame;
    snapshot.loadsStopped = loading.scenesStopped;
    snapshot.loadedAtStop = loading.sceneLoadedAtStop;
    return snapshot;
}

// Only a dark screen while the world is still loading gets the long line; dark without a load, or
// fading, says just the screen's state.
std::string arrivalText(const Snapshot& snapshot) {
    if (snapshot.screen == "clear") {
        return std::string();
    }
    if (snapshot.screen == "fading" || !snapshot.loading) {
        return "screen " + snapshot.screen;
    }
    return "screen dark, loading the world at " + vecText(snapshot.loadingAt) + ": " +
           std::to_string(snapshot.loadingFrames) + " frames";
}

// A `before` that was never taken (the default Snapshot) sets `all`, so the first call lists
// player, horse, wagon, markers, texts, prompt, keyboard and every message. Heading, standing,
// second prompt, whistles, screen and loading are told only on a change, even then.
std::vector<std::string> describeChanges(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> lines;
    const bool all = !before.taken;
    if (all || !sameVec(before.player, after.player) || before.playerState != after.playerState) {
        lines.push_back("  player " + vecText(after.player) + " " + after.playerState);
    }
    // A walk faces the way it goes, which goes without saying; any other turn (an arrival, a
    // "face") is told.
    const bool walkedThatWay = !sameVec(before.player, after.player) &&
                               std::fabs(headingOfStep(after.player.x - before.player.x,
                                                       after.player.y - before.player.y) -
                                         after.heading) < 0.01f;
    // A turn is told only when the heading differs and the new heading is not, within 0.01
    // degrees, the direction of the step just taken.
    if (!all && before.heading != after.heading && !walkedThatWay) {
        char faces[48] = {};
        std::snprintf(faces, sizeof faces, "  player faces %.0f",
                      static_cast<double>(after.heading));
        lines.push_back(faces);
    }
    if (!all && before.standing != after.standing) {
        lines.push_back("  player's standing: " + after.standing);
    }
    if (all || !sameVec(before.horse, after.horse)) {
        lines.push_back("  horse " + vecText(after.horse));
    }
    if (all || !sameVec(before.wagon, after.wagon)) {
        lines.push_back("  wagon " + vecText(after.wagon));
    }
    // When any marker differs, the whole current list is printed again, or "none" when it has
    // emptied.
    if (all || !sameMarkers(before.markers, after.markers)) {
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
    // A new label is told only while the prompt shows; a label change on a hidden prompt stays
    // silent.
    if (all || before.promptShows != after.promptShows ||
        (after.promptShows && before.promptLabel != after.promptLabel)) {
        lines.push_back(after.promptShows ? "  prompt: " + after.promptLabel : "  prompt: none");
    }
    // Told only as it comes and goes: most places have no second prompt.
    if (before.nextShows != after.nextShows) {
        lines.push_back(after.nextShows ? "  next prompt: " + after.nextLabel
                                        : "  next prompt: none");
    }
    if (all || before.keyboardOpen != after.keyboardOpen) {
        lines.push_back(after.keyboardOpen ? "  keyboard: open" : "  keyboard: closed");
    }
    if (after.whistles > before.whistles) {
        lines.push_back("  the game whistles for the horse");
    }
    if (before.screen != after.screen) {
        // A change to clear is worded as "screen fading in"; any other change names the new state.
        lines.push_back(after.screen == "clear" ? "  screen fading in"
                                                : "  screen " + after.screen);
    }
    if (after.loading && !before.loading) {
        lines.push_back("  loading the world at " + vecText(after.loadingAt));
    }
    // A change in the stop count means a load ended; `loadedAtStop` tells success from giving up,
    // and the frame count is the fixed stop-minus-start total.
    if (after.loadsStopped != before.loadsStopped) {
        const std::string frames = std::to_string(after.loadingFrames) + " frames";
        lines.push_back(after.loadedAtStop ? "  world loaded in " + frames
                                           : "  world not loaded, gave up after " + frames);
    }
    // Message texts come from the host's live list, not the snapshot; only the range between the
    // two counts is printed. Counts 2 and 4 print messages[2] and messages[3].
    const std::vector<emu::ObjectiveMessage>& messages = emu::host().objectives;
    const std::size_t from = all ? 0 : before.messageCount;
    for (std::size_t i = from; i < after.messageCount && i < messages.size(); ++i) {
        lines.push_back("  message: " + messages[i].text);
    }
    // The frame header is added only when something changed, so a quiet frame adds no lines at
    // all.
    if (!lines.empty()) {
        lines.insert(lines.begin(), "frame " + std::to_string(after.frame));
    }
    return lines;
}

// Lists only blips still alive; a named blip's name is quoted, and an unnamed one reads "(no
// name)".
std::vector<std::string> blipLines() {
    std::vector<std::string> lines;
    for (const emu::MapBlip& blip : emu::host().blips) {
        if (blip.alive) {
            lines.push_back("  blip " + (blip.named ? "\"" + blip.name + "\"" : "(no name)") +
                            " at " + vecText(blip.position));
        }
    }
    if (lines.empty()) {
        lines.emplace_back("  blips: none");
    }
    return lines;
}

// The order matters: run the frame, snapshot it, describe it against the previous snapshot, then
// make it the new `last`. The first call compares against an untaken Snapshot and so lists
// everything.
void stepFrame(const World& world, Transcript& transcript) {
    emu::runFrame();
    Snapshot now = takeSnapshot(world);
    std::vector<std::string> lines = describeChanges(transcript.last, now);
    transcript.lines.insert(transcript.lines.end(), lines.begin(), lines.end());
    transcript.last = std::move(now);
}

} // namespace sandbox
