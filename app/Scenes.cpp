#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "engine/core/World.h"

namespace app {

void RegisterScenes(engine::World& world) {
    // No objects at all: runs that need only the loop and the player's save (save
    // tests, start-up timing) use it.
    world.RegisterScene("Empty", [](engine::World&) {});
    RegisterDemoScene(world);
}

}  // namespace app
