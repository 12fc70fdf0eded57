// Triangle meshes as plain data: what colliders (and later the renderer) are built
// from. A MeshData owns its arrays; whoever builds a shape from it keeps a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    /// Three indices per triangle, counter-clockwise when seen from the front.
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    /// True when there is at least one triangle, the list holds whole triangles and
    /// every index names a position.
    bool IsValid() const;
};

/// A flat grid in the xz plane centred on the origin and facing +y: cellsX by cellsZ
/// quads of two triangles each. Sizes below 1 cell are taken as 1.
MeshData MakeGridPlane(float width, float depth, int cellsX, int cellsZ);

}  // namespace engine
