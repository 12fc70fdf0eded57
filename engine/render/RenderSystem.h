// The renderer as a World system: it knows the screen size, keeps the lists of
// cameras, lights, mesh renderers and particle bursts (they register themselves
// while enabled), decides per camera what is seen (frustum culling, batching by
// mesh and material, far-to-near order of blended pieces) and hands that to its
// backend. With the null backend nothing is drawn, but screen size, cameras and
// view building work the same, so headless runs and tests see the same numbers.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sky.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleBurst;

struct RenderSettings {
    SkySettings sky;
    Vec3 ambientLight{0.42f, 0.45f, 0.52f};
    /// Shadows reach this far (world units) around the point the shadow map is centred on.
    float shadowDistance = 40.0f;
    /// Built-in shapes smaller than this on the screen (radius in pixels) draw with their
    /// low-detail mesh; 0 turns the switch off.
    float lowDetailBelowPixels = 24.0f;
    /// Below this (radius in pixels) they draw with their coarsest mesh, which shadows always
    /// use; 0 turns this switch off.
    float coarseBelowPixels = 8.0f;
};

struct RenderStats {
    int drawCalls = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int batches = 0;
};

class RenderSystem : public WorldSystem {
public:
    /// Takes ownership of the backend; the screen starts at the given size in pixels.
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend, int screenWidth = 540, int screenHeight = 960);
    ~RenderSystem() override;

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// Called by the window when the drawable size changes; sizes below 1 are taken as 1.
    void SetScreenSize(int width, int height);
    RenderSettings& settings() { return settings_; }
    RenderBackend& backend() { return *backend_; }
    /// Swaps the backend (nullptr: the null one); the window drops its GL backend this way
    /// before its context goes.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    /// While paused (window minimised) nothing is drawn.
    void SetPaused(bool paused) { paused_ = paused; }
    bool drawing() const { return !backend_->isNull() && !paused_; }

    /// A shared mesh of a built-in shape by name (see primitives::ByName); nullptr for an unknown
    /// name.
    std::shared_ptr<const Mesh> Primitive(const std::string& name);
    /// A mesh file (OBJ) shared by every renderer that names it while any of them lives;
    /// `ok` is false (and the empty mesh returned) when the file is missing or malformed.
    std::shared_ptr<const Mesh> MeshFile(const std::filesystem::path& path, bool* ok);
    /// An image file shared in the same way; a bad file gives the placeholder texture.
    std::shared_ptr<const Texture> TextureFile(const std::filesystem::path& path);

    /// What a camera sees this frame, culled, batched and sorted.
    RenderView BuildView(const Camera& camera, RenderStats* stats = nullptr) const;
    /// Enabled cameras on active objects, in drawing order (increasing depth).
    std::vector<Camera*> CamerasInDepthOrder() const;

    /// Draws a UI list over the 3-D views of this frame (called by the UI during OnRenderUI).
    void DrawUi(const UiDrawList& list);
    /// RGB pixels of the finished frame (call after the UI has drawn); nullopt headless.
    std::optional<Bitmap> CaptureScreen(const PixelRect& rect);
    std::optional<Bitmap> CaptureScreen();
    /// Figures of the last drawn frame.
    const RenderStats& stats() const { return stats_; }

    /// Components join while enabled and leave when disabled (they call these themselves).
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(Light& l);
    void Unregister(Light& l);
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(ParticleBurst& p);
    void Unregister(ParticleBurst& p);

    /// Draws every enabled camera's view, in depth order.
    void OnRender(World& world) override;

private:
    LightData BuildLight() const;

    std::unique_ptr<RenderBackend> backend_;
    int width_;
    int height_;
    bool paused_ = false;
    RenderSettings settings_;
    RenderStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleBurst*> particles_;
    std::map<std::string, std::shared_ptr<const Mesh>> primitives_;
    // Weak, so a scene change frees what the next scene does not use again.
    std::map<std::filesystem::path, std::weak_ptr<const Mesh>> meshFiles_;
    std::map<std::filesystem::path, std::weak_ptr<const Texture>> textureFiles_;
    std::map<const Mesh*, std::shared_ptr<const Mesh>> lowDetail_;
    std::map<const Mesh*, std::shared_ptr<const Mesh>> coarse_;
};

}  // namespace engine
