/*
 * Turns a sprite or plain colour into quads for the UI mesh. Configure stores the settings and a
 * texture path, Awake loads that path, and Populate then picks one of three ways to cover the
 * element's rectangle. Positions and texture coordinates are worked out side by side, so each
 * piece of the rectangle shows its matching piece of the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathTypes.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Configure(Props& p) {
    p.Vec4("color", color);
    p.Bool("raycastTarget", raycastTarget);
    p.String("texture", texturePath_);
    std::string t, m;
    // A word other than "sliced" or "filled" selects Simple.
    if (p.String("type", t)) type = t == "sliced" ? Type::Sliced : t == "filled" ? Type::Filled : Type::Simple;
    p.Vec4("border", sprite.border);
    if (p.String("fillMethod", m)) {
        fillMethod = m == "vertical" ? FillMethod::Vertical
                     : m == "radial" ? FillMethod::Radial360
                                     : FillMethod::Horizontal;
    }
    p.Float("fillAmount", fillAmount);
    p.Int("fillOrigin", fillOrigin);
}

void Image::Awake() {
    // A texture already assigned to the sprite wins over the configured path.
    if (!texturePath_.empty() && !sprite.texture)
        sprite.texture = Texture::Load(world().resources().root() / texturePath_);
}

void Image::Populate(UiMeshBuilder& b, const RectTransform& rt) {
    const Vec4 c = drawColor();
    const UiRect& r = rt.rect();
    // Besides skipping empty elements, this keeps the divisions by width and height in the radial
    // fill valid.
    if (r.width <= 0 || r.height <= 0) return;
    switch (type) {
        case Type::Simple:
            b.Rect(r, sprite.uv, c, sprite.texture);
            break;
        case Type::Sliced:
            PopulateSliced(b, r, c);
            break;
        case Type::Filled:
            PopulateFilled(b, r, c);
            break;
    }
}

void Image::PopulateSliced(UiMeshBuilder& b, const UiRect& r, Vec4 c) {
    // Borders are stored in texture pixels. Positions use them divided by pixelsPerUnit, while
    // texture coordinates use them divided by the texture size: a border of 12 on a 48 pixel wide
    // texture at 2 pixels per unit is 6 units wide and covers 0.25 of u.
    const Vec4 bd = sprite.border / std::max(1e-4f, sprite.pixelsPerUnit);
    const float tw = sprite.texture ? static_cast<float>(sprite.texture->width()) : 1.0f;
    const float th = sprite.texture ? static_cast<float>(sprite.texture->height()) : 1.0f;
    // Borders shrink together when the rectangle is smaller than they are.
    const float sx = std::min(1.0f, r.width / std::max(1e-4f, bd.x + bd.z));
    // Top and bottom borders of 10 in a height of 15 give 0.75, so each becomes 7.5 and the middle
    // row has no height left.
    const float sy = std::min(1.0f, r.height / std::max(1e-4f, bd.y + bd.w));
    const float xs[4] = {r.x, r.x + bd.x * sx, r.x + r.width - bd.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + bd.y * sy, r.y + r.height - bd.w * sy, r.y + r.height};
    const Vec4 uv = sprite.uv;
    const float us[4] = {uv.x, uv.x + sprite.border.x / tw, uv.z - sprite.border.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + sprite.border.y / th, uv.w - sprite.border.w / th, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Drops cells without area, such as those of a zero border or a squeezed-out middle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            b.Rect(UiRect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, Vec4(us[i], vs[j], us[i + 1], vs[j + 1]),
                   c, sprite.texture);
        }
    }
}

void Image::PopulateFilled(UiMeshBuilder& b, const UiRect& r, Vec4 c) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    const Vec4 uv = sprite.uv;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect q = r;
        Vec4 quv = uv;
        const bool horiz = fillMethod == FillMethod::Horizontal;
        const bool fromEnd = fillOrigin == 1;
        if (horiz) {
            q.width = r.width * f;
            if (fromEnd) q.x = r.x + r.width - q.width;
            // The texture range is cut by the same fraction as the rectangle, so the picture is
            // uncovered rather than squeezed. With u from 0 to 1, a quarter fill from the right
            // shows u from 0.75 to 1.
            const float du = (uv.z - uv.x) * f;
            quv = fromEnd ? Vec4(uv.z - du, uv.y, uv.z, uv.w) : Vec4(uv.x, uv.y, uv.x + du, uv.w);
        } else {
            q.height = r.height * f;
            if (fromEnd) q.y = r.y + r.height - q.height;
            const float dv = (uv.w - uv.y) * f;
            quv = fromEnd ? Vec4(uv.x, uv.w - dv, uv.z, uv.w) : Vec4(uv.x, uv.y, uv.z, uv.y + dv);
        }
        b.Rect(q, quv, c, sprite.texture);
        return;
    }
    // Radial: a fan of thin triangles from the centre, swept from the origin side.
    const Vec2 centre = r.center();
    // Angles run anticlockwise from the right with y up, so origins 0, 1, 2 and 3 give -90, -180,
    // -270 and -360 degrees: bottom, left, top, right.
    const float start = (-90.0f - 90.0f * fillOrigin) * kDegToRad;
    const float sweep = f * 6.2831853f * (fillClockwise ? -1.0f : 1.0f);
    // At most 7.5 degrees a segment: half a turn uses 24.
    const int segments = std::max(1, static_cast<int>(std::ceil(f * 48)));
    auto edge = [&](float a) {
        // The point where the ray at angle a leaves the rectangle.
        const Vec2 d(std::cos(a), std::sin(a));
        // The nearer of the two side distances is where the ray leaves. A ray almost parallel to a
        // pair of sides gets a huge distance, so the other pair decides and nothing divides by
        // zero.
        const float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e9f;
        const float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    auto uvAt = [&](Vec2 p) {
        return Vec2(uv.x + (uv.z - uv.x) * (p.x - r.x) / r.width, uv.y + (uv.w - uv.y) * (p.y - r.y) / r.height);
    };
    for (int s = 0; s < segments; ++s) {
        const Vec2 p0 = edge(start + sweep * s / segments), p1 = edge(start + sweep * (s + 1) / segments);
        // Repeating p1 folds the quad into a triangle.
        b.Quad({centre, p0, p1, p1}, {uvAt(centre), uvAt(p0), uvAt(p1), uvAt(p1)}, c, sprite.texture);
    }
}

}  // namespace engine
