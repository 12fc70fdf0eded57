/*
 * Turns the object by direction times speed times frame time; the defaults give 2 degrees per
 * second about local y.
 */
#include "game/play/Rotation.h"

#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Rotation::Configure(engine::Props& props) {
    props.Float("speed", speed);
    props.Vec3("direction", direction);
}

void Rotation::Update() { transform().Rotate(direction * speed * static_cast<float>(world().time().deltaTime())); }

}  // namespace game
