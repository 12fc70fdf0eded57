// The developer scenes of the game binary (the physics demo, the UI and dialog showcases,
// the piece gallery, the ball showcase, the course editor): reachable with --scene, never
// from a player-facing screen, and kept out of the tools, which start the game without them.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers the showcase and gallery scenes; call after the game's own scenes.
void RegisterShowcaseScenes(engine::World& world);

}  // namespace app
