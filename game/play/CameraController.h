// A general orbit camera: circles a target at a radius and height and looks at it,
// once per physics step. The game scene's course camera ("CourseCamera"), the title
// backdrop and the main camera switch all use it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Props;
class Transform;
}  // namespace engine

namespace game {

class CameraController : public engine::Component {
public:
    engine::Transform* targetTransform = nullptr;  ///< point circled and looked at; none: idle
    float radius = 10;                             ///< orbit radius, world units
    float azimuth = 0;                             ///< current orbit angle, degrees
    float elevation = 0;                           ///< narrows the orbit's x extent by cos(elevation)
    float cameraY = 5;                             ///< world height of the camera
    bool isLookTarget = true;
    bool isLookLerp = false;
    float lookLerpSpeed = 1;
    engine::Vec3 targetAdjust{0};
    engine::Vec3 shakeAdjust{0};
    bool isPositionLerp = false;
    float positionLerpSpeed = 1;
    bool isLockAzimuth = false;
    float rotateAngle = 0;  ///< orbit rate, degrees per second
    engine::Transform* myTransform = nullptr;

    /// Template properties: every float and bool field above by name.
    void Configure(engine::Props& props);

    /// Switches the Camera on this object on or off, when there is one.
    void SetCameraEnabled(bool on);
    /// The point circled and looked at (nullptr: none).
    engine::Transform* GetTargetTransform() const { return targetTransform; }
    /// Sets the point to circle; the target is owned by the scene and must outlive its use here.
    void SetCamearTarget(engine::Transform* target) { targetTransform = target; }
    /// The camera clears to a solid colour.
    void SetSolid(engine::Vec4 color);
    /// Shakes the aim point for playTime seconds.
    void CameraShake(float x, float y, float power, float playTime);
    /// Places the camera on its orbit (snapped or blended towards the goal point).
    void SetCameraPosition();
    /// Aims at the target plus targetAdjust and shakeAdjust (snapped or blended).
    void LookTarget();

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Coroutine Shake(float x, float y, float power, float playTime);
};

}  // namespace game
