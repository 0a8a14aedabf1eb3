// A point in the game world: three 32-bit floats in world units, z is height.
#pragma once

struct WorldPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
