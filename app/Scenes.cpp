#include "app/Scenes.h"

#include "app/UIShowcase.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace app {

void RegisterScenes(engine::World& world) {
    engine::RegisterRenderComponents(world.componentRegistry());
    engine::RegisterUiComponents(world.componentRegistry());
    RegisterUIShowcase(world);
}

}  // namespace app
