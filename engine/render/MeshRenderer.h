// Draws a mesh with this object's transform and its own material. The mesh is
// shared; the material is this renderer's own copy.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Props.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Material material;

    /// Reads "mesh" (box, roundedBox, sphere, cylinder, capsule, plane, ramp, quarterPipe, torus,
    /// or a content-relative .obj path), "color", "texture" (content-relative image path),
    /// "textureScale", "lit", "blend" (opaque, fade, transparent), "castShadows".
    void Configure(Props& p);

    /// The mesh's box in world space.
    Bounds worldBounds() const;
    /// Loads an OBJ file; if it is missing or malformed the piece shows as a magenta box.
    void LoadMesh(const std::string& path);
    /// A built-in shape by name (as in Configure); false for an unknown name.
    bool SetPrimitive(const std::string& name);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string meshName_;
    std::string texturePath_;
};

}  // namespace engine
