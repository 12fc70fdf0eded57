// The drawing side of the renderer, behind an interface: the OpenGL ES one for a
// window and a null one for headless runs. The RenderSystem decides what is
// seen (culling, batching, sorting); a backend only draws what it is handed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct InstanceData {
    Mat4 model{1.0f};
    Vec4 color{1, 1, 1, 1};
    Vec4 uvTransform{0, 0, 1, 1};  ///< offset xy, scale zw
    /// Columns of the inverse transpose of the model's 3 x 3 part: normals stay
    /// perpendicular under non-uniform scale. Made once per instance on the CPU so
    /// the software renderer does not invert a matrix per vertex.
    glm::mat3 normalMatrix{1.0f};
};

/// Instances sharing a mesh, a texture and shading: one draw call.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Texture> texture;
    bool lit = true;
    bool receiveShadows = true;
    std::vector<InstanceData> instances;
};

struct LightData {
    bool enabled = false;
    Vec3 direction{0, -1, 0};  ///< the way the light travels, unit length
    Vec3 color{1, 1, 1};       ///< already multiplied by intensity
    bool shadows = false;
    float shadowStrength = 0.8f;
    Mat4 shadowViewProjection{1.0f};
};

struct ParticleQuad {
    Vec3 position;
    float size;
    Vec4 color;
};

/// Everything one camera draws this frame.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    PixelRect viewport;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 background{0, 0, 0, 1};
    SkySettings sky;
    Vec3 ambient{0.4f, 0.4f, 0.45f};
    LightData light;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> blended;  ///< one instance each, far to near
    std::vector<DrawBatch> shadowCasters;
    std::vector<ParticleQuad> particles;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// True for the headless backend that draws nothing.
    virtual bool isNull() const = 0;
    /// Starts a frame on a drawable of this size in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawView(const RenderView& view) = 0;
    virtual void DrawUi(const UiDrawList& list) = 0;
    /// RGB pixels of a rectangle of the frame drawn so far (origin bottom left); nullopt headless.
    virtual std::optional<Bitmap> ReadPixels(const PixelRect& rect) = 0;
    /// Draw calls issued since BeginFrame.
    virtual int drawCalls() const = 0;
};

/// Draws nothing; used with --headless and in tests.
class NullRenderBackend : public RenderBackend {
public:
    bool isNull() const override { return true; }
    void BeginFrame(int, int) override {}
    void DrawView(const RenderView&) override {}
    void DrawUi(const UiDrawList&) override {}
    std::optional<Bitmap> ReadPixels(const PixelRect&) override { return std::nullopt; }
    int drawCalls() const override { return 0; }
};

}  // namespace engine
