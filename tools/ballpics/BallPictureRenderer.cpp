#include "tools/ballpics/BallPictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/play/PlayComponents.h"

namespace ballpics {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Each picture pixel is the mean of kSamples x kSamples samples: smooth edges on the
// silhouette and on the thin rings.
constexpr int kSamples = 4;
// The game scene's ambient light; the sun is a little softer than in play so a white
// ball keeps its shading in a small picture.
constexpr Vec3 kAmbient{0.42f, 0.45f, 0.52f};
constexpr float kSun = 0.8f;
// A highlight the game's shader does not draw: in a picture a few pixels across it is
// what tells a ball from a disc.
constexpr float kShine = 0.35f;
constexpr float kShinePower = 40.0f;

struct View {
    Vec3 right, up, forward;
    Vec3 toLight, half;
    float scale = 1;  // supersampled pixels per world unit
    float centre = 0;
    Vec2 shift{0, 0};  // the point of the view plane (right, up) drawn at the centre
};

struct Corner {
    Vec2 screen;
    float depth;
    Vec3 normal;
    Vec2 uv;
};

struct Triangle {
    Corner c[3];
    const engine::Material* material;
    float depth;  // of the centroid, to order the blended pass
};

// Bilinear read of the texture as the GL backend samples it: the image is uploaded
// bottom row first, so v = 0 is the bottom of the picture file.
Vec4 Sample(const engine::Texture& t, Vec2 uv) {
    const engine::Bitmap& img = t.image();
    const float fx = uv.x * static_cast<float>(img.width) - 0.5f;
    const float fy = (1 - uv.y) * static_cast<float>(img.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    const bool repeat = t.wrap() == engine::Texture::Wrap::Repeat;
    auto texel = [&](int x, int y) {
        if (repeat) {
            x = ((x % img.width) + img.width) % img.width;
            y = ((y % img.height) + img.height) % img.height;
        } else {
            x = std::clamp(x, 0, img.width - 1);
            y = std::clamp(y, 0, img.height - 1);
        }
        return img.At(x, y);
    };
    const Vec4 top = glm::mix(texel(x0, y0), texel(x0 + 1, y0), ax);
    const Vec4 bottom = glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), ax);
    return glm::mix(top, bottom, ay);
}

Vec4 Shade(const engine::Material& m, const View& v, Vec3 normal, Vec2 uv) {
    Vec4 c = m.color;
    if (m.texture) c *= Sample(*m.texture, uv * m.textureScale + m.textureOffset);
    if (!m.lit) return glm::clamp(c, Vec4(0), Vec4(1));
    const Vec3 n = glm::normalize(normal);
    const float ndl = std::max(glm::dot(n, v.toLight), 0.0f);
    Vec3 rgb = Vec3(c) * (kAmbient + Vec3(kSun * ndl));
    const float shine = kShine * std::pow(std::max(glm::dot(n, v.half), 0.0f), kShinePower);
    rgb += Vec3(shine);
    // Light glancing off glass makes it less clear where it shines.
    const float alpha = std::min(1.0f, c.a + shine);
    return glm::clamp(Vec4(rgb, alpha), Vec4(0), Vec4(1));
}

class Raster {
public:
    explicit Raster(int n)
        : n_(n),
          colour_(size_t(n) * size_t(n), Vec4(0)),
          depth_(size_t(n) * size_t(n), std::numeric_limits<float>::infinity()) {}

    // Scan-converts one triangle; opaque ones write depth, blended ones only test it.
    void Draw(const Triangle& t, const View& v, bool blend) {
        const Vec2 a = t.c[0].screen, b = t.c[1].screen, c = t.c[2].screen;
        const float area = Edge(a, b, c);
        if (std::abs(area) < 1e-8f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(n_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(n_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * t.c[0].depth + w1 * t.c[1].depth + w2 * t.c[2].depth;
                const size_t i = size_t(y) * size_t(n_) + size_t(x);
                if (z >= depth_[i]) continue;
                const Vec3 nrm = w0 * t.c[0].normal + w1 * t.c[1].normal + w2 * t.c[2].normal;
                const Vec2 uv = w0 * t.c[0].uv + w1 * t.c[1].uv + w2 * t.c[2].uv;
                const Vec4 s = Shade(*t.material, v, nrm, uv);
                if (blend) {
                    // Premultiplied "over".
                    colour_[i] = Vec4(Vec3(s) * s.a, s.a) + colour_[i] * (1 - s.a);
                } else {
                    colour_[i] = Vec4(Vec3(s), 1);
                    depth_[i] = z;
                }
            }
        }
    }

    // Averages the samples of each picture pixel and undoes the premultiplication.
    engine::Bitmap Resolve(int size) const {
        engine::Bitmap out(size, size, 4);
        const float count = static_cast<float>(kSamples * kSamples);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Vec4 sum(0);
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        sum += colour_[size_t(y * kSamples + sy) * size_t(n_) + size_t(x * kSamples + sx)];
                    }
                }
                sum /= count;
                out.Set(x, y, sum.a > 1e-4f ? Vec4(Vec3(sum) / sum.a, sum.a) : Vec4(0));
            }
        }
        return out;
    }

private:
    static float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

    int n_;
    std::vector<Vec4> colour_;
    std::vector<float> depth_;
};

