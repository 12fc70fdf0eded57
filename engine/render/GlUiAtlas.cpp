/*
 * Packs small UI textures into one shared GL texture, so that commands using different images, or
 * none, can be drawn with the same binding. Assign drives the work: it filters textures through
 * Accepts, has Place copy new ones in, then rewrites the list's UVs to atlas coordinates and
 * returns a texture id per command. The cursor and the entry map must agree with the texture's
 * contents, so Reset restarts them together. A GL context must be current.
 */
#include "engine/render/GlUiAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr int kWhite = 4;  // side of the white block in the corner
}

GlUiAtlas::GlUiAtlas(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are uploaded, and the default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Reset();
}

GlUiAtlas::~GlUiAtlas() {
    if (tex_) glDeleteTextures(1, &tex_);
}

bool GlUiAtlas::Accepts(const Texture& t) const {
    // Clamping and linear filtering are properties of the whole atlas. The size limits also ensure
    // that an accepted texture fits the width of an empty shelf, so only height can run out in
    // Place.
    return t.wrap() == Texture::Wrap::Clamp && t.filter() == Texture::Filter::Linear && !t.image().empty() &&
           t.width() + 2 <= width_ / 2 && t.height() + 2 <= height_ / 4;
}

void GlUiAtlas::Reset() {
    entries_.clear();
    const std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhite, kWhite, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The middle of the block, texel position (2, 2), keeps linear filtering on white texels only.
    white_ = Vec2(kWhite * 0.5f / width_, kWhite * 0.5f / height_);
    x_ = kWhite;
    y_ = 0;
    shelf_ = kWhite;
}

void GlUiAtlas::ReleaseUnused() {
    // Only the lookup entries go; their atlas space is not reused until Reset.
    std::erase_if(entries_, [](const auto& kv) { return kv.second.owner.expired(); });
}

std::optional<Vec4> GlUiAtlas::Place(const std::shared_ptr<const Texture>& t) {
    auto it = entries_.find(t.get());
    // Comparing the owner catches a new texture allocated at a dead one's address.
    if (it != entries_.end() && it->second.owner.lock() == t) return it->second.uv;
    const Bitmap& src = t->image();
    const int w = src.width + 2, h = src.height + 2;
    // Shelves fill left to right, then a new shelf starts above the tallest of the last one.
    if (x_ + w > width_) {
        y_ += shelf_;
        x_ = 0;
        shelf_ = 0;
    }
    if (y_ + h > height_) return std::nullopt;
    // The copy goes bottom row first (GL's v = 0) with its edge pixels repeated once around it.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // With a source height of 3, rows 0 to 4 read source rows 2, 2, 1, 0, 0.
        const int sy = src.height - 1 - std::clamp(y - 1, 0, src.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - 1, 0, src.width - 1);
            const uint8_t* s = &src.pixels[(static_cast<size_t>(sy) * src.width + sx) * src.channels];
            uint8_t* d = &px[(static_cast<size_t>(y) * w + x) * 4];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = src.channels == 4 ? s[3] : 255;
        }
    }
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x_, y_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const float sw = static_cast<float>(width_), sh = static_cast<float>(height_);
    // The UVs leave out the border: a 30 texel wide image placed at x = 4 spans 5 to 35, and the
    // cursor moves to 36.
    const Vec4 uv((x_ + 1) / sw, (y_ + 1) / sh, (x_ + 1 + src.width) / sw, (y_ + 1 + src.height) / sh);
    entries_[t.get()] = Entry{t, uv};
    x_ += w;
    shelf_ = std::max(shelf_, h);
    return uv;
}

std::vector<uint32_t> GlUiAtlas::Assign(
    const UiDrawList& list, std::vector<Vec2>& uvs,
    const std::function<uint32_t(const std::shared_ptr<const Texture>&)>& separate) {
    const auto& cmds = list.commands();
    const auto& idx = list.indices();
    std::vector<std::optional<Vec4>> placed(cmds.size());
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool full = false;
        for (size_t i = 0; i < cmds.size(); ++i) {
            const auto& t = cmds[i].texture;
            placed[i].reset();
            if (!t || !Accepts(*t)) continue;
            placed[i] = Place(t);
            full = full || !placed[i];
        }
        // Reset invalidates UVs placed earlier in this pass, so the second pass places everything
        // again; what still doesn't fit goes to `separate`.
        if (!full || attempt == 1) break;
        Reset();  // full: start over once with only what this list shows
    }
    std::vector<uint32_t> texOf(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        const auto& t = cmds[i].texture;
        const bool inAtlas = !t || placed[i].has_value();
        texOf[i] = inAtlas ? tex_ : separate(t);
        if (!inAtlas) continue;
        // Without a texture the rectangle has zero size, so every UV collapses onto the white
        // point.
        const Vec4 r = t ? *placed[i] : Vec4(white_, white_);
        // Each quad is four consecutive vertices starting at its first index.
        for (uint32_t k = cmds[i].firstIndex; k < cmds[i].firstIndex + cmds[i].indexCount; k += 6) {
            for (uint32_t v = idx[k]; v < idx[k] + 4 && v < uvs.size(); ++v) {
                // UVs are remapped in place, so `uvs` must hold the original coordinates on entry
                // and no vertex may be shared between quads.
                uvs[v] = Vec2(r.x, r.y) + uvs[v] * Vec2(r.z - r.x, r.w - r.y);
            }
        }
    }
    return texOf;
}

}  // namespace engine
