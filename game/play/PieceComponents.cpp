#include "engine/core/Prefab.h"
#include "game/play/PlayComponents.h"
#include "game/play/StartPiece.h"

namespace game {

void RegisterPieceComponents(engine::ComponentRegistry& registry) { registry.Register<StartPiece>("StartPiece"); }

}  // namespace game
