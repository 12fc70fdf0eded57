// Procedural meshes for course pieces and scenery. Sizes follow the engine
// conventions the game data assumes: a unit cube, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing +y.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Mesh.h"

namespace engine::primitives {

/// Box of the given size centred on the origin.
Mesh Box(Vec3 size = Vec3(1));
/// Box with edges and corners rounded by `radius` (clamped to half the smallest side).
Mesh RoundedBox(Vec3 size = Vec3(1), float radius = 0.1f, int segments = 3);
/// Sphere of diameter 1.
Mesh Sphere(int longitude = 20, int latitude = 14);
/// Cylinder along y, diameter 1, height 2, with caps.
Mesh Cylinder(int segments = 20);
/// Capsule along y, diameter 1, height 2 including the hemispheres.
Mesh Capsule(int segments = 20, int capRings = 5);
/// Plane in xz, 10 x 10, facing +y, subdivided `cells` times per side.
Mesh Plane(int cells = 10);
/// Wedge filling the unit cube: bottom face full, slope rising from -z (height 0) to +z (height 1).
Mesh Ramp();
/// Unit block whose +y/-z edge is hollowed by a quarter circle of radius 1 (a skate quarter-pipe).
Mesh QuarterPipe(int segments = 16);
/// Ring in the xz plane.
Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 28, int minorSegments = 10);

/// A built-in shape by its name in templates ("box", "roundedBox", "sphere", "cylinder", "capsule",
/// "plane", "ramp", "quarterPipe", "torus"); nullopt for another name.
std::optional<Mesh> ByName(const std::string& name);
/// The same shape with far fewer triangles, for pieces that cover few pixels.
std::optional<Mesh> LowDetailByName(const std::string& name);
/// The coarsest stand-in for the shape (a rounded box becomes a box), for pieces a few pixels
/// across and for shadow casters; nullopt where the low-detail mesh is already that coarse.
std::optional<Mesh> CoarseByName(const std::string& name);

/// How finely a shared built-in shape is made: ByName, LowDetailByName or CoarseByName.
enum class Detail { Full, Low, Coarse };
/// The built-in shape `name` at `detail`, built once per process and shared by every World
/// (the shapes never change); nullptr where the By...Name function above gives nullopt.
std::shared_ptr<const Mesh> Shared(const std::string& name, Detail detail = Detail::Full);

/// Reads a Wavefront OBJ file (v, vt, vn, triangular or polygon f). A missing or malformed
/// file gives a magenta-marked placeholder: the returned flag is false and one line is logged.
/// A file read well is parsed once per process while it is unchanged (engine::FileCache).
std::shared_ptr<const Mesh> LoadMeshFile(const std::filesystem::path& path, bool* ok = nullptr);

}  // namespace engine::primitives
