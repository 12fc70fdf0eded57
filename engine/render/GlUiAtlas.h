// One GL texture that holds the UI's small clamped textures (text labels, frames)
// and a white block for plain colours, so runs of UI quads with different
// pictures still draw in one call. Textures are copied in on first use with a
// one-pixel border repeated around them (so linear filtering never reads a
// neighbour) and dropped when their last reference goes; when the atlas is full
// it starts over. Needs the GL context current.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class GlUiAtlas {
public:
    /// Size in texels; the showcase's whole canvas needs under half of the default.
    explicit GlUiAtlas(int width = 1024, int height = 512);
    ~GlUiAtlas();
    GlUiAtlas(const GlUiAtlas&) = delete;
    GlUiAtlas& operator=(const GlUiAtlas&) = delete;

    uint32_t id() const { return tex_; }
    /// Whether a texture may live here (clamped, linear, small enough).
    bool Accepts(const Texture& t) const;
    /// The texture's uv rectangle (u0, v0, u1, v1) in the atlas, copying it in if needed;
    /// nullopt when there is no room left.
    std::optional<Vec4> Place(const std::shared_ptr<const Texture>& t);
    /// Moves the uvs (one per vertex of `list`) of every command the atlas can hold into it, and
    /// returns for each command the GL texture to draw it with: the atlas, or `separate(texture)`
    /// for a texture that may not or cannot go in. A full atlas starts over once per call.
    std::vector<uint32_t> Assign(const UiDrawList& list, std::vector<Vec2>& uvs,
                                 const std::function<uint32_t(const std::shared_ptr<const Texture>&)>& separate);
    /// A uv point inside the white block.
    Vec2 white() const { return white_; }
    /// Forgets every texture (their space is reused from the next Place).
    void Reset();
    /// Drops textures nobody references any more; they free no space until the next Reset.
    void ReleaseUnused();

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        Vec4 uv;
    };
    int width_, height_;
    uint32_t tex_ = 0;
    int x_ = 0, y_ = 0, shelf_ = 0;
    Vec2 white_{0, 0};
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
