// The creation wizard, started by the modifier with the create key: the player marks two
// spots with the create key (each read in the frame of its press), types a title for each
// and a file name, and the pair is written to a portal file; the caller then reloads the
// portals. The modifier with the cancel key cancels while a spot is awaited. On a pad, in a
// frame whose last input came from it, both are chords with the pad's modifier, and the
// instruction names the pad's buttons. An empty or cancelled title or file name cancels too.
// A file name already taken is asked again: only the same name again replaces that file. A
// missing Portals folder is made just before the write. Runs to its end inside the tick that
// started it, waiting itself.
#pragma once

#include "actions/action_input.h"
#include "game/position.h"
#include "input/keys.h"
#include "log/log.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "settings/settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// ---- Spots: where the player stands, as a portal file holds it --------------------------
// Spots are stored this much below where the character stands.
constexpr float spotHeightDrop = 1.0f;

enum class SpotCapture { recorded, cancelled };
// A spot's instruction in the words of each device: the keys', and the pad's buttons'.
struct SpotInstruction {
    std::string keys;
    std::string pad;
};
// One frame per pass until the create key records a spot (read it at once) or the modifier
// with the cancel key cancels (in a pad frame: the pad's create and cancel chords); each
// frame draws the instruction of its device and calls `drawMarkers`, and nothing else:
// labels, the prompt and teleports wait for the tick. Posts nothing. Called inside the tick,
// which it keeps waiting. `frame` is the pad in this frame as the caller read it (its presses
// taken when one started the caller: withoutPresses); each later frame's is read here.
SpotCapture awaitSpot(const Settings& settings, const PadFrame& frame, KeyStateTable& latches,
                      const SpotInstruction& instruction, const std::function<void()>& drawMarkers);
// The spot of the character, as a portal file holds it: spotHeightDrop below it.
WorldPosition spotOf(EntityHandle character);
// The way the character faces, as a portal file holds it (0 up to 360 degrees); none when the
// game gives no finite heading.
std::optional<float> headingOf(EntityHandle character);

// ---- The wizard ----------------------------------------------------------------------------

// The instruction drawn while a spot is awaited, naming the keys the settings give:
// "Creating portal: press T to add your current location as the first portal. Press
// CTRL + Y to cancel", or with `pad` the pad's chords ("press RB + D-pad up ...").
std::string spotInstruction(const Settings& settings, bool pad, bool secondSpot);

// Runs the whole wizard: reads the keys through `latches` and the pad as `settings` bind
// them, keeps `portals` in sight and logs to `log`. `startFrame` is the pad's frame the tick
// read in the frame that started the wizard: the press that started it marks no spot.
// Returns on a cancel or an empty answer (nothing written), or after the save.
EditOutcome createPortals(const Settings& settings, const PadFrame& startFrame,
                          KeyStateTable& latches, const PortalList& portals, Log& log);

// The typed file name made safe to use as one file name inside the portals folder:
// separators and bytes Windows refuses become '_', a reserved device name gets a leading
// '_', and the name is cut so that the whole path text stays within maxPathTextLength.
std::string safePortalFileName(std::string_view typed);

// A typed title with its control bytes (CR, LF and the others below 32) made spaces, so that
// it cannot add lines to the portal file.
std::string safePortalTitle(std::string_view typed);
