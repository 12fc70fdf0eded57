/*
 * Copies three components to and from the engine's vector, bypassing `w`.
 */
#include "game/courses/Vector3Serializer.h"

void Vector3Serializer::Fill(engine::Vec3 v) {
    x = v.x;
    y = v.y;
    z = v.z;
}

engine::Vec3 Vector3Serializer::Vec3() const { return engine::Vec3(x, y, z); }
