// GLSL ES 3.00 sources of the renderer's programs.
#pragma once

#include <cstdint>
#include <string>

namespace engine::glsl {

/// Compiles and links a program; 0 with `error` set (the driver's log) on failure.
uint32_t LinkProgram(const char* vertex, const char* fragment, std::string& error);

/// Meshes: instanced model matrix, colour and UV transform; lit with one directional light and its
/// shadow map.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Sky behind everything: gradient or cube map along the view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Pre-transformed coloured, textured triangles: the UI and particles.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace engine::glsl
