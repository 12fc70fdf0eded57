/*
 * Compares its own height with the limit every frame and requests its destruction, skipping
 * objects already marked destroyed.
 */
#include "game/play/Crate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void Crate::Configure(engine::Props& /*props*/) {}

void Crate::Update() {
    if (transform().position().y < kRemoveBelow && !gameObject().isDestroyed()) world().Destroy(gameObject());
}

}  // namespace game
