// Every scene the game binary can open by name, registered with the World at start-up.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers the scene builders and template component types of this binary.
void RegisterScenes(engine::World& world);

}  // namespace app
