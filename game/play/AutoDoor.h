// The rising door: its moving part glides up by `offset` and back down, each half
// taking 1 / openSpeed seconds, with no pause between halves, for as long as the piece
// exists. The moving part carries a kinematic rigid body, so it lifts or pushes a ball
// it meets instead of passing through it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

namespace game {

class AutoDoor : public engine::Component {
public:
    /// The moving part (a child of the piece); not owned.
    engine::GameObject* doorPiece = nullptr;
    /// Rise height, metres.
    float offset = 0.5f;
    /// Low and high world positions of the moving part, taken when the door starts.
    engine::Vec3 startPos{0, 0, 0};
    engine::Vec3 endPos{0, 0, 0};
    /// Direction of the current half-cycle: true while rising.
    bool open = true;
    /// Progress per second of either half-cycle (1 / its duration in seconds).
    float openSpeed = 0.5f;
    /// Progress 0..1 of the current half-cycle.
    float timer = 0;

    /// Template properties: "doorPiece" (child name), "offset", "openSpeed".
    void Configure(engine::Props& props);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    std::string doorPieceName_;
};

}  // namespace game
