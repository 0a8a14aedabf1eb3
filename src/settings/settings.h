// The player's settings, from Portals.ini beside the plug-in: the keys, how many portals take
// the companions, the map blips and the arrival fade. Every value's default is the plug-in's
// behaviour without the file. A value that cannot be used (an unknown key name, a number out
// of range, two actions on one key) keeps its default and is told of in one objective
// message; unknown sections and keys are only logged. Owns the process-wide Settings.
#pragma once

#include "input/keys.h"

#include <string>
#include <vector>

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

// The settings file's path text, as the player is told of it, and its name. The path names
// the current folder: a bare name would send the Windows INI service to the Windows folder.
constexpr const char* settingsPathText = ".\\Portals.ini";
constexpr const char* settingsFileName = "Portals.ini";
// The range of [teleport] companion portals.
constexpr int maxCompanionPortals = 1000;

// What reading one settings file gave.
struct SettingsRead {
    Settings values;                   // what to use: defaults wherever the file has none
    bool found = false;                // something stands at the path
    bool folder = false;               // and it is a folder
    std::vector<std::string> problems; // messages, in the order of the settings in the file
    std::vector<std::string> ignored;  // unknown sections and keys, for the log only
};

// Reads the settings file at the platform path `path`. Never fails: a missing or unreadable
// file gives the defaults.
SettingsRead readSettingsFile(const char* path);

// Reads .\Portals.ini into `settings` and logs what it found and every setting that differs
// from its default. Returns the message to show (the first problem), empty when none.
std::string loadSettings();

// One line per setting of `values` that differs from its default, "create = F6 (default T)".
std::vector<std::string> describeChangedSettings(const Settings& values);

// ---- Keys as the player reads them ---------------------------------------------------------
// A key's name as written in the settings file: "T", "Delete", "F2", "Page Up", "Numpad 0",
// "Left Ctrl", or "0x2E" for a code with no name.
std::string keyName(int virtualKey);
// A modifier as the player's messages name it: "CTRL" for left CTRL, as always.
std::string modifierText(int virtualKey);
// The modifier with a key, as messages name a chord: "CTRL + Y".
std::string chordText(int virtualKey);
