// A service that plugs into a World's frame at fixed points (physics, input,
// rendering, audio). The World owns its systems and calls them in the order they
// were added; the core knows nothing of what they do.
#pragma once

namespace engine {

class World;
class GameObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Before anything else of the frame (input is read here).
    virtual void OnFrameBegin(World&) {}
    /// Once per fixed tick, after FixedUpdate: advance by `seconds` and deliver events.
    virtual void OnFixedStep(World&, double /*seconds*/) {}
    /// After LateUpdate: draw the 3-D view, then the UI.
    virtual void OnRender(World&) {}
    virtual void OnRenderUI(World&) {}
    /// After the frame's deferred destroys and scene load.
    virtual void OnFrameEnd(World&) {}
    /// An object (and so its components) is about to be freed.
    virtual void OnObjectDestroyed(World&, GameObject&) {}
};

}  // namespace engine
