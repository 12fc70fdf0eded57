/*
 * Finds the markers by searching the World anew on each call.
 */
#include "game/shell/ButtonAttribute.h"

#include "engine/core/World.h"

namespace game {

std::vector<ButtonAttribute*> ButtonAttribute::ListIn(const engine::World& world) {
    return world.FindObjectsOfType<ButtonAttribute>();
}

}  // namespace game
