#include "engine/core/Prefab.h"
#include "game/play/PlayComponents.h"

namespace game {

void RegisterBallComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
