// What the base scene "Base" shows while the launch waits for the configuration: the
// game's emblem and name on the title's blue, and a turning loading mark. It is drawn
// from the launch's first frame, so a player never looks at a black window; the
// configuration wait and the fade to the title run over it unchanged, and it goes with
// the base scene's objects when the title loads.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace boot {

class BaseSplash : public engine::Component {
public:
    /// Name of the splash's canvas object.
    static constexpr const char* kCanvasName = "BaseSplashCanvas";
    /// Below the manager's fade overlay and dialogs, so the fade covers it.
    static constexpr int kSortingOrder = 100;

    /// Builds the splash into the current scene of `world` and returns it.
    static BaseSplash& Create(engine::World& world);

    /// The game's name under the emblem; shown from the second frame on.
    engine::GameObject* wordmark = nullptr;

protected:
    void Update() override;
};

}  // namespace boot
