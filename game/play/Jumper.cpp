/*
 * Pushes the rigid body attached to the entering collider, so a heavier body gains less speed; a
 * collider without a body is ignored.
 */
#include "game/play/Jumper.h"

#include "engine/core/Props.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Jumper::Configure(engine::Props& props) { props.Float("jumpPower", jumpPower); }

void Jumper::OnTriggerEnter(engine::Collider& other) {
    if (engine::Rigidbody* rb = other.attachedRigidbody()) {
        rb->AddForce(engine::Vec3(0, jumpPower, 0), engine::ForceMode::Impulse);
    }
}

}  // namespace game
