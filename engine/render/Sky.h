// What a camera with the Skybox clear flag shows behind the scene: a vertical
// colour gradient or a cube map.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SkyKind { Gradient, CubeMap };

struct SkySettings {
    SkyKind kind = SkyKind::Gradient;
    Vec4 top{0.30f, 0.55f, 0.90f, 1};
    Vec4 horizon{0.80f, 0.90f, 1.00f, 1};
    Vec4 bottom{0.35f, 0.40f, 0.45f, 1};
    std::shared_ptr<const CubeMap> cubeMap;  ///< used when kind is CubeMap; missing: the gradient
};

/// A night sky with stars and a planet's glow below the horizon, generated from a seed.
std::shared_ptr<const CubeMap> MakeStarfieldCubeMap(int faceSize, uint32_t seed);

}  // namespace engine
