/*
 * Fills the registry by running the three group registrations in turn.
 */
#include "game/play/PlayComponents.h"

namespace game {

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    RegisterPieceComponents(registry);
    RegisterBallComponents(registry);
    RegisterExtrasComponents(registry);
}

}  // namespace game
