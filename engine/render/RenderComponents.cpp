/*
 * Binds the names templates use for render components to their C++ types, so the registry has to
 * be filled before any template naming one loads.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleBurst>("ParticleBurst");
}

}  // namespace engine
