// Registers the renderer's components for templates: "Camera", "Light",
// "MeshRenderer", "ParticleBurst".
#pragma once

namespace engine {

class ComponentRegistry;

/// Adds the render components to a registry (once per World, at start-up).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
