// Finding the player, reading where entities stand, measuring distances, moving entities
// and placing world points on the screen. Each operation asks the game afresh; nothing is
// cached. Handles are passed on as the game gives them, never tested for validity.
#pragma once

#include "host/world_position.h"

#include <cstdint>

using EntityHandle = std::uint32_t;

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Radius within which the player's last vehicle (and mount) counts as near.
constexpr float companionRadius = 15.5f;

EntityHandle getPlayerPed();
// The player's id, which the natives about the player (not the character) take.
std::uint32_t getPlayerId();
// The player's character found through the player's id (two natives), as the wizard finds it.
EntityHandle getPlayerCharacter();
WorldPosition getEntityPosition(EntityHandle entity);
// 3-D distance, height included.
float distanceBetween(const WorldPosition& a, const WorldPosition& b);
// The player's character is at most `radius` from the point (a distance equal counts).
bool isPlayerWithin(const WorldPosition& point, float radius);
// The player's last vehicle stands no farther than companionRadius from the player's character.
bool isLastVehicleNear();
// The player's last mount stands no farther than companionRadius from the player's character.
bool isLastMountNear();
bool isRidingMount(EntityHandle ped);
EntityHandle getMountOf(EntityHandle ped);
bool isInAnyVehicle(EntityHandle ped);
EntityHandle getVehicleInUse(EntityHandle ped);
EntityHandle getPlayersLastVehicle();
EntityHandle getLastMount(EntityHandle ped);
// What carries the entity: the mount it rides, or the vehicle that (or its mount) sits in;
// the entity itself when nothing does.
EntityHandle carrierOf(EntityHandle entity);
// Moves the entity, or the mount it rides, or the vehicle that (or its mount) sits in.
void teleportEntity(EntityHandle entity, const WorldPosition& destination);
// The way the entity faces, in degrees.
float getEntityHeading(EntityHandle entity);
void setEntityHeading(EntityHandle entity, float heading);
// Turns the player's character, and what carries it, to face `heading`, and the camera to
// look the way the character faces.
void turnPlayerTo(float heading);
void setEntityPosition(EntityHandle entity, const WorldPosition& position);
// The screen point the game gives for a world point; (0, 0) when the game leaves it unset.
ScreenPoint projectToScreen(const WorldPosition& point);
