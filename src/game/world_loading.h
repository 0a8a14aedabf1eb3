// The screen fade and the game's loading of the world around a point: what a teleport to a
// far place waits for, so that the player never lands where the ground is not there yet.
// Each operation is one native call; nothing is kept between calls. The waiting itself and
// its time limits belong to the caller.
#pragma once

#include "game/position.h"
#include "host/world_position.h"

#include <cstdint>

// Starts darkening (out) or brightening (in) the screen over `milliseconds`.
void fadeScreenOut(std::int32_t milliseconds);
void fadeScreenIn(std::int32_t milliseconds);
// True while the screen is fully dark: after a fade out, in a cut or a loading screen.
bool isScreenFadedOut();
// Asks the game to load collision at the point; it must be asked again each frame.
void requestCollisionAt(const WorldPosition& point);
// Starts loading everything within `radius` of the centre; true when the game started it.
bool startLoadScene(const WorldPosition& centre, float radius);
// True while a load scene runs, whoever started it; no other may start meanwhile.
bool isLoadSceneActive();
bool isLoadSceneLoaded();
// Ends the loading startLoadScene began, loaded or not.
void stopLoadScene();
bool hasCollisionLoadedAt(const WorldPosition& point);
bool hasCollisionLoadedAround(EntityHandle entity);
