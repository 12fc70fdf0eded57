// Coloured, textured quads in screen pixels (origin bottom left), built by the
// UI each frame and drawn over the 3-D views in order. Runs of quads with the
// same texture and clip rectangle become one draw.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    Vec2 position;  ///< screen pixels
    Vec2 uv;
    Vec4 color;
};

/// Pixel rectangle, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct UiDrawCommand {
    std::shared_ptr<const Texture> texture;  ///< none: plain white
    std::optional<PixelRect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    /// Adds a quad; corners go bottom-left, bottom-right, top-right, top-left, with uv rectangle
    /// (u0, v0) at the bottom left to (u1, v1) at the top right.
    void AddQuad(const std::array<Vec2, 4>& corners, Vec4 uvRect, Vec4 color,
                 const std::shared_ptr<const Texture>& texture, const std::optional<PixelRect>& clip);
    /// Same with a uv per corner.
    void AddQuadUv(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Vec4 color,
                   const std::shared_ptr<const Texture>& texture, const std::optional<PixelRect>& clip);
    void Clear();
    /// Quads added since the last Clear.
    int quadCount() const { return static_cast<int>(indices_.size() / 6); }
    bool empty() const { return commands_.empty(); }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
