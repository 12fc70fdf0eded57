/*
 * Ties the template name of each piece behaviour to its C++ type, so that an object described in
 * data can ask for a component by string.
 */
#include "engine/core/Prefab.h"
#include "game/play/AutoDoor.h"
#include "game/play/Booster.h"
#include "game/play/Crate.h"
#include "game/play/FlagText.h"
#include "game/play/Ground0Changer.h"
#include "game/play/Hole.h"
#include "game/play/Jumper.h"
#include "game/play/MaterialController.h"
#include "game/play/PlayComponents.h"
#include "game/play/Pole.h"
#include "game/play/Rotation.h"
#include "game/play/RotoSegment.h"
#include "game/play/ScrollUV.h"
#include "game/play/StartPiece.h"
#include "game/play/UIRotator.h"
#include "game/play/Wind.h"

namespace game {

// The strings are what templates are matched against, so renaming a class must leave its string
// alone or the data has to change with it. A new behaviour needs its own line here and its header
// included above.
void RegisterPieceComponents(engine::ComponentRegistry& registry) {
    registry.Register<StartPiece>("StartPiece");
    registry.Register<Hole>("Hole");
    registry.Register<Pole>("Pole");
    registry.Register<FlagText>("FlagText");
    registry.Register<AutoDoor>("AutoDoor");
    registry.Register<Booster>("Booster");
    registry.Register<Jumper>("Jumper");
    registry.Register<Wind>("Wind");
    registry.Register<RotoSegment>("RotoSegment");
    registry.Register<Crate>("Crate");
    registry.Register<Ground0Changer>("Ground0Changer");
    registry.Register<MaterialController>("MaterialController");
    registry.Register<Rotation>("Rotation");
    registry.Register<ScrollUV>("ScrollUV");
    registry.Register<UIRotator>("UIRotator");
}

}  // namespace game
