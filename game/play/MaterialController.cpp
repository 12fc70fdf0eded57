/*
 * Colours the material of this object's MeshRenderer once, in Start, so a template colour has to
 * be configured before then.
 */
#include "game/play/MaterialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MaterialController::Configure(engine::Props& props) { props.Vec4("materialColor", materialColor); }

void MaterialController::Start() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        engine::Log::Line("MaterialController", gameObject().name(), ": no MeshRenderer to colour");
        return;
    }
    // Points at the renderer's material, so it must not be used after that renderer is gone.
    myMaterial = &renderer->material;
    myMaterial->color = materialColor;
}

}  // namespace game
