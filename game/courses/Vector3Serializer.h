// A 3-vector as the course table stores it: three float components and a fourth,
// `w`, that every writer sets to 0 and every reader ignores. A plain value type.
#pragma once

#include "engine/core/MathTypes.h"

struct Vector3Serializer {
    float x = 0;  ///< first component
    float y = 0;  ///< second component
    float z = 0;  ///< third component
    float w = 0;  ///< stored as written, never read by the game

    /// Sets x, y, z from `v`; `w` keeps its value.
    void Fill(engine::Vec3 v);
    /// (x, y, z).
    engine::Vec3 Vec3() const;

    bool operator==(const Vector3Serializer&) const = default;
};
