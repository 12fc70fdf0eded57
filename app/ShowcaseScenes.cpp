/*
 * Adds the developer scenes to a World by passing it to each scene's own registration function in
 * turn; the world is all that these calls share.
 */
#include "app/ShowcaseScenes.h"

#include "app/BallShowcase.h"
#include "app/DemoScene.h"
#include "app/DialogShowcase.h"
#include "app/EditorMenu.h"
#include "app/PieceGallery.h"
#include "app/UIShowcase.h"
#include "tools/editor/CourseEditorScene.h"

namespace app {

void RegisterShowcaseScenes(engine::World& world) {
    RegisterDemoScene(world);
    RegisterUIShowcase(world);
    RegisterDialogShowcase(world);
    RegisterPieceGallery(world);
    RegisterBallShowcase(world);
    CourseEditorScene::Register(world);
    RegisterEditorMenu(world);
}

}  // namespace app
