// The ball camera rig: follows the ball, turns about the vertical at a rate set by
// the rotate buttons (its view is the shot direction, so turning it is aiming), and
// makes the course pieces between camera and ball fully transparent (looked at again
// whenever the camera, the ball or a piece moved).
// The rig's root carries this; its child camera is tagged "cam".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectLink.h"

namespace engine {
class GameObject;
class Props;
class Transform;
class MeshRenderer;
class Collider;
}  // namespace engine

namespace game {

class StartPiece;

class CamControl : public engine::Component {
public:
    float sensitivity = 1;                           ///< degrees per second of turn per unit of angle
    float angle = 0;                                 ///< turn-rate input; |angle| <= 1 does not turn
    engine::Transform* myCameraTransform = nullptr;  ///< the camera child
    engine::GameObject* ballObject = nullptr;        ///< the ball (tag "ball")
    StartPiece* sscript = nullptr;                   ///< the tee
    /// The tee and every "CoursePrefab" object present at start; entries destroyed later are skipped.
    std::vector<engine::GameObject*> courseObjList;

    /// Template property: "sensitivity".
    void Configure(engine::Props& props);

    /// The rig's yaw in degrees, 0..360.
    float AngleY() const;
    /// The rig's rotation as Euler angles in degrees, each 0..360.
    engine::Vec3 GetCameraRotationEuler() const;
    /// Sets the rig's rotation from Euler angles in degrees.
    void SetCameraRotationEuler(engine::Vec3 euler);
    /// Switches the Camera on this object on or off, when there is one (else the camera child's).
    void SetCameraEnabled(bool on);
    /// The camera child.
    engine::Transform* GetTargetTransform() const { return myCameraTransform; }
    /// Makes exactly the course pieces between the camera child and the ball transparent.
    void HideCourseObjects();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// The ball if it is still alive, else whatever is tagged "ball" now (or nullptr).
    engine::GameObject* LiveBall();
    /// Drops destroyed entries from courseObjList.
    void PruneCourseObjects();

    engine::ObjectLink ballLink_;  // the ball, which may be destroyed before this
    // The objects under the listed pieces with their component versions, every renderer
    // (so the fade does not walk the pieces' hierarchies) and every collider with the
    // pose stamp and active state it had at the last fade, so a frame in which nothing
    // that decides the fade changed casts nothing.
    struct PieceObject {
        engine::GameObject* object;
        uint32_t componentsVersion;
    };
    struct PieceCollider {
        engine::Collider* collider;
        uint64_t poseStamp;
        bool active;
    };
    void CollectPieceParts();
    /// Whether a collider under the pieces moved, appeared or vanished since the last fade.
    bool PieceCollidersChanged();
    std::vector<PieceObject> pieceObjects_;
    std::vector<engine::MeshRenderer*> pieceRenderers_;
    std::vector<PieceCollider> pieceColliders_;
    std::vector<uint64_t> courseObjIds_;  // parallel to courseObjList, to tell live entries from freed ones
    uint64_t seenDestroyed_ = 0;          // the World's destroyed-object count at the last look
    // What the last fade was computed from.
    bool fadeDone_ = false;
    const engine::GameObject* fadeBall_ = nullptr;
    engine::Vec3 fadeFrom_{0}, fadeBallAt_{0};
};

}  // namespace game
