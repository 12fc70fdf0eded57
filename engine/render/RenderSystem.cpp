/*
 * Turns the registered components into per-camera draw lists and passes them to the backend.
 * OnRender begins a backend frame, then for each active camera in depth order builds a RenderView
 * and draws it; DrawUi and CaptureScreen work on that same frame, so they come after it. BuildView
 * is const and reads the shared state: the component lists, the settings, and the two tables that
 * map a built-in mesh to its simpler versions. Primitive fills those tables, so only shapes
 * fetched through it can drop to less detail.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

// The list holds bare pointers and owns nothing, so an item must be removed before it is
// destroyed. Adding one twice has no effect, so one RemoveFrom is enough to undo it.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    // Erasing by value keeps the order of the rest and does nothing when the item is absent.
    std::erase(list, &item);
}

using Planes = std::array<Vec4, 6>;

// The six planes of a view-projection matrix (OpenGL clip range), pointing inwards.
Planes FrustumPlanes(const Mat4& m) {
    // GLM stores columns first, so a row is gathered across the four columns.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    // A point is inside when -w <= x, y, z <= w in clip space. The left side, x + w >= 0, is row 3
    // plus row 0 applied to the point; the other five follow the same pattern.
    Planes p{row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& pl : p) pl /= glm::length(Vec3(pl));
    return p;
}

// Tests a box against each plane by its reach r along the normal. With normal (1, 0, 0), w = 2 and
// half-size 0.5, a centre at x = -2.4 gives 0.1 and stays, while -2.6 gives -0.1 and is rejected.
// A box outside the frustum but not wholly behind any single plane still passes, which costs a
// draw but never drops a visible piece.
bool Intersects(const Planes& planes, const Bounds& b) {
    for (const Vec4& pl : planes) {
        const Vec3 n(pl);
        const float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + pl.w + r < 0) return false;
    }
    return true;
}

Vec4 UvTransform(const Material& m) { return Vec4(m.textureOffset, m.textureScale); }

}  // namespace

// backend_ is never null: a null argument becomes the null backend here and in SetBackend, so the
// other methods use it unchecked. Sizes are kept at 1 or more.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, int w, int h)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()),
      width_(std::max(1, w)),
      height_(std::max(1, h)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::SetScreenSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

std::shared_ptr<const Mesh> RenderSystem::Primitive(const std::string& name) {
    if (auto it = primitives_.find(name); it != primitives_.end()) return it->second;
    auto mesh = primitives::Shared(name);
    if (!mesh) return nullptr;
    // This strong reference also keeps the mesh's address valid as the key of lowDetail_ and
    // coarse_.
    primitives_[name] = mesh;
    if (auto low = primitives::Shared(name, primitives::Detail::Low)) lowDetail_[mesh.get()] = std::move(low);
    if (auto coarse = primitives::Shared(name, primitives::Detail::Coarse)) coarse_[mesh.get()] = std::move(coarse);
    return mesh;
}

// `ok` must not be null, since it is written on a cache hit and read after a load. Only a weak
// reference is stored, so an expired entry goes through LoadMeshFile again.
std::shared_ptr<const Mesh> RenderSystem::MeshFile(const std::filesystem::path& path, bool* ok) {
    if (auto cached = meshFiles_[path].lock()) {
        *ok = true;
        return cached;
    }
    auto mesh = primitives::LoadMeshFile(path, ok);
    // A bad file is not cached, so fixing it on disk shows on the next load.
    if (*ok) meshFiles_[path] = mesh;
    return mesh;
}

std::shared_ptr<const Texture> RenderSystem::TextureFile(const std::filesystem::path& path) {
    if (auto cached = textureFiles_[path].lock()) return cached;
    auto tex = Texture::Load(path);
    if (!tex->isPlaceholder()) textureFiles_[path] = tex;
    return tex;
}

std::vector<Camera*> RenderSystem::CamerasInDepthOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Stable, so cameras of equal depth draw in the order they registered.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// The first active light in registration order is the only one used. With none, `enabled` and
// `shadows` stay false.
LightData RenderSystem::BuildLight() const {
    LightData out;
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled()) continue;
        out.enabled = true;
        out.direction = glm::normalize(l->transform().forward());
        out.color = l->color * l->intensity;
        out.shadows = l->shadows;
        out.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
        break;
    }
    return out;
}

RenderView RenderSystem::BuildView(const Camera& cam, RenderStats* stats) const {
    RenderView v;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.cameraPosition = cam.transform().position();
    v.viewport = cam.pixelRect();
    v.clearFlags = cam.clearFlags;
    v.background = cam.backgroundColor;
    v.sky = settings_.sky;
    v.ambient = settings_.ambientLight;
    v.light = BuildLight();

    const Planes planes = FrustumPlanes(v.projection * v.view);
    // Pixels per world unit at distance 1, for the projected size of a piece.
    const float pixelsAtOne =
        static_cast<float>(v.viewport.height) / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    using Variants = std::map<const Mesh*, std::shared_ptr<const Mesh>>;
    // Points into the member map without copying the shared_ptr; null means the mesh has no such
    // version, as for meshes read from files.
    auto variant = [&](const Variants& from,
                       const std::shared_ptr<const Mesh>& mesh) -> const std::shared_ptr<const Mesh>* {
        auto it = from.find(mesh.get());
        return it == from.end() ? nullptr : &it->second;
    };
    const Vec3 camForward = cam.transform().forward();
    using Key = std::tuple<const Mesh*, const Texture*, bool, bool>;
    // Each index gives a batch's position in its vector, so it holds only until v.opaque is sorted
    // after the loop.
    std::map<Key, size_t> opaqueIndex, casterIndex;
    struct Blended {
        float distance;
        DrawBatch batch;
    };
    std::vector<Blended> blended;
    // Starts inverted so that the first caster sets both corners.
    Vec3 casterLo(1e30f), casterHi(-1e30f);
    int visible = 0, culled = 0;

    for (const MeshRenderer* r : renderers_) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->empty()) continue;
        // Layer n is drawn when bit n of the mask is set.
        if (!((cam.cullingMask >> r->gameObject().layer()) & 1u)) continue;
        const Material& m = r->material;
        if (!m.IsVisible()) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        const Bounds wb = r->mesh->bounds().Transformed(model);
        const InstanceData inst{model, m.color, UvTransform(m), glm::transpose(glm::inverse(glm::mat3(model)))};
        const auto* low = variant(lowDetail_, r->mesh);
        const auto* coarse = variant(coarse_, r->mesh);
        // Casters are collected before the frustum test because a piece outside the view can still
        // throw a shadow into it.
        if (m.castShadows && v.light.shadows && !m.IsBlended()) {
            // Shadows are soft at the map's resolution; the coarse mesh casts the same one.
            const std::shared_ptr<const Mesh>& casterMesh = coarse ? *coarse : low ? *low : r->mesh;
            // Texture and shading are left out of the key, so pieces that differ only in those
            // share one caster batch.
            const Key k{casterMesh.get(), nullptr, false, false};
            auto [it, fresh] = casterIndex.try_emplace(k, v.shadowCasters.size());
            if (fresh) v.shadowCasters.push_back(DrawBatch{casterMesh, nullptr, false, false, {}});
            v.shadowCasters[it->second].instances.push_back(inst);
            casterLo = glm::min(casterLo, wb.min());
            casterHi = glm::max(casterHi, wb.max());
        }
        if (!Intersects(planes, wb)) {
            ++culled;
            continue;
        }
        ++visible;
        const float depth = glm::dot(wb.center - v.cameraPosition, camForward);
        // For a 960-pixel viewport and a 60 degree field of view, pixelsAtOne is about 831. A unit
        // cube (half-diagonal 0.866) is then about 14 pixels at depth 50, under the default 24 for
        // low detail, and about 7 at depth 100, under the default 8 for coarse. A centre level
        // with or behind the camera counts as huge and keeps the full mesh.
        const float pixels = depth > 0 ? glm::length(wb.extents) / depth * pixelsAtOne : 1e30f;
        const bool tiny = coarse && pixels < settings_.coarseBelowPixels;
        const bool small = low && pixels < settings_.lowDetailBelowPixels;
        const std::shared_ptr<const Mesh>& drawMesh = tiny ? *coarse : small ? *low : r->mesh;
        if (m.IsBlended()) {
            // One batch per piece, since merging by mesh would break the far-to-near order.
            blended.push_back({depth, DrawBatch{drawMesh, m.texture, m.lit, m.receiveShadows, {inst}}});
            continue;
        }
        const Key k{drawMesh.get(), m.texture.get(), m.lit, m.receiveShadows};
        auto [it, fresh] = opaqueIndex.try_emplace(k, v.opaque.size());
        if (fresh) v.opaque.push_back(DrawBatch{drawMesh, m.texture, m.lit, m.receiveShadows, {}});
        v.opaque[it->second].instances.push_back(inst);
    }
    // Opaque pieces go near to far, within and across batches, so the depth test rejects
    // hidden pixels before they are shaded (a software renderer gains the most from it).
    auto depthOf = [&](const InstanceData& i) { return glm::dot(Vec3(i.model[3]) - v.cameraPosition, camForward); };
    for (DrawBatch& b : v.opaque) {
        std::stable_sort(b.instances.begin(), b.instances.end(),
                         [&](const InstanceData& a, const InstanceData& c) { return depthOf(a) < depthOf(c); });
    }
    // Must follow the sort inside each batch, which puts the nearest instance in front. A batch is
    // created only together with its first instance, so front() is valid.
    std::stable_sort(v.opaque.begin(), v.opaque.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        return depthOf(a.instances.front()) < depthOf(b.instances.front());
    });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    for (auto& b : blended) v.blended.push_back(std::move(b.batch));

    if (v.light.shadows && !v.shadowCasters.empty()) {
        // The shadow map covers the casters' box, but never more than the shadow distance
        // around the camera's focus, so a huge ground plane cannot blur every shadow.
        Vec3 centre = (casterLo + casterHi) * 0.5f;
        float radius = glm::length(casterHi - casterLo) * 0.5f;
        if (radius > settings_.shadowDistance) {
            centre = v.cameraPosition + camForward * (settings_.shadowDistance * 0.5f);
            radius = settings_.shadowDistance;
        }
        // The floor keeps the projection from collapsing when the casters' box is tiny.
        radius = std::max(radius, 0.5f);
        const Vec3 d = v.light.direction;
        // A nearly vertical light would be parallel to the usual up vector and leave the view
        // matrix undefined, so z takes over.
        const Vec3 up = std::fabs(d.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The eye sits two radii back against the light and the depth range is four radii, which
        // puts the centre midway. With radius 7.5 the eye is 15 away, the range is 0 to 30 and the
        // covered sphere spans 7.5 to 22.5.
        const Mat4 lv = glm::lookAtLH(centre - d * radius * 2.0f, centre, up);
        const Mat4 lp = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
        v.light.shadowViewProjection = lp * lv;
    } else {
        v.light.shadows = false;
    }

    for (const ParticleBurst* p : particles_) {
        if (p->isActiveAndEnabled()) p->CollectQuads(v.particles);
    }
    if (stats) {
        // Added rather than assigned, so several cameras sum up; OnRender does the reset.
        stats->visibleRenderers += visible;
        stats->culledRenderers += culled;
        stats->batches += static_cast<int>(v.opaque.size() + v.blended.size());
    }
    return v;
}

void RenderSystem::OnRender(World&) {
    // Reset before the drawing check, so a paused or headless frame reports zeros.
    stats_ = RenderStats{};
    if (!drawing()) return;
    backend_->BeginFrame(width_, height_);
    for (Camera* cam : CamerasInDepthOrder()) backend_->DrawView(BuildView(*cam, &stats_));
    stats_.drawCalls = backend_->drawCalls();
}

void RenderSystem::DrawUi(const UiDrawList& list) {
    if (!drawing()) return;
    backend_->DrawUi(list);
    // The backend counts from BeginFrame, so this total already includes the views and replaces
    // the old figure.
    stats_.drawCalls = backend_->drawCalls();
}

std::optional<Bitmap> RenderSystem::CaptureScreen(const PixelRect& rect) {
    if (backend_->isNull()) return std::nullopt;
    PixelRect r = rect;
    r.x = std::clamp(r.x, 0, width_);
    r.y = std::clamp(r.y, 0, height_);
    // Limited by the clamped origin: on a 540-wide screen, x = 500 with width 100 is cut to 40.
    r.width = std::clamp(r.width, 0, width_ - r.x);
    r.height = std::clamp(r.height, 0, height_ - r.y);
    if (r.width == 0 || r.height == 0) return std::nullopt;
    return backend_->ReadPixels(r);
}

std::optional<Bitmap> RenderSystem::CaptureScreen() { return CaptureScreen(PixelRect{0, 0, width_, height_}); }

// Registration order matters for lights and for cameras of equal depth. A component that leaves
// and rejoins goes to the end of its list, so toggling a light can hand its role to another.
void RenderSystem::Register(Camera& c) { AddOnce(cameras_, c); }
void RenderSystem::Unregister(Camera& c) { RemoveFrom(cameras_, c); }
void RenderSystem::Register(Light& l) { AddOnce(lights_, l); }
void RenderSystem::Unregister(Light& l) { RemoveFrom(lights_, l); }
void RenderSystem::Register(MeshRenderer& r) { AddOnce(renderers_, r); }
void RenderSystem::Unregister(MeshRenderer& r) { RemoveFrom(renderers_, r); }
void RenderSystem::Register(ParticleBurst& p) { AddOnce(particles_, p); }
void RenderSystem::Unregister(ParticleBurst& p) { RemoveFrom(particles_, p); }

}  // namespace engine