// Seen a little from above and to the left, lit from the upper left in front, as the
// drawn stand-ins were: the ball's pattern and its inner pieces show at an angle.
View MakeView(engine::World& w, int samples) {
    engine::GameObject& cam = w.CreateGameObject("PictureCamera");
    cam.transform().SetEulerAngles(Vec3(22, -28, 0));
    View v;
    v.right = cam.transform().right();
    v.up = cam.transform().up();
    v.forward = cam.transform().forward();
    v.toLight = glm::normalize(-0.45f * v.right + 0.7f * v.up - 0.55f * v.forward);
    v.half = glm::normalize(v.toLight - v.forward);
    w.DestroyImmediate(cam);
    // The ball's diameter of 0.3 spans 88% of the picture.
    v.scale = static_cast<float>(samples) * 0.88f / 0.3f;
    v.centre = static_cast<float>(samples) * 0.5f;
    return v;
}

}  // namespace

BallPictureRenderer::BallPictureRenderer(const std::filesystem::path& contentRoot) {
    world_.resources().SetRoot(contentRoot);
    world_.AddSystem<engine::PhysicsWorld>();
    engine::RegisterPhysicsComponents(world_.componentRegistry());
    engine::RegisterRenderComponents(world_.componentRegistry());
    game::RegisterPlayComponents(world_.componentRegistry());
}

std::optional<engine::Bitmap> BallPictureRenderer::Render(std::string_view prefabPath, int size) {
    return Draw(prefabPath, size, false);
}

std::optional<engine::Bitmap> BallPictureRenderer::RenderFitted(std::string_view prefabPath, int size) {
    return Draw(prefabPath, size, true);
}

std::optional<engine::Bitmap> BallPictureRenderer::Draw(std::string_view prefabPath, int size, bool fit) {
    error_.clear();
    if (size < 8 || size > 1024) {
        error_ = "picture size " + std::to_string(size) + " is outside 8..1024";
        return std::nullopt;
    }
    engine::GameObject* ball = world_.Instantiate(prefabPath, Vec3(0), engine::Quat(1, 0, 0, 0));
    if (ball == nullptr) {
        error_ = world_.resources().lastError();
        if (error_.empty()) error_ = std::string(prefabPath) + ": template cannot be built";
        return std::nullopt;
    }
    const int n = size * kSamples;
    View v = MakeView(world_, n);
    if (fit) {
        // Frame the template's meshes: the corners of every mesh box, seen along the view,
        // span 90% of the picture.
        Vec2 lo(1e30f), hi(-1e30f);
        for (engine::MeshRenderer* r : ball->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!r->mesh || r->mesh->empty() || !r->material.IsVisible()) continue;
            const engine::Bounds b = r->worldBounds();
            for (int c = 0; c < 8; ++c) {
                const Vec3 p(c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                             c & 4 ? b.max().z : b.min().z);
                const Vec2 q(glm::dot(p, v.right), glm::dot(p, v.up));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
        }
        if (hi.x > lo.x && hi.y > lo.y) {
            v.shift = (lo + hi) * 0.5f;
            v.scale = static_cast<float>(n) * 0.9f / std::max(hi.x - lo.x, hi.y - lo.y);
        }
    }
    std::vector<Triangle> opaque, blended;
    for (engine::MeshRenderer* r : ball->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->mesh || r->mesh->empty() || !r->material.IsVisible()) continue;
        if (r->material.texture && r->material.texture->isPlaceholder()) {
            error_ = std::string(prefabPath) + ": '" + r->gameObject().name() + "' names a texture that cannot be read";
            world_.DestroyImmediate(*ball);
            return std::nullopt;
        }
        const engine::Mat4& m = r->transform().localToWorldMatrix();
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const auto& verts = r->mesh->vertices();
        const auto& idx = r->mesh->indices();
        const bool blend = r->material.IsBlended();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Triangle t{};
            t.material = &r->material;
            Vec3 facing(0);
            for (int k = 0; k < 3; ++k) {
                const engine::Vertex& vx = verts[idx[i + size_t(k)]];
                const Vec3 p = Vec3(m * Vec4(vx.position, 1));
                t.c[k].screen = Vec2(v.centre + (glm::dot(p, v.right) - v.shift.x) * v.scale,
                                     v.centre - (glm::dot(p, v.up) - v.shift.y) * v.scale);
                t.c[k].depth = glm::dot(p, v.forward);
                t.c[k].normal = nm * vx.normal;
                t.c[k].uv = vx.uv;
                facing += t.c[k].normal;
            }
            // Back faces would show the inside of a glass shell through its front.
            if (glm::dot(facing, v.forward) > 0) continue;
            t.depth = (t.c[0].depth + t.c[1].depth + t.c[2].depth) / 3;
            (blend ? blended : opaque).push_back(t);
        }
    }
    if (opaque.empty() && blended.empty()) {
        world_.DestroyImmediate(*ball);
        error_ = std::string(prefabPath) + ": nothing to draw";
        return std::nullopt;
    }
    Raster raster(n);
    for (const Triangle& t : opaque) raster.Draw(t, v, false);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
    for (const Triangle& t : blended) raster.Draw(t, v, true);
    world_.DestroyImmediate(*ball);
    return raster.Resolve(size);
}

}  // namespace ballpics
