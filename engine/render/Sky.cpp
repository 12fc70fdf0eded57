#include "engine/render/Sky.h"

#include <cmath>

namespace engine {

namespace {
// Direction through pixel (u, v) in [-1, 1] of a cube face, in the usual cube-map face frames.
Vec3 FaceDirection(int face, float u, float v) {
    switch (face) {
        case 0:
            return Vec3(1, -v, -u);
        case 1:
            return Vec3(-1, -v, u);
        case 2:
            return Vec3(u, 1, v);
        case 3:
            return Vec3(u, -1, -v);
        case 4:
            return Vec3(u, -v, 1);
        default:
            return Vec3(-u, -v, -1);
    }
}
}  // namespace

std::shared_ptr<const CubeMap> MakeStarfieldCubeMap(int size, uint32_t seed) {
    auto cube = std::make_shared<CubeMap>();
    for (int f = 0; f < 6; ++f) {
        Bitmap img(size, size, 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
                const Vec3 d = glm::normalize(FaceDirection(f, u, v));
                Vec3 c =
                    glm::mix(Vec3(0.02f, 0.02f, 0.08f), Vec3(0.05f, 0.10f, 0.25f), std::max(0.0f, 1 - std::fabs(d.y)));
                if (d.y < -0.05f) c = glm::mix(c, Vec3(0.10f, 0.35f, 0.80f), std::min(1.0f, -d.y * 3));
                // A hash of the pixel decides where stars are, so every run draws the same sky.
                uint32_t h = seed ^ (static_cast<uint32_t>(f) * 73856093u) ^ (static_cast<uint32_t>(x) * 19349663u) ^
                             (static_cast<uint32_t>(y) * 83492791u);
                h ^= h >> 13;
                h *= 0x5bd1e995u;
                h ^= h >> 15;
                if (d.y > 0 && (h % 97) == 0) c = Vec3(0.6f + (h % 40) / 100.0f);
                img.Set(x, y, Vec4(c, 1));
            }
        }
        cube->faces[f] = std::move(img);
    }
    return cube;
}

}  // namespace engine
