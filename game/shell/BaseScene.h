// The base scene "Base", the first scene of a normal launch. Its persistent object
// (the application manager and its siblings) is made by CreateAppServices before
// any scene loads; the scene itself starts the manager's launch flow, which ends in
// "Title".
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace game {

class BaseScene {
public:
    /// Registers the scene "Base" with the world; `show`, when given, builds what the scene
    /// shows (the launch's splash) before the manager's launch flow starts.
    static void Register(engine::World& world, std::function<void(engine::World&)> show = {});
    /// What loading "Base" does: the manager's StartBaseScene, or one log line without a manager.
    static void Build(engine::World& world);
};

}  // namespace game
