#include "engine/core/MathTypes.h"

#include <cmath>

namespace engine {

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // fmod of a tiny negative value can round up to 360
    return r;
}

Quat EulerToQuat(Vec3 d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

// For R = Ry(b) Rx(a) Rz(c): R[1][2] = -sin a, R[0][2] = sin b cos a, R[2][2] = cos b cos a,
// R[1][0] = cos a sin c, R[1][1] = cos a cos c (row, column). At the poles (cos a = 0)
// only b + c or b - c is defined; c is taken as 0 there.
Vec3 QuatToEuler(Quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sa = -at(1, 2);
    float a, b, c;
    if (std::fabs(sa) > 0.9999995f) {
        a = std::copysign(1.5707963267948966f, sa);
        b = std::atan2(-at(2, 0), at(0, 0));
        c = 0.0f;
    } else {
        a = std::asin(sa);
        b = std::atan2(at(0, 2), at(2, 2));
        c = std::atan2(at(1, 0), at(1, 1));
    }
    return Vec3(Repeat360(a * kRadToDeg), Repeat360(b * kRadToDeg), Repeat360(c * kRadToDeg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
