/*
 * Adds the treasure chest script to the component registry under its own class name.
 */
#include "engine/core/Prefab.h"
#include "game/play/PlayComponents.h"
#include "game/play/TreasureBoxScript.h"

namespace game {

void RegisterExtrasComponents(engine::ComponentRegistry& registry) {
    registry.Register<TreasureBoxScript>("TreasureBoxScript");
}

}  // namespace game
