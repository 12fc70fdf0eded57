#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "engine/core/World.h"

namespace app {

void RegisterScenes(engine::World& world) { RegisterDemoScene(world); }

}  // namespace app
