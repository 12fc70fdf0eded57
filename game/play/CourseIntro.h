// The look at the course that opens a course whose flag the tee view does not show (out
// of the frame, behind a piece, or too far off to make out): the course camera starts
// close on the cup and its flag, pulls out while it swings along its orbit onto the
// course's own framing, holds there a moment, and the ball camera takes over. A tap, a click or a key ends it at once.
// The ball rests on the tee throughout and no press reaches it, so the play that follows is the one it would have been
// without the look. One per game scene, on the controller's object; the controller begins it at the end of its start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
class Text;
class World;
}  // namespace engine

namespace game {

class GameController;

class CourseIntro : public engine::Component {
public:
    /// Seconds on the flag, of the pull out and swing onto the course framing, and of the
    /// hold on it.
    static constexpr float kFlagSeconds = 0.9f;
    static constexpr float kSwingSeconds = 2.4f;
    static constexpr float kHoldSeconds = 0.9f;
    /// Degrees of orbit the swing covers, ending on the framing the course view opens on.
    static constexpr float kSwingDegrees = 55.0f;
    /// The close view of the flag: orbit radius and height above the cup, world units.
    static constexpr float kFlagRadius = 5.0f;
    static constexpr float kFlagHeightAbove = 3.0f;
    /// A flag whose pole spans less of the view's height than this is too far off to read
    /// (about 48 pixels of a 960-pixel screen, with a cloth of 13).
    static constexpr float kMinFlagHeight = 0.05f;

    /// True when `cam` shows every flag of the course: its knob and cloth inside the frame,
    /// neither hidden behind a collider, and the pole spanning at least `minHeight` of the
    /// view's height. A course with no flag counts as shown.
    static bool FlagInSight(engine::World& world, const engine::Camera& cam, float minHeight = kMinFlagHeight);

    /// Starts the look on the controller's two cameras when the ball camera cannot show the
    /// flag; false (and nothing changes) when it can or the scene lacks a camera.
    bool Begin(GameController& gc);
    /// Ends the look now: the ball camera, the camera switch and the play's panels come back.
    /// Nothing when the look is not playing.
    void Skip();
    /// The look is on the screen.
    bool IsPlaying() const { return playing_; }
    /// Seconds since the look began, in the game's scaled time.
    float elapsed() const { return elapsed_; }

protected:
    void Update() override;

private:
    void Finish();
    void PlaceCourseCamera();
    engine::GameObject& BuildCatcher();

    GameController* gc_ = nullptr;           // the controller on this object
    engine::GameObject* catcher_ = nullptr;  // the screen-wide press catcher, destroyed with the look
    engine::GameObject* focus_ = nullptr;    // the point the look circles, from the cup to the course target
    bool playing_ = false;
    float elapsed_ = 0;
    // The course framing, where the look ends and the course view opens: the orbit's angle,
    // radius, height and target.
    float endAzimuth_ = 0;
    float endRadius_ = 0;
    float endCameraY_ = 0;
    engine::Transform* endTarget_ = nullptr;
    engine::Vec3 cup_{0};  // the foot of the flag the look starts on
};

}  // namespace game
