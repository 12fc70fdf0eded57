// Render meshes: vertices with normals and texture coordinates, and triangle
// indices. Meshes are immutable once built and shared through
// std::shared_ptr<const Mesh>; the GPU copy is made and freed by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    /// The box of this one after a transform (it grows under rotation).
    Bounds Transformed(const Mat4& m) const;
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    /// Three indices per triangle, clockwise seen from the front (left-handed space).
    const std::vector<uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }
    bool empty() const { return indices_.empty(); }

    /// Positions and indices only, as triangle-mesh colliders take them.
    void ExtractCollisionData(std::vector<Vec3>& positions, std::vector<uint32_t>& indices) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace engine
