// How a mesh is drawn: colour, texture with offset and scale, lit or unlit, and
// its blending. Every MeshRenderer owns its own Material value, so changing one
// piece's colour (the occlusion fade) never reaches another piece.
#pragma once

#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Opaque,       ///< alpha ignored
    Fade,         ///< opaque while alpha is 1, blended below it, not drawn at alpha 0
    Transparent,  ///< always blended (glass, water)
};

struct Material {
    /// Multiplies the texture; its alpha fades Fade and Transparent materials.
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<const Texture> texture;  ///< none: plain colour
    Vec2 textureOffset{0, 0};                ///< added to the UVs; animate it to scroll
    Vec2 textureScale{1, 1};
    BlendMode blend = BlendMode::Opaque;
    /// Off: the colour shows as it is, whatever the light.
    bool lit = true;
    /// Whether the piece goes into the shadow map / is darkened by it.
    bool castShadows = true;
    bool receiveShadows = true;

    /// True when this draw goes through the blended pass.
    bool IsBlended() const { return blend == BlendMode::Transparent || (blend == BlendMode::Fade && color.a < 0.999f); }
    /// False when the material shows nothing (a faded-out piece).
    bool IsVisible() const { return blend == BlendMode::Opaque || color.a > 0.001f; }
};

}  // namespace engine
