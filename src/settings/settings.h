// The player's settings, from Portals.ini beside the plug-in: the keys, the pad's controls,
// how many portals take the companions, the map blips, the arrival fade, the prompt's text and
// the hints. Every value's default is the plug-in's behaviour without the file. A value that
// cannot be used (an unknown key or control name, a number out of range, two actions on one
// key or control) keeps its default and is told of as a problem, and so is a section or key the
// plug-in does not read (unknown, or repeated: the INI service reads only the first). Reading
// the file is pure: what was read is returned, and the caller keeps it, logs it and shows it.
//
// Each setting is one row of the table in settings.cpp (section, key, how it is read and
// shown, its comment in the shipped file); its default is its member's initializer below.
#pragma once

#include "input/control_names.h"
#include "input/key_names.h"

#include <cstddef>
#include <cstdint>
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
    // Not M: the game opens its map on M whatever the modifier.
    int move = keyF3;
    int undo = keyZ;
    // K: not bound on foot in the game.
    int list = keyK;
};

// The same actions on a pad: the game's controls by their hashes. Every action is a chord
// with the modifier there, marking a spot too (D-pad up alone is the game's whistle). Read
// only in frames whose last input came from the pad.
struct PadSettings {
    std::uint32_t modifier = controlFrontendRb;
    std::uint32_t create = controlFrontendUp;
    std::uint32_t cancel = controlFrontendDown;
    std::uint32_t remove = controlFrontendRight;
    std::uint32_t rename = controlFrontendLeft;
    std::uint32_t reload = controlFrontendRUp;
    std::uint32_t move = controlFrontendRLeft;
    std::uint32_t undo = controlFrontendRRight;
    std::uint32_t list = controlFrontendAccept;
};

struct Settings {
    KeySettings keys;
    PadSettings pad;
    // The pad's chords are read: the game is asked each frame which device was used last.
    // Off, the plug-in calls no control native at all.
    bool padEnabled = true;
    // How many portals, in folder order, take the nearby horse and wagon along.
    int companionPortals = 7;
    // Each portal end gets a blip on the game's map.
    bool mapBlips = true;
    // A teleport waits behind a screen fade for the world to load at the far end.
    bool arrivalFade = true;
    // The keys card while the modifier is held, and the hint after a load that found no
    // portal.
    bool hints = true;
    // The teleport prompt names the end it leads to ("Teleport to Town").
    bool promptDestination = true;
    // [travel]: the rules a teleport is held to, each off by default (then nothing about them
    // is asked of the game). The fare in cents, taken once the player has arrived; 0 is free.
    int travelCostCents = 0;
    // Seconds of game time from one teleport's arrival until the next may start; 0 is none.
    int travelCooldownSeconds = 0;
    // Refused while the law wants the player, in the middle of a fight, during a mission.
    bool refuseWanted = false;
    bool refuseInCombat = false;
    bool refuseOnMission = false;
    // The portal list travels to the portal chosen, as the portal itself would.
    bool listTravel = false;
    // The portal list's menu sounds.
    bool listSounds = true;
};

// The settings file's path text, as the player is told of it, and its name. The path names
// the current folder: a bare name would send the Windows INI service to the Windows folder.
constexpr const char* settingsPathText = ".\\Portals.ini";
constexpr const char* settingsFileName = "Portals.ini";
// The range of [teleport] companion portals.
constexpr int maxCompanionPortals = 1000;
// The ranges of [travel] cost (in cents: 10,000 dollars) and cooldown (in seconds).
constexpr int maxTravelCostCents = 1000000;
constexpr int maxTravelCooldownSeconds = 3600;

// An amount in cents as the player reads it, dollars with two decimals: "2.50".
std::string dollarsText(int cents);

// What reading one settings file gave.
struct SettingsRead {
    Settings values;                   // what to use: defaults wherever the file has none
    bool found = false;                // something stands at the path
    bool folder = false;               // and it is a folder
    std::vector<std::string> problems; // messages, in the order of the lines of the file they
                                       // stand at (a clash of two keys at the later one)
    std::vector<std::string> ignored;  // notes for the log only: a list of names cut short,
                                       // so the file may have more problems than `problems`
};

// Reads the settings file at the platform path `path`. Never fails: a missing or unreadable
// file gives the defaults.
SettingsRead readSettingsFile(const char* path);

// The one message the player is shown of a read: its first problem, with how many more the
// log holds ("... (2 more in Portals.log)"), or "... (more than 2; see Portals.log)" when the
// log holds fewer than there are (it is full, or was not started) or not every name could be
// checked; empty when there is none. `logLinesWritten`: how many of settingsLogLines(read),
// from the first, the log took.
std::string settingsMessage(const SettingsRead& read, std::size_t logLinesWritten);

// The log's lines of one read: what was found at the path, every problem, every name
// ignored, and every setting that differs from its default.
std::vector<std::string> settingsLogLines(const SettingsRead& read);

// One line per setting of `values` that differs from its default, "create = F6 (default T)".
std::vector<std::string> describeChangedSettings(const Settings& values);

// ---- The table, for the tests and the tools ------------------------------------------------
// One setting as the shipped Portals.ini holds it: its section, its "key = default" line
// and the comment line above it (without the "; ").
struct ShippedSetting {
    std::string section;
    std::string line;
    std::string comment;
};
std::vector<ShippedSetting> shippedSettings();
