/*
 * Ties five component types to string names in the given registry, each spelled like its class.
 * Anything that looks a component up by name depends on these exact strings.
 */
#include "engine/core/Prefab.h"
#include "game/play/Arrow.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/PlayComponents.h"
#include "game/shell/CameraScreenAutoFix.h"

namespace game {

void RegisterBallComponents(engine::ComponentRegistry& registry) {
    registry.Register<Ball>("Ball");
    registry.Register<Arrow>("Arrow");
    registry.Register<CamControl>("CamControl");
    registry.Register<CameraController>("CameraController");
    registry.Register<CameraScreenAutoFix>("CameraScreenAutoFix");
}

}  // namespace game
