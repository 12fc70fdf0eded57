#include "app/Scenes.h"

#include "engine/core/World.h"

namespace app {

void RegisterScenes(engine::World& /*world*/) {}

}  // namespace app
