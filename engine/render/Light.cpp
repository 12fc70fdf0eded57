/*
 * Copies a light's settings from props and keeps it registered with the world's RenderSystem while
 * it is enabled; a world without that system skips the registration.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Configure(Props& p) {
    p.Vec3("color", color);
    p.Float("intensity", intensity);
    p.Bool("shadows", shadows);
    p.Float("shadowStrength", shadowStrength);
}

void Light::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Light::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
