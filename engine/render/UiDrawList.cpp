/*
 * Gathers UI quads into one vertex array and one index array, with commands that tie ranges of
 * indices to a texture and clip. Both ways of adding a quad end in AddQuadUv, which either extends
 * the last command or starts a new one. Only the last command is compared, so quads keep the order
 * of the calls.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

namespace {
bool SameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}
}  // namespace

void UiDrawList::AddQuad(const std::array<Vec2, 4>& c, Vec4 uv, Vec4 color,
                         const std::shared_ptr<const Texture>& texture, const std::optional<PixelRect>& clip) {
    AddQuadUv(c, {Vec2(uv.x, uv.y), Vec2(uv.z, uv.y), Vec2(uv.z, uv.w), Vec2(uv.x, uv.w)}, color, texture, clip);
}

void UiDrawList::AddQuadUv(const std::array<Vec2, 4>& c, const std::array<Vec2, 4>& uv, Vec4 color,
                           const std::shared_ptr<const Texture>& texture, const std::optional<PixelRect>& clip) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({c[i], uv[i], color});
    if (commands_.empty() || commands_.back().texture != texture || !SameClip(commands_.back().clip, clip)) {
        // Pushed before this quad's indices, so firstIndex points at the first of them.
        commands_.push_back({texture, clip, static_cast<uint32_t>(indices_.size()), 0});
    }
    // Two triangles share a diagonal: the third quad has base 8 and gives 8, 9, 10 and 8, 10, 11.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    commands_.back().indexCount += 6;
}

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

}  // namespace engine
