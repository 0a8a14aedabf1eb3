// A point in the game world: three 32-bit floats in world units, z is height.
#pragma once

#include <cmath>

struct WorldPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A hand-edited "nan" or "inf" coordinate gives a position with no place in the world.
inline bool isFinitePosition(const WorldPosition& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The straight-line distance, height included, in float as the game gives it. The plug-in
// asks the game for distances; the emulated game and the tools measure with this.
inline float straightDistance(const WorldPosition& a, const WorldPosition& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
