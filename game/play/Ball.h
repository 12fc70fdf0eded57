// The golf ball: turns a drag that starts on the ball (not on UI drawn over it) into a
// shot along the ball camera's flattened view, counts the stroke on the tee 0.1 s later,
// puts the ball back when it leaves the course, and zeroes any speed below 0.1 so that
// "at rest" is an exact test. Tagged "ball"; has a Rigidbody and a SphereCollider.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Props;
class RectTransform;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

class CamControl;
class GameController;
class StartPiece;

class Ball : public engine::Component {
public:
    // The shot rule: a drag of viewport distance d gives hitPower = kPowerPerDrag *
    // (min(d, kFullDrag) - kDeadZone), never below 0.
    static constexpr float kDeadZone = 0.05f;      ///< viewport distance that still gives no strength
    static constexpr float kFullDrag = 0.25f;      ///< viewport distance of full strength
    static constexpr float kPowerPerDrag = 87.5f;  ///< hitPower per unit of drag beyond the dead zone
    /// The strongest shot, 17.5 (stored solutions write full strength as that number).
    static constexpr float kMaxPower = kPowerPerDrag * (kFullDrag - kDeadZone);

    float dynamicFriction = 0.6f;  ///< written into the collider's material when created
    float staticFriction = 0.6f;
    float bounciness = 0.2f;
    bool ballEdit = false;     ///< a display ball: no lookups, no input, no checks
    bool isNoControl = false;  ///< skips input, out-of-bounds and velocity record while set
    /// Velocity recorded at the end of the last frame update (m/s); the rest test reads it.
    engine::Vec3 ballVelocity{0};
    float hitPower = 0;                               ///< strength of the pending shot, 0..17.5
    engine::Vec3 hitPosition{0};                      ///< restart point: position at the last hit + 0.4 up
    float fallLimit = -2;                             ///< below this height the ball is out of bounds
    engine::Image* pBar = nullptr;                    ///< power bar (tag "powerbar"), may be absent
    StartPiece* sscript = nullptr;                    ///< the tee
    bool flagDragStart = false;                       ///< a drag that began on the ball is in progress
    engine::Vec3 camEulerAngle{0};                    ///< rig rotation right after the last hit, degrees
    engine::RectTransform* rectActiveMark = nullptr;  ///< touch mark (tag "ActiveMark")
    engine::CanvasGroup* canvGpActiveMark = nullptr;
    GameController* gmctrl = nullptr;  ///< tag "GameController"; may be absent

    /// Template properties: "dynamicFriction", "staticFriction", "bounciness", "ballEdit", "fallLimit".
    void Configure(engine::Props& props);

    /// flagDragStart: a drag that began on the ball is in progress.
    bool isDragStarted() const { return flagDragStart; }
    /// True when the recorded velocity's squared length is below 1e-10.
    bool CheckBallStop() const;
    /// Puts the ball back to hitPosition for a redo, takes one stroke back and restores the rig.
    void SwingRetry();
    /// True when a 0.2-radius sphere swept along the "cam" camera's ray through the
    /// pointer touches an object tagged `checkTag`.
    bool CheckClickObjTag(const std::string& checkTag) const;
    /// Drops a drag in progress without a shot: no stroke, no strength, the bar hidden.
    void CancelDrag();
    /// Shoots along the flattened "cam" forward with hitPower; the stroke counts 0.1 s of scaled time later.
    void HitBall();
    /// Zeroes a speed below 0.1 (and the spin with it), then records the velocity in ballVelocity.
    void GetBallVelocity();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void ShotInput();
    void CheckOutOfBounds();
    /// Back to hitPosition (the first time after a hit; later on the rest spot itself)
    /// with no velocity, and the out-of-bounds sound.
    void ReturnToHitPosition();
    /// Zero velocity and spin.
    void StopDead();
    engine::Coroutine CountStroke();
    void ShowActiveMark();
    void SetPowerBarVisible(bool on);
    void PlacePowerBar(float a);
    /// The rig (CamControl on the parent of the object tagged "cam"), or nullptr.
    CamControl* FindRig() const;
    engine::Camera* FindCam() const;

    engine::Rigidbody* rb_ = nullptr;
    uint64_t pBarObjectId_ = 0;  // the bar's object, to tell a live bar from a freed one
    engine::Vec3 restSpot_{0};   // where the ball lay at rest when last hit
    int returnsSinceHit_ = 0;    // out-of-bounds returns since the last hit
};

}  // namespace game
