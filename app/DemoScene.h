// The built-in demo scene "Demo": a ball rolls down a ramp onto a triangle-mesh
// floor closed in by walls and crosses a trigger gate; its DemoReport prints where
// it came to rest and which trigger events fired, and ends the run. The World needs
// a PhysicsWorld (and the physics components registered) before the scene loads.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers the scene "Demo".
void RegisterDemoScene(engine::World& world);

}  // namespace app
