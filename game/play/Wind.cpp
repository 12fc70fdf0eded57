/*
 * Pushes a rigidbody along the indicator's forward axis while its collider stays in the trigger.
 */
#include "game/play/Wind.h"

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/PieceProps.h"

namespace game {

void Wind::Configure(engine::Props& props) {
    props.String("windIndicator", indicatorName_);
    props.Float("windPower", windPower);
}

void Wind::Awake() {
    if (windIndicator == nullptr && !indicatorName_.empty()) {
        windIndicator = pieceprops::Child(transform(), indicatorName_, "Wind");
    }
}

void Wind::OnTriggerStay(engine::Collider& other) {
    // The indicator is a separate object that may be destroyed first, so it is checked on each
    // call.
    if (windIndicator == nullptr || windIndicator->isDestroyed()) return;
    engine::Rigidbody* rb = other.attachedRigidbody();
    if (rb == nullptr) return;
    // Normalizing leaves windPower alone to set the strength.
    rb->AddForce(glm::normalize(windIndicator->transform().forward()) * windPower, engine::ForceMode::Force);
}

}  // namespace game
