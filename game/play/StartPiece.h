// The tee. It has no behaviour of its own: it is the one place the play's stroke
// counter and the ball-in-cup flag live, shared by the ball (adds a stroke 0.1 s
// after each hit), the cup (sets inHole), the redo (takes a stroke back) and the
// controller (reads both). Found by the tag "start".
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

namespace game {

class StartPiece : public engine::Component {
public:
    /// Marker child whose world position is where the ball is created; owned by the scene.
    engine::GameObject* createPoint = nullptr;
    /// The ball has entered the cup; cleared only by a redo.
    bool inHole = false;
    /// Strokes of this play, never below 0.
    int hits = 0;

    /// Template property: "createPoint" (name of a child object of the tee).
    void Configure(engine::Props& props);

    /// Releases any pointer lock and shows the pointer.
    void UnlockCursor();

protected:
    void Awake() override;

private:
    std::string createPointName_;
};

}  // namespace game
