#include "app/Scenes.h"

#include "app/BallShowcase.h"
#include "app/DemoScene.h"
#include "app/DialogShowcase.h"
#include "app/PieceGallery.h"
#include "app/UIShowcase.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/play/GameScene.h"
#include "game/play/PlayComponents.h"
#include "game/shell/BaseScene.h"
#include "game/title/TitleScene.h"

namespace app {

void RegisterScenes(engine::World& world) {
    // No objects at all: runs that need only the loop and the player's save (save
    // tests, start-up timing) use it.
    world.RegisterScene("Empty", [](engine::World&) {});
    RegisterDemoScene(world);
    engine::RegisterRenderComponents(world.componentRegistry());
    engine::RegisterUiComponents(world.componentRegistry());
    game::RegisterPlayComponents(world.componentRegistry());
    RegisterUIShowcase(world);
    RegisterDialogShowcase(world);
    game::BaseScene::Register(world);
    game::TitleScene::Register(world, KELVARIN_VERSION);
    game::GameScene::Register(world);
    RegisterPieceGallery(world);
    RegisterBallShowcase(world);
}

}  // namespace app
