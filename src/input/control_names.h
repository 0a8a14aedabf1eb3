// The game's controls a player may put in Portals.ini's [pad] section: the one table of
// known control names, their hashes and the pad buttons they sit on by default, behind the
// settings' control values and every text that names a pad button. A control is passed to
// the game as its 32-bit hash; a name is matched without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The hashes of the controls the plug-in's defaults use.
constexpr std::uint32_t controlFrontendRb = 0x17BEC168;
constexpr std::uint32_t controlFrontendUp = 0x6319DB71;
constexpr std::uint32_t controlFrontendDown = 0x05CA7C52;
constexpr std::uint32_t controlFrontendLeft = 0xA65EBAB4;
constexpr std::uint32_t controlFrontendRight = 0xDEB34313;
constexpr std::uint32_t controlFrontendRLeft = 0x39336A4F;
constexpr std::uint32_t controlFrontendRRight = 0x5B48F938;
constexpr std::uint32_t controlFrontendRUp = 0xD7DE6B1E;
constexpr std::uint32_t controlFrontendAccept = 0xC7B5340A;

// The hash a control setting names: a known name ("INPUT_FRONTEND_UP") or a hash written
// "0x6319DB71" (one to eight hexadecimal digits, not zero), taken as given. False, and
// `hash` untouched, for anything else: an unknown INPUT_ name among them.
bool parseControl(std::string_view text, std::uint32_t& hash);
// A control as the settings file writes it: its name when the table knows the hash, else
// "0x6319DB71".
std::string controlSettingText(std::uint32_t hash);
// A control as the player's messages name it: the pad button it sits on ("RB", "D-pad up",
// "X"), or its setting text when the table knows no button for it.
std::string padButtonText(std::uint32_t hash);
// The modifier with a control, as messages name a pad chord: "RB + D-pad up".
std::string padChordText(std::uint32_t modifier, std::uint32_t control);
