// The OpenGL ES 3.0 backend (through libepoxy). It needs a current context:
// Window makes one before creating this backend. GPU copies of meshes and
// textures are made on first use and freed when the last shared reference to
// the CPU object is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlUiAtlas.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend : public RenderBackend {
public:
    /// Compiles the programs and makes the shared buffers; nullptr with `error` set on failure.
    static std::unique_ptr<GlRenderBackend> Create(std::string& error);
    ~GlRenderBackend() override;

    bool isNull() const override { return false; }
    void BeginFrame(int width, int height) override;
    void DrawView(const RenderView& view) override;
    void DrawUi(const UiDrawList& list) override;
    std::optional<Bitmap> ReadPixels(const PixelRect& rect) override;
    int drawCalls() const override { return drawCalls_; }

    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

private:
    GlRenderBackend() = default;
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        uint32_t id = 0;
    };
    struct Program {
        uint32_t id = 0;
        int Loc(const char* name) const;
    };

    bool Init(std::string& error);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    uint32_t TextureFor(const std::shared_ptr<const Texture>& tex);
    uint32_t CubeFor(const std::shared_ptr<const CubeMap>& cube);
    void ReleaseUnused();
    void UploadInstances(const std::vector<DrawBatch>& batches);
    void BindInstances(size_t firstInstance);
    void DrawShadowMap(const RenderView& v);
    void DrawSky(const RenderView& v);
    void DrawBatches(const RenderView& v, const std::vector<DrawBatch>& batches, bool blended);
    void DrawParticles(const RenderView& v);
    void WarmUpStep(int step);
    bool LinkScenePrograms();

    Program mesh_, shadow_, sky_, flat_;
    uint32_t instanceVbo_ = 0;
    uint32_t flatVao_ = 0, flatVbo_ = 0, flatIbo_ = 0;
    uint32_t skyVao_ = 0;
    uint32_t shadowFbo_ = 0, shadowTex_ = 0;
    // 512 texels across the casters' box is still finer than the filtered edge shows on a
    // phone-sized screen, at a quarter of the memory and fill of a 1024 map.
    int shadowSize_ = 512;
    bool shadowValid_ = false;  // the map holds this frame's casters for lastShadowMatrix_
    Mat4 lastShadowMatrix_{1.0f};
    uint32_t whiteTex_ = 0;
    std::weak_ptr<const CubeMap> cubeOwner_;
    uint32_t cubeTex_ = 0;
    std::unique_ptr<GlUiAtlas> uiAtlas_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<InstanceData> instanceScratch_;
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
    int warmUpStep_ = 0;
    bool sceneProgramsFailed_ = false;
    int framesSincePurge_ = 0;
};

}  // namespace engine
