/*
 * Pushes each rigid body that stays in the trigger along the strip's own heading, with a strength
 * that a template can set.
 */
#include "game/play/Booster.h"

#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Booster::Configure(engine::Props& props) { props.Float("boosterPower", boosterPower); }

void Booster::OnTriggerStay(engine::Collider& other) {
    engine::Rigidbody* rb = other.attachedRigidbody();
    // A collider without a rigidbody has nothing to accelerate.
    if (rb == nullptr) return;
    rb->AddForce(glm::normalize(transform().forward()) * boosterPower, engine::ForceMode::Acceleration);
}

}  // namespace game
