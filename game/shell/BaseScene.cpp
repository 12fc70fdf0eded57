/*
 * Registers the loader of the scene "Base", which runs the optional display builder and then hands
 * control to the application manager.
 */
#include "game/shell/BaseScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/AppManager.h"

namespace game {

void BaseScene::Register(engine::World& world, std::function<void(engine::World&)> show) {
    world.RegisterScene("Base", [show = std::move(show)](engine::World& w) {
        if (show) show(w);
        Build(w);
    });
}

void BaseScene::Build(engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    // A manager that belongs to another World counts as none here.
    if (app == nullptr || &app->world() != &world) {
        engine::Log::Line("BaseScene", "no application manager; nothing starts");
        return;
    }
    app->StartBaseScene();
}

}  // namespace game
