// Whether a region of a screenshot shows a given text in real glyphs. The text is
// drawn again on the CPU with the game's own fonts and slid over the region's ink (the
// pixels of the text's colour); the best normalised correlation says how well the
// drawn letters match. The same is done with a row of the boxes drawn for characters
// no font has, so a screen that fell back to boxes scores no better than boxes do.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/ui/FontLibrary.h"

namespace glyphtest {

/// A rectangle of a bitmap in pixels, its top left at (x, y) counted from the top row.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

/// How well the text matches the region, and how well boxes of the same count do.
struct GlyphScore {
    float text = 0;
    float boxes = 0;
};

/// 1 where `isInk` holds for the pixel, else 0; the region is clipped to the bitmap.
inline std::vector<float> InkMask(const engine::Bitmap& shot, Region& r,
                                  const std::function<bool(engine::Vec4)>& isInk) {
    r.x = std::max(0, r.x);
    r.y = std::max(0, r.y);
    r.width = std::min(r.width, shot.width - r.x);
    r.height = std::min(r.height, shot.height - r.y);
    std::vector<float> mask(static_cast<size_t>(std::max(0, r.width * r.height)));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) mask[y * r.width + x] = isInk(shot.At(r.x + x, r.y + y)) ? 1.0f : 0.0f;
    return mask;
}

// Pearson correlation of the reference's coverage with the mask under it, best over every
// placement of the reference inside the region; 0 when the reference does not fit.
inline float BestCorrelation(const std::vector<float>& mask, const Region& r, const engine::Bitmap& ref) {
    if (ref.width > r.width || ref.height > r.height || ref.empty()) return 0;
    std::vector<float> cover(static_cast<size_t>(ref.width * ref.height));
    double sumR = 0, sumRR = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            const float a = ref.At(x, y).a;
            cover[y * ref.width + x] = a;
            sumR += a;
            sumRR += a * a;
        }
    }
    const double n = static_cast<double>(cover.size());
    const double varR = sumRR - sumR * sumR / n;
    if (varR <= 0) return 0;
    float best = 0;
    for (int oy = 0; oy + ref.height <= r.height; ++oy) {
        for (int ox = 0; ox + ref.width <= r.width; ++ox) {
            double sumS = 0, sumRS = 0;
            for (int y = 0; y < ref.height; ++y) {
                const float* row = &mask[(oy + y) * r.width + ox];
                const float* c = &cover[y * ref.width];
                for (int x = 0; x < ref.width; ++x) {
                    sumS += row[x];
                    sumRS += row[x] * c[x];
                }
            }
            // The mask is 0 or 1, so its sum of squares is its sum.
            const double varS = sumS - sumS * sumS / n;
            if (varS <= 0) continue;
            const double cov = sumRS - sumR * sumS / n;
            best = std::max(best, static_cast<float>(cov / std::sqrt(varR * varS)));
        }
    }
    return best;
}

/// Scores `utf8` drawn at `sizePx` against the ink of `region` (grown by a margin).
inline GlyphScore MatchGlyphs(const engine::Bitmap& shot, Region region, const std::string& utf8, int sizePx,
                              const std::function<bool(engine::Vec4)>& isInk) {
    constexpr int kMargin = 6;
    region.x -= kMargin;
    region.y -= kMargin;
    region.width += 2 * kMargin;
    region.height += 2 * kMargin;
    const std::vector<float> mask = InkMask(shot, region, isInk);
    engine::FontLibrary fonts;
    engine::TextStyle style;
    style.sizePx = sizePx;
    const auto draw = [&](const std::string& s) { return fonts.Render(fonts.Layout(s, style), style); };
    // A character in Unicode's last private plane, which no installed font covers.
    std::string boxes;
    for (size_t i = 0; i < engine::DecodeUtf8(utf8).size(); ++i) boxes += "\xF4\x8F\xBF\xBD";
    return {BestCorrelation(mask, region, draw(utf8)), BestCorrelation(mask, region, draw(boxes))};
}

/// Mean absolute difference of the RGB channels of two bitmaps over one region, 0..1.
inline float RegionDifference(const engine::Bitmap& a, const engine::Bitmap& b, const Region& r) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min({r.y + r.height, a.height, b.height}); ++y) {
        for (int x = std::max(0, r.x); x < std::min({r.x + r.width, a.width, b.width}); ++x) {
            const engine::Vec4 d = glm::abs(a.At(x, y) - b.At(x, y));
            sum += (d.r + d.g + d.b) / 3;
            ++n;
        }
    }
    return n > 0 ? static_cast<float>(sum / n) : 0;
}

}  // namespace glyphtest
