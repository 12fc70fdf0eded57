// What a graphic uses to add its quads: it works in the element's own canvas
// units and the builder maps them to the screen, applies the group alpha and the
// clip rectangle, and appends to the frame's draw list.
#pragma once

#include <array>
#include <glm/mat3x3.hpp>
#include <memory>
#include <optional>

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiMeshBuilder {
public:
    UiMeshBuilder(UiDrawList& list, const glm::mat3& toScreen, float alpha, std::optional<PixelRect> clip)
        : list_(list), toScreen_(toScreen), alpha_(alpha), clip_(clip) {}

    /// An axis-aligned local rectangle with a uv rectangle (u0, v0, u1, v1).
    void Rect(const UiRect& r, Vec4 uv, Vec4 color, const std::shared_ptr<const Texture>& texture) {
        Quad({r.min(), Vec2(r.x + r.width, r.y), r.max(), Vec2(r.x, r.y + r.height)},
             {Vec2(uv.x, uv.y), Vec2(uv.z, uv.y), Vec2(uv.z, uv.w), Vec2(uv.x, uv.w)}, color, texture);
    }
    /// Any local quad (a triangle repeats its last corner), corners in order around it.
    void Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Vec4 color,
              const std::shared_ptr<const Texture>& texture) {
        std::array<Vec2, 4> s;
        for (int i = 0; i < 4; ++i) s[i] = Vec2(toScreen_ * glm::vec3(corners[i], 1));
        color.a *= alpha_;
        if (color.a <= 0.0f) return;
        list_.AddQuadUv(s, uvs, color, texture, clip_);
    }
    float pixelsPerUnit() const { return glm::length(glm::vec2(toScreen_[0])); }

private:
    UiDrawList& list_;
    glm::mat3 toScreen_;
    float alpha_;
    std::optional<PixelRect> clip_;
};

}  // namespace engine
