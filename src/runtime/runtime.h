// The script's whole life after start-up: load the portals, register the prompt, then one
// tick per frame, forever. The tick draws markers and nearby titles (once for ends on one
// spot), offers the prompt at a portal end naming where it leads (where portals meet, with a
// second prompt choosing among their far ends: runtime/destinations.h), teleports on
// completion (behind a screen fade unless the player turned it off), and starts the creation
// wizard and the other actions on their chords.
#pragma once

struct PluginState;

// An end's title is drawn while the player is within this distance of it, this far above
// the end's position (a label at the ground marker's height would sit inside it).
constexpr float labelRadius = 4.5f;
constexpr float labelLift = 1.0f;

// Never returns. Called once, by the script entry.
void portalRuntimeMain();

// One frame of the portals. Waits only inside the creation wizard and the arrival behind
// the fade; allocates nothing and copies no record otherwise, once its first frames have
// grown its scratch lists and while the prompt's destination stays the same.
void portalTick(PluginState& state);
