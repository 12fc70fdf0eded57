/*
 * Turns the object by its axis speeds times the fixed step; with a 0.02 s step, 30 degrees per
 * second makes 0.6 degrees.
 */
#include "game/play/RotoSegment.h"

#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void RotoSegment::Configure(engine::Props& props) {
    props.Float("xSpeed", xSpeed);
    props.Float("ySpeed", ySpeed);
    props.Float("zSpeed", zSpeed);
}

void RotoSegment::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime());
    transform().Rotate(engine::Vec3(xSpeed, ySpeed, zSpeed) * dt);
}

}  // namespace game
