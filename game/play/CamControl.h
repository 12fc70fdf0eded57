// The ball camera rig: follows the ball, turns about the vertical at a rate set by
// the rotate buttons (its view is the shot direction, so turning it is aiming), and
// makes the course pieces between camera and ball fully transparent each frame.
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
    // Every renderer under the listed pieces, with its object's id and component version,
    // so the per-frame fade does not walk the pieces' hierarchies.
    struct PieceRenderer {
        engine::MeshRenderer* renderer;
        uint64_t objectId;
        uint32_t componentsVersion;
    };
    void CollectPieceRenderers();
    std::vector<PieceRenderer> pieceRenderers_;
    std::vector<uint64_t> courseObjIds_;  // parallel to courseObjList, to tell live entries from freed ones
};

}  // namespace game
