/*
 * Builds a mesh once and answers for its size: the constructor filters the triangles and measures
 * a box around the vertices, which Transformed then carries into another space for callers such as
 * MeshRenderer::worldBounds.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e(0);
    // Taking absolute matrix entries lets no term cancel another, so the box encloses all eight
    // turned corners: extents of 1 turned 45 degrees about y give an x extent of about 1.41.
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
    }
    return Bounds{c, e};
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // Indices past the vertex list would read outside the GPU buffer; such triangles are dropped.
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    std::vector<uint32_t> clean;
    clean.reserve(indices_.size());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        if (indices_[i] < n && indices_[i + 1] < n && indices_[i + 2] < n) {
            clean.insert(clean.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
        }
    }
    indices_ = std::move(clean);
    // An empty mesh keeps zero bounds; otherwise the box spans every vertex, whether or not a
    // triangle uses it.
    if (vertices_.empty()) return;
    Vec3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::ExtractCollisionData(std::vector<Vec3>& positions, std::vector<uint32_t>& indices) const {
    positions.clear();
    positions.reserve(vertices_.size());
    for (const Vertex& v : vertices_) positions.push_back(v.position);
    indices = indices_;
}

}  // namespace engine
