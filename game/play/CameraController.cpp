/*
 * Places a camera on an orbit around a target and aims it, once per physics step. FixedUpdate
 * advances the azimuth, calls SetCameraPosition and then LookTarget, which comes second because it
 * aims from the new position. Both can also be called directly, and both do nothing without a
 * target. A shake runs beside them as a coroutine and reaches the view only through shakeAdjust,
 * which LookTarget adds to the aim.
 */
#include "game/play/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

constexpr float kLockedHeightAbove = 0.8f;
constexpr float kLockedAzimuthOffset = 90.0f;

// The blends run on the time since the run began, so they settle for good within
// 1 / speed seconds of the start and snap from then on.
float SinceStartFactor(const engine::World& world, float speed) {
    // At speed 0.5 the factor is 0.5 after one second and 1 from two seconds on; at speed 0 it
    // stays 0 and a blended camera does not move.
    return std::clamp(static_cast<float>(world.time().time()) * speed, 0.0f, 1.0f);
}

}  // namespace

void CameraController::Configure(engine::Props& props) {
    props.Float("radius", radius);
    props.Float("azimuth", azimuth);
    props.Float("elevation", elevation);
    props.Float("cameraY", cameraY);
    props.Bool("isLookTarget", isLookTarget);
    props.Bool("isLookLerp", isLookLerp);
    props.Float("lookLerpSpeed", lookLerpSpeed);
    props.Vec3("targetAdjust", targetAdjust);
    props.Bool("isPositionLerp", isPositionLerp);
    props.Float("positionLerpSpeed", positionLerpSpeed);
    props.Bool("isLockAzimuth", isLockAzimuth);
    props.Float("rotateAngle", rotateAngle);
}

void CameraController::Awake() { myTransform = &transform(); }

void CameraController::FixedUpdate() {
    if (targetTransform == nullptr) return;
    if (rotateAngle != 0) azimuth += rotateAngle * static_cast<float>(world().time().deltaTime());
    SetCameraPosition();
    if (isLookTarget) LookTarget();
}

void CameraController::SetCameraPosition() {
    if (targetTransform == nullptr) return;
    const engine::Vec3 target = targetTransform->position();
    if (isLockAzimuth) {
        // The lock writes into the fields themselves, discarding any rotateAngle step, and they
        // keep the last locked values once it is switched off. A target yaw of 0 gives azimuth 90.
        azimuth = targetTransform->eulerAngles().y + kLockedAzimuthOffset;
        cameraY = target.y + kLockedHeightAbove;
    }
    const float az = azimuth * engine::kDegToRad;
    // Elevation scales x only; height comes from cameraY alone. Radius 10, azimuth 90 and
    // elevation 60 give an x offset of 5 and a z offset of 0.
    const engine::Vec3 goal(target.x + radius * std::sin(az) * std::cos(elevation * engine::kDegToRad), cameraY,
                            target.z + radius * std::cos(az));
    if (!isPositionLerp) {
        transform().SetPosition(goal);
        return;
    }
    const float t = SinceStartFactor(world(), positionLerpSpeed);
    transform().SetPosition(glm::mix(transform().position(), goal, t));
}

void CameraController::LookTarget() {
    if (targetTransform == nullptr) return;
    const engine::Vec3 aim = targetTransform->position() + targetAdjust + shakeAdjust;
    if (!isLookLerp) {
        transform().LookAt(aim);
        return;
    }
    const engine::Vec3 to = aim - transform().position();
    if (glm::length(to) < 1e-6f) return;
    const engine::Quat goal = engine::LookRotation(glm::normalize(to));
    transform().SetRotation(glm::slerp(transform().rotation(), goal, SinceStartFactor(world(), lookLerpSpeed)));
}

void CameraController::SetCameraEnabled(bool on) {
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

void CameraController::SetSolid(engine::Vec4 color) {
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) {
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = color;
    }
}

void CameraController::CameraShake(float x, float y, float power, float playTime) {
    StartCoroutine(Shake(x, y, power, playTime));
}

// x and y are the amplitudes and power is in radians per second: at 10 the x sway repeats about
// every 0.63 s, and y three times as often.
engine::Coroutine CameraController::Shake(float x, float y, float power, float playTime) {
    const double start = world().time().time();
    for (;;) {
        const double now = world().time().time();
        if (now - start > playTime) {
            // Without this reset the aim would keep the last offset after the shake.
            shakeAdjust = engine::Vec3(0);
            co_return;
        }
        shakeAdjust.x = x * static_cast<float>(std::sin(now * power));
        shakeAdjust.y = y * static_cast<float>(std::sin(now * 3.0 * power));
        co_await engine::NextFrame();
    }
}

}  // namespace game
