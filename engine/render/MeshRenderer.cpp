/*
 * Connects a scene object to the renderer. Configure only stores the mesh and texture names along
 * with the material settings; Awake later turns the names into shared resources, and OnEnable and
 * OnDisable add the piece to the render system and take it out. Where the world has no
 * RenderSystem, loading falls back to the process-wide functions and registration is skipped.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Configure(Props& p) {
    p.String("mesh", meshName_);
    p.Vec4("color", material.color);
    p.String("texture", texturePath_);
    Vec3 scale(material.textureScale, 0);
    if (p.Vec3("textureScale", scale)) material.textureScale = Vec2(scale);
    p.Bool("lit", material.lit);
    p.Bool("castShadows", material.castShadows);
    std::string blend;
    if (p.String("blend", blend)) {
        material.blend = blend == "fade"          ? BlendMode::Fade
                         : blend == "transparent" ? BlendMode::Transparent
                                                  : BlendMode::Opaque;
    }
}

void MeshRenderer::Awake() {
    // A mesh assigned before Awake wins over the configured name. A name that is no built-in shape
    // is tried as a file path.
    if (!meshName_.empty() && !mesh) {
        if (!SetPrimitive(meshName_)) LoadMesh(meshName_);
    }
    // This runs after the mesh step because a failed LoadMesh has already set the placeholder
    // texture, which then keeps the configured one from being loaded over it.
    if (!texturePath_.empty() && !material.texture) {
        const auto path = world().resources().root() / texturePath_;
        auto* rs = world().GetSystem<RenderSystem>();
        material.texture = rs ? rs->TextureFile(path) : Texture::Load(path);
    }
}

bool MeshRenderer::SetPrimitive(const std::string& name) {
    // Pieces of one shape share one mesh through the render system's cache.
    if (auto* rs = world().GetSystem<RenderSystem>()) {
        auto shared = rs->Primitive(name);
        // An unknown name leaves the current mesh as it was.
        if (!shared) return false;
        mesh = std::move(shared);
        return true;
    }
    auto shared = primitives::Shared(name);
    if (!shared) return false;
    mesh = std::move(shared);
    return true;
}

void MeshRenderer::LoadMesh(const std::string& path) {
    bool ok = false;
    std::filesystem::path p = path;
    if (p.is_relative()) p = world().resources().root() / p;
    auto* rs = world().GetSystem<RenderSystem>();
    mesh = rs ? rs->MeshFile(p, &ok) : primitives::LoadMeshFile(p, &ok);
    if (!ok) {
        material.texture = Texture::Placeholder();
        material.color = Vec4(1, 1, 1, 1);
    }
}

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh) return Bounds{transform().position(), Vec3(0)};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
