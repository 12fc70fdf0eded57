#include "game/boot/GameScenes.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/boot/BaseSplash.h"
#include "game/play/GameScene.h"
#include "game/play/PaintScope.h"
#include "game/play/PlayComponents.h"
#include "game/shell/BaseScene.h"
#include "game/title/TitleScene.h"

namespace boot {

void RegisterGameScenes(engine::World& world, const std::string& version) {
    // No objects at all: runs that need only the loop and the player's save (save
    // tests, start-up timing) use it.
    world.RegisterScene("Empty", [](engine::World&) {});
    engine::RegisterRenderComponents(world.componentRegistry());
    engine::RegisterUiComponents(world.componentRegistry());
    game::RegisterPlayComponents(world.componentRegistry());
    // A World that draws nothing gets no splash: nobody would see it.
    game::BaseScene::Register(world, [](engine::World& w) {
        if (game::PaintScope::WorldShowsPictures(w)) BaseSplash::Create(w);
    });
    game::TitleScene::Register(world, version);
    game::GameScene::Register(world);
}

}  // namespace boot
