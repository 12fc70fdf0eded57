// Vector and rotation types of the engine, and the Euler-angle convention the game
// data is written in: degrees, applied about z, then x, then y (so a rotation is
// Ry * Rx * Rz), with +x right, +y up and +z forward.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Radians per degree, as a float (the nearest float to pi / 180).
inline constexpr float kDegToRad = 0.017453292519943295f;
/// Degrees per radian, as a float (the nearest float to 180 / pi).
inline constexpr float kRadToDeg = 57.29577951308232f;

/// Rotation from Euler angles in degrees (z, then x, then y).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of the same convention.
Vec3 QuatToEuler(Quat q);
/// Rotation turning +z towards `forward` with +y as near `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
/// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);

}  // namespace engine
