#include "tools/icon/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace icon {

namespace {

// Everything is laid out on a unit square, y down, so the picture is the same at every size.
struct Paint {
    engine::Vec4 colour{0.0f};  // premultiplied

    void Over(engine::Vec3 c, float alpha) { colour = engine::Vec4(c * alpha, alpha) + colour * (1.0f - alpha); }
};

bool InRoundedSquare(float x, float y, float inset, float radius) {
    const float lo = inset + radius, hi = 1.0f - inset - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return dx * dx + dy * dy <= radius * radius && x >= inset && x <= 1 - inset && y >= inset && y <= 1 - inset;
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0f;
}

// Which side of the edge a->b the point is on, for the flag's triangle.
float Side(float x, float y, float ax, float ay, float bx, float by) {
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}

engine::Vec4 Sample(float x, float y) {
    Paint p;
    if (!InRoundedSquare(x, y, 0.03f, 0.2f)) return p.colour;
    // A dark rim, then the green lit from the top.
    p.Over(engine::Vec3(0.10f, 0.30f, 0.12f), 1.0f);
    if (InRoundedSquare(x, y, 0.055f, 0.175f)) {
        const float t = std::clamp((y - 0.05f) / 0.9f, 0.0f, 1.0f);
        p.Over(glm::mix(engine::Vec3(0.47f, 0.80f, 0.36f), engine::Vec3(0.20f, 0.55f, 0.22f), t), 1.0f);
    }
    // The hole, its lip catching the light on the far side.
    if (InEllipse(x, y, 0.64f, 0.72f, 0.17f, 0.065f)) p.Over(engine::Vec3(0.75f, 0.90f, 0.65f), 1.0f);
    if (InEllipse(x, y, 0.64f, 0.728f, 0.155f, 0.055f)) p.Over(engine::Vec3(0.05f, 0.09f, 0.05f), 1.0f);
    // The pole stands in the hole; the pennant flies to the right.
    if (x >= 0.628f && x <= 0.652f && y >= 0.13f && y <= 0.72f) p.Over(engine::Vec3(0.93f, 0.93f, 0.90f), 1.0f);
    if (Side(x, y, 0.652f, 0.13f, 0.90f, 0.245f) >= 0 && Side(x, y, 0.90f, 0.245f, 0.652f, 0.36f) >= 0 && x >= 0.652f) {
        p.Over(engine::Vec3(0.90f, 0.18f, 0.16f), 1.0f);
    }
    // The ball, with a soft shadow to its lower right and shading from a light at the top left.
    if (InEllipse(x, y, 0.34f, 0.79f, 0.15f, 0.05f)) p.Over(engine::Vec3(0.0f), 0.3f);
    const float bx = (x - 0.31f) / 0.145f, by = (y - 0.67f) / 0.145f;
    if (bx * bx + by * by <= 1.0f) {
        const engine::Vec3 normal(bx, by, std::sqrt(std::max(0.0f, 1.0f - bx * bx - by * by)));
        const float lit = std::max(0.0f, glm::dot(normal, glm::normalize(engine::Vec3(-0.5f, -0.6f, 0.7f))));
        const float shine = std::pow(lit, 24.0f);
        p.Over(engine::Vec3(0.62f + 0.36f * lit + 0.2f * shine), 1.0f);
    }
    return p.colour;
}

}  // namespace

engine::Bitmap PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    engine::Bitmap out(size, size, 4);
    constexpr int kSub = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            engine::Vec4 sum(0.0f);
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    sum += Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                }
            }
            sum /= float(kSub * kSub);
            // Back from premultiplied: the bitmap holds straight alpha.
            const engine::Vec3 rgb = sum.a > 0 ? engine::Vec3(sum) / sum.a : engine::Vec3(0.0f);
            out.Set(px, py, engine::Vec4(glm::clamp(rgb, 0.0f, 1.0f), sum.a));
        }
    }
    return out;
}

}  // namespace icon
