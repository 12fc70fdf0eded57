/*
 * Paints the interface's pictures in code. A shape is a signed distance function, negative inside,
 * which Draw samples at pixel centres and Cover turns into antialiased alpha. Shapes combine by
 * arithmetic: the minimum of two distances joins them, the maximum intersects them, and the
 * maximum with a negated distance cuts a hole. Kept shares each painted picture between callers
 * under a text key, while PaintScope decides whether pixels are painted at all. Ball pictures can
 * also come from image files, with the painted ball as fallback.
 */
#include "game/play/HudArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "game/play/PaintScope.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Coverage of a shape given as a signed distance (negative inside), antialiased over a pixel.
float Cover(float sd) { return std::clamp(0.5f - sd, 0.0f, 1.0f); }

// A square picture from a function of the pixel centre in [-1, 1]^2 (y up) and the pixel size.
engine::Sprite Draw(int n, const std::function<Vec4(Vec2 p, float px)>& shade, Vec4 border = Vec4(0)) {
    engine::Bitmap img(n, n, 4);
    // One pixel's width in picture units. Shapes measured in those units divide their distance by
    // it, because Cover expects pixels: at n = 96 a distance of 0.0208 is one pixel.
    const float px = 2.0f / static_cast<float>(n);
    // With painting off the loop never runs, but the sprite still gets a texture of the normal
    // size and its border.
    for (int y = 0; y < n && PaintScope::Painting(); ++y) {
        for (int x = 0; x < n; ++x) {
            // Bitmap rows run downwards while p.y points up, hence the flip: for n = 64, row 0 has
            // p.y = 0.984.
            const Vec2 p((static_cast<float>(x) + 0.5f) * px - 1, 1 - (static_cast<float>(y) + 0.5f) * px);
            img.Set(x, y, glm::clamp(shade(p, px), Vec4(0), Vec4(1)));
        }
    }
    engine::Sprite s;
    s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
    s.border = border;
    return s;
}

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// The half size includes the rounding, so round must not exceed the smaller half. The first term
// measures outside the box and the second inside it. With half (1, 1), round 0.2 and p = (1.5, 0)
// from the centre, d is (0.7, -0.8) and the result 0.7 - 0.2 = 0.5.
float Box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    const Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

