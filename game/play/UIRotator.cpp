/*
 * Adds speed times the unscaled frame time to the z angle of the transform that Awake settled on,
 * once per update.
 */
#include "game/play/UIRotator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "game/play/PieceProps.h"

namespace game {

void UIRotator::Configure(engine::Props& props) {
    props.Float("speed", speed);
    props.String("rectTf", rectName_);
}

void UIRotator::Awake() {
    if (rectTf != nullptr) return;
    if (engine::GameObject* go = pieceprops::Child(transform(), rectName_, "UIRotator")) rectTf = &go->transform();
}

void UIRotator::Update() {
    if (rectTf == nullptr) return;
    float angle = rectTf->localEulerAngles().z + speed * static_cast<float>(world().time().unscaledDeltaTime());
    // Floor wraps in both directions, so 370 becomes 10 and -10 becomes 350; the clamp catches
    // rounding at the ends.
    angle = std::clamp(angle - 360.0f * std::floor(angle / 360.0f), 0.0f, 360.0f);
    rectTf->SetLocalEulerAngles(engine::Vec3(0, 0, angle));
}

}  // namespace game
