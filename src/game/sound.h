// The game's frontend sounds, as its own menus play them: one call a sound, from the shop
// menus' sound set. Keeps nothing.
#pragma once

// The sounds the plug-in's menus play.
constexpr const char* soundNavigateUp = "NAV_UP";
constexpr const char* soundNavigateDown = "NAV_DOWN";
constexpr const char* soundSelect = "SELECT";
constexpr const char* soundBack = "BACK";

// Plays `name` (one of the sounds above) once.
void playFrontendSound(const char* name);