// Signed distance to a five-pointed star of outer radius r.
float StarSd(Vec2 p, float r) {
    const float pi = 3.14159265f;
    float best = 1e9f;
    bool inside = false;
    Vec2 pts[10];
    // The outline's ten corners alternate between r and 0.45 r in steps of 36 degrees, starting
    // with the tip at the top.
    for (int i = 0; i < 10; ++i) {
        const float a = pi / 2 + static_cast<float>(i) * pi / 5;
        const float rr = (i % 2 == 0) ? r : r * 0.45f;
        pts[i] = Vec2(std::cos(a), std::sin(a)) * rr;
    }
    for (int i = 0, j = 9; i < 10; j = i++) {
        const Vec2 a = pts[j], b = pts[i];
        const Vec2 e = b - a, w = p - a;
        // Clamping keeps the nearest point on the edge itself, not on its extension. A radius of
        // zero would make the edges zero long and divide by zero here.
        const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        best = std::min(best, glm::length(w - e * t));
        // Even-odd test: each edge crossed by a ray going right from p flips the state. The height
        // comparison comes first and rules out level edges, so b.y - a.y is never zero in the
        // division.
        if (((a.y > p.y) != (b.y > p.y)) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

Vec4 White(float a) { return Vec4(1, 1, 1, a); }

// Every picture is the same each time it is painted and textures never change, so each one
// is painted once per process and shared by every scene that shows it (a retry, the next
// course, the solver's thousands of plays). Blank pictures for a World that shows nothing
// cost only their allocation and are not kept.
engine::Sprite Kept(const std::string& key, const std::function<engine::Sprite()>& paint) {
    // Tested before the cache, so a blank picture can't be stored under a key and later reach a
    // World that does paint.
    if (!PaintScope::Painting()) return paint();
    static std::mutex mutex;
    static std::map<std::string, engine::Sprite, std::less<>> kept;
    {
        std::lock_guard lock(mutex);
        // The key alone decides a hit, so it must contain every parameter that changes the
        // picture, as the star count and arrow side do.
        if (auto it = kept.find(key); it != kept.end()) return it->second;
    }
    // Painted outside the lock: two threads may both paint a picture once, and the first one kept wins.
    engine::Sprite painted = paint();
    std::lock_guard lock(mutex);
    return kept.try_emplace(key, std::move(painted)).first->second;
}

}  // namespace

engine::Sprite HudArt::Frame() {
    return Kept("Frame", [&] {
        const int n = 64;
        const float r = 20;
        return Draw(
            n,
            [&](Vec2 p, float px) {
                // This shape is measured in pixels, from 0 to 64, so its distance goes to Cover
                // undivided.
                const Vec2 q = (p + Vec2(1)) / px;  // pixels
                // The half size of 31 around 32 leaves a margin of one pixel on each side for the
                // soft edge.
                const float sd = Box(q, Vec2(n / 2.0f), Vec2(n / 2.0f - 1), r);
                return White(Cover(sd));
            },
            Vec4(r));
    });
}

engine::Sprite HudArt::Disc() {
    return Kept("Disc", [&] {
        // A radius of 0.97 leaves about 1.4 pixels before the picture's border, enough for the
        // soft edge.
        return Draw(96, [](Vec2 p, float px) { return White(Cover(Circle(p, Vec2(0), 0.97f) / px)); });
    });
}

engine::Sprite HudArt::Star() {
    return Kept("Star", [&] {
        return Draw(96, [](Vec2 p, float px) {
            // The star's centre is lowered by 0.06 because its top tip reaches further from the
            // centre than its lower tips do.
            const float sd = StarSd(p - Vec2(0, -0.06f), 0.98f);
            // Pixels less than 0.09 from the outline, about four pixels, form a darker rim.
            const float rim = sd > -0.09f ? 0.72f : 1.0f;
            // Darkens the lower half towards the bottom: at p.y = -0.5 the factor is 0.94.
            const float shine = 1.0f - 0.12f * std::max(0.0f, -p.y);
            return Vec4(Vec3(rim * shine), Cover(sd / px));
        });
    });
}

engine::Sprite HudArt::StarRow(int count) {
    return Kept("StarRow" + std::to_string(count), [&] {
        const int w = 120, h = 48;
        engine::Bitmap img(w, h, 4);
        const float px = 2.0f / static_cast<float>(h);  // the star's frame spans the picture's height
        for (int y = 0; y < h && PaintScope::Painting(); ++y) {
            for (int x = 0; x < w; ++x) {
                const Vec2 p((static_cast<float>(x) + 0.5f - w / 2.0f) * px, 1 - (static_cast<float>(y) + 0.5f) * px);
                float sd = 1e9f;
                for (int i = 0; i < count; ++i) {
                    // Centres lie 1.75 apart around the middle: a count of 2 gives -0.875 and
                    // 0.875. Neighbouring side tips overlap slightly and the minimum merges them.
                    // A count of zero leaves sd huge, so the picture is transparent.
                    const float cx = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * 1.75f;
                    sd = std::min(sd, StarSd(p - Vec2(cx, -0.06f), 0.98f));
                }
                img.Set(x, y, White(Cover(sd / px)));
            }
        }
        engine::Sprite s;
        s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
        return s;
    });
}

engine::Sprite HudArt::Skull() {
    return Kept("Skull", [&] {
        return Draw(96, [](Vec2 p, float px) {
            float head = std::min(Circle(p, Vec2(0, 0.18f), 0.72f), Box(p, Vec2(0, -0.45f), Vec2(0.42f, 0.3f), 0.1f));
            const float holes = std::min({Circle(p, Vec2(-0.3f, 0.1f), 0.2f), Circle(p, Vec2(0.3f, 0.1f), 0.2f),
                                          Box(p, Vec2(0, -0.22f), Vec2(0.06f, 0.1f), 0.03f),
                                          Box(p, Vec2(-0.15f, -0.62f), Vec2(0.04f, 0.14f)),
                                          Box(p, Vec2(0.15f, -0.62f), Vec2(0.04f, 0.14f))});
            // Cuts the two round holes, the middle slot and the two lower slots out of the head.
            head = std::max(head, -holes);
            return White(Cover(head / px));
        });
    });
}

engine::Sprite HudArt::Binoculars() {
    return Kept("Binoculars", [&] {
        return Draw(96, [](Vec2 p, float px) {
            const float outer = std::min({Circle(p, Vec2(-0.42f, -0.2f), 0.4f), Circle(p, Vec2(0.42f, -0.2f), 0.4f),
                                          Box(p, Vec2(-0.36f, 0.25f), Vec2(0.2f, 0.35f), 0.08f),
                                          Box(p, Vec2(0.36f, 0.25f), Vec2(0.2f, 0.35f), 0.08f),
                                          Box(p, Vec2(0, 0.1f), Vec2(0.2f, 0.12f))});
            const float lens = std::min(Circle(p, Vec2(-0.42f, -0.2f), 0.22f), Circle(p, Vec2(0.42f, -0.2f), 0.22f));
            const float shape = std::max(outer, -lens);
            return White(Cover(shape / px));
        });
    });
}

engine::Sprite HudArt::Shot() {
    return Kept("Shot", [&] {
        return Draw(96, [](Vec2 p, float px) {
            const float ball = Circle(p, Vec2(0.1f, -0.35f), 0.3f);
            const float tee = Box(p, Vec2(0.1f, -0.78f), Vec2(0.07f, 0.14f));
            // The absolute value turns a circle into a band, here 0.06 to either side of radius
            // 0.62.
            const float arc = std::abs(Circle(p, Vec2(0.1f, -0.35f), 0.62f)) - 0.06f;
            // Keeps only the part of the band with x above 0.25 and y above -0.3.
            const float arcPart = std::max(arc, std::max(-p.x + 0.25f, -p.y - 0.3f));
            const float flag = Box(p, Vec2(-0.55f, 0.45f), Vec2(0.03f, 0.45f));
            const float pennant = std::max(Box(p, Vec2(-0.35f, 0.7f), Vec2(0.2f, 0.17f)), p.x - 0.2f);
            return White(Cover(std::min({ball, tee, arcPart, flag, pennant}) / px));
        });
    });
}

engine::Sprite HudArt::RotateArrow(bool right) {
    return Kept(right ? "RotateArrowRight" : "RotateArrowLeft", [&] {
        return Draw(96, [right](Vec2 p, float px) {
            // Mirrors the sample point, so both directions share one drawing.
            if (right) p.x = -p.x;
            // An arc from the top round the left side, ending in an arrow head pointing down-right.
            const float ring = std::abs(Circle(p, Vec2(0.05f, 0), 0.55f)) - 0.13f;
            // The ring with its lower right quarter left open for the arrow head.
            const float arcCut = std::max(ring, (p.y < -0.15f && p.x > 0.05f) ? 1.0f : -1.0f);
            const Vec2 tip(0.62f, -0.38f);
            const Vec2 d = p - tip;
            // Three half-planes bound a triangle with its base 0.02 below the point named tip and
            // its apex 0.34 above it. The slanted sides' values grow about 1.49 times as fast as
            // real distance, and the factor 0.7 roughly evens that out for the soft edge.
            const float head = std::max({-d.y - 0.02f, d.y - d.x * 1.1f - 0.34f, d.x * 1.1f + d.y - 0.34f}) * 0.7f;
            return White(Cover(std::min(arcCut, head) / px));
        });
    });
}

engine::Sprite HudArt::Pause() {
    return Kept("Pause", [&] {
        return Draw(64, [](Vec2 p, float px) {
            const float bars = std::min(Box(p, Vec2(-0.28f, 0), Vec2(0.14f, 0.55f), 0.05f),
                                        Box(p, Vec2(0.28f, 0), Vec2(0.14f, 0.55f), 0.05f));
            return White(Cover(bars / px));
        });
    });
}

engine::Sprite HudArt::Ring() {
    return Kept("Ring", [&] {
        return Draw(96,
                    [](Vec2 p, float px) { return White(Cover((std::abs(Circle(p, Vec2(0), 0.8f)) - 0.12f) / px)); });
    });
}

engine::Sprite HudArt::PowerBar() {
    return Kept("PowerBar", [&] {
        engine::Bitmap img(16, 64, 4);
        for (int y = 0; y < 64 && PaintScope::Painting(); ++y) {
            // Dividing by 63, not 64, makes the top row exactly 1 and the bottom row exactly 0.
            const float t = 1.0f - static_cast<float>(y) / 63.0f;  // 0 at the bottom
            // Green at the bottom blends to yellow at half height, then to red at the top. At t =
            // 0.25 the colour is midway between green and yellow.
            const Vec3 c = t < 0.5f ? glm::mix(Vec3(0.25f, 0.85f, 0.3f), Vec3(1.0f, 0.9f, 0.2f), t * 2)
                                    : glm::mix(Vec3(1.0f, 0.9f, 0.2f), Vec3(0.95f, 0.2f, 0.15f), (t - 0.5f) * 2);
            for (int x = 0; x < 16; ++x) {
                const float edge = (x == 0 || x == 15) ? 0.6f : 1.0f;
                img.Set(x, y, Vec4(c * edge, 1));
            }
        }
        engine::Sprite s;
        s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
        return s;
    });
}

engine::Sprite HudArt::BallPicture(int n) {
    return Kept("Ball" + std::to_string(n), [&] {
        const bool unknown = n < 0 || n >= 36;
        // Spread the balls' hues round the wheel; every fourth is white with a coloured band.
        const float hue = std::fmod(static_cast<float>(n) * 0.2763f, 1.0f);
        // Converts the hue to a fully saturated colour: hue 0 gives (1, 0, 0), pure red. Ball 0
        // therefore has a white body and a dark red band.
        const Vec3 base = glm::clamp(glm::abs(glm::mod(Vec3(hue * 6) + Vec3(0, 4, 2), Vec3(6)) - Vec3(3)) - Vec3(1),
                                     Vec3(0), Vec3(1));
        const Vec3 body = unknown ? Vec3(0.55f) : (n % 4 == 0 ? Vec3(0.97f) : glm::mix(base, Vec3(1), 0.2f));
        const Vec3 band = unknown ? Vec3(0.55f) : glm::mix(base, Vec3(0.1f), 0.2f);
        return Draw(128, [=](Vec2 p, float px) {
            const float sd = Circle(p, Vec2(0), 0.9f);
            // Beyond one pixel outside the edge the coverage is zero anyway, so shading is
            // skipped.
            if (sd > px) return Vec4(0);
            // Height of a sphere of radius 0.9 above the picture plane, scaled to make nrm a unit
            // normal. The maximum with zero protects the square root on the soft edge, where p
            // lies slightly outside the sphere.
            const float z = std::sqrt(std::max(0.0f, 0.81f - glm::dot(p, p))) / 0.9f;
            const Vec3 nrm(p.x / 0.9f, p.y / 0.9f, z);
            const float light = 0.35f + 0.65f * std::max(0.0f, glm::dot(nrm, glm::normalize(Vec3(-0.4f, 0.6f, 0.7f))));
            Vec3 c = (n % 4 == 0 && !unknown && std::abs(p.y) < 0.22f) ? band : body;
            // Dimples.
            const Vec2 cell = glm::fract(p * 5.0f) - Vec2(0.5f);
            // The pattern repeats every 0.2 units, and the darkened spot in each cell has a radius
            // of 0.036.
            if (!unknown && glm::length(cell) < 0.18f) c *= 0.92f;
            c *= light;
            const float shine = std::pow(std::max(0.0f, glm::dot(nrm, glm::normalize(Vec3(-0.3f, 0.5f, 1.0f)))), 30.0f);
            // Added after the light factor so that shading doesn't dim the highlight. Sums above 1
            // are clamped by Draw.
            c += Vec3(shine * 0.5f);
            // An item outside the known balls shows a grey ball marked with a white star.
            if (unknown && StarSd(p * 1.8f, 0.98f) < 0) c = Vec3(1);
            return Vec4(c, Cover(sd / px));
        });
    });
}

engine::Sprite HudArt::BallPicture(const std::filesystem::path& contentRoot, int n) {
    // Numbers outside 0 to 35 have no file name here and go straight to the painted ball, which
    // also guarantees that two digits are enough below.
    if (n < 0 || n >= 36) return BallPicture(n);
    char name[16];
    std::snprintf(name, sizeof name, "Ball%02d.png", n);
    const std::filesystem::path file = contentRoot / kBallPictureFolder / name;
    std::error_code ec;
    // The error_code form returns false on a file system error where the other form would throw,
    // so such errors also end in the painted ball.
    if (!std::filesystem::is_regular_file(file, ec)) {
        engine::Log::Line("HudArt", "no ball picture ", file.string(), "; drawing a stand-in");
        return BallPicture(n);
    }
    // An unreadable file has already been logged by the loader.
    std::optional<engine::Bitmap> img = engine::LoadBitmapFile(file);
    if (!img) return BallPicture(n);
    engine::Sprite s;
    // File pictures bypass Kept: each successful call makes its own texture, whether or not
    // painting is on.
    s.texture = std::make_shared<const engine::Texture>(std::move(*img), engine::Texture::Wrap::Clamp);
    return s;
}

}  // namespace game
