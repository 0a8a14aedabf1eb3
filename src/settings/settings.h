// The player's settings, from Portals.ini beside the plug-in: the keys, how many portals take
// the companions, the map blips and the arrival fade. Every value's default is the plug-in's
// behaviour without the file. Owns the process-wide Settings.
#pragma once

#include "input/keys.h"

// Windows virtual-key codes. The modifier is held; the others are pressed with it (create
// alone also marks a spot while the wizard awaits one).
struct KeySettings {
    int modifier = keyLeftControl;
    int create = keyT;
    int cancel = keyY;
    int remove = keyDelete;
    int rename = keyF2;
    int reload = keyF5;
};

struct Settings {
    KeySettings keys;
    // How many portals, in folder order, take the nearby wagon and horse along.
    int companionPortals = 7;
    // Each portal end gets a blip on the game's map.
    bool mapBlips = true;
    // A teleport waits behind a screen fade for the world to load at the far end.
    bool arrivalFade = true;
};

// Process-wide; the defaults until the settings file is read at start-up, read again by the
// reload key. Written only there (and by tests).
extern Settings settings;
