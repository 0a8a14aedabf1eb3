// The creation wizard, started by the modifier with the create key: the player marks two
// spots with the create key (each read in the frame of its press), types a title for each
// and a file name, and the pair is written to a portal file; the caller then reloads the
// portals. The modifier with the cancel key cancels while a spot is awaited; an empty or
// cancelled title or file name cancels too. A file name already taken is asked again: only
// the same name again replaces that file. A missing Portals folder is made just before the
// write. Runs to its end inside the tick that started it, waiting itself.
#pragma once

#include "game/position.h"
#include "input/keys.h"
#include "log/log.h"
#include "portals/portal_files.h"
#include "portals/records.h"
#include "settings/settings.h"

#include <functional>
#include <string>
#include <string_view>

// ---- Spots: where the player stands, as a portal file holds it --------------------------
// Spots are stored this much below where the character stands.
constexpr float spotHeightDrop = 1.0f;

enum class SpotCapture { recorded, cancelled };
// One frame per pass until the create key records a spot (read it at once) or the modifier
// with the cancel key cancels; each frame draws `instruction` and calls `drawMarkers`, and
// nothing else: labels, the prompt and teleports wait for the tick. Posts nothing. Called
// inside the tick, which it keeps waiting.
SpotCapture awaitSpot(const KeySettings& keys, KeyStateTable& latches,
                      const std::string& instruction, const std::function<void()>& drawMarkers);
// The spot of the character, as a portal file holds it: spotHeightDrop below it.
WorldPosition spotOf(EntityHandle character);

// ---- The wizard ----------------------------------------------------------------------------

// The instruction drawn while a spot is awaited, naming the keys the settings give:
// "Creating portal: press T to add your current location as the first portal. Press
// CTRL + Y to cancel".
std::string spotInstruction(const KeySettings& keys, bool secondSpot);

// Runs the whole wizard: reads the keys through `latches`, keeps `portals` in sight and logs
// to `log`. Returns on a cancel or an empty answer (nothing written), or after the save.
EditOutcome createPortals(const KeySettings& keys, KeyStateTable& latches,
                          const PortalList& portals, Log& log);

// The typed file name made safe to use as one file name inside the portals folder:
// separators and bytes Windows refuses become '_', a reserved device name gets a leading
// '_', and the name is cut so that the whole path text stays within maxPathTextLength.
std::string safePortalFileName(std::string_view typed);

// A typed title with its control bytes (CR, LF and the others below 32) made spaces, so that
// it cannot add lines to the portal file.
std::string safePortalTitle(std::string_view typed);
