/*
 * Builds flat grid meshes and checks that a mesh's index list fits its positions.
 */
#include "engine/core/Mesh.h"

#include <algorithm>

namespace engine {

bool MeshData::IsValid() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    const size_t n = positions.size();
    return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

MeshData MakeGridPlane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    MeshData m;
    // Each direction has one more vertex than cells: 2 by 1 cells give 3 * 2 = 6 positions and 2 *
    // 1 * 6 = 12 indices.
    const auto nx = static_cast<uint32_t>(cellsX) + 1;
    const auto nz = static_cast<uint32_t>(cellsZ) + 1;
    m.positions.reserve(static_cast<size_t>(nx) * nz);
    for (uint32_t z = 0; z < nz; ++z) {
        for (uint32_t x = 0; x < nx; ++x) {
            m.positions.emplace_back(width * (static_cast<float>(x) / static_cast<float>(cellsX) - 0.5f), 0.0f,
                                     depth * (static_cast<float>(z) / static_cast<float>(cellsZ) - 0.5f));
        }
    }
    m.indices.reserve(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ) * 6);
    for (uint32_t z = 0; z + 1 < nz; ++z) {
        for (uint32_t x = 0; x + 1 < nx; ++x) {
            // Vertices lie row by row along x, so adding nx steps to the next z. With nx = 3, the
            // cell at x = 1, z = 0 has a = 1, b = 2, c = 4, d = 5.
            const uint32_t a = z * nx + x, b = a + 1, c = a + nx, d = c + 1;
            // Seen from +y, (a, c, b) and (b, c, d) turn counter-clockwise.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

}  // namespace engine
