// The look at the course that opens a course whose flag the tee view does not show (out
// of the frame, behind a piece, or too far off to make out): the course camera swings
// along its orbit onto the course's own framing, holds there a moment, and the ball
// camera takes over. A tap, a click or a key ends it at once. The ball rests on the tee
// throughout and no press reaches it, so the play that follows is the one it would have
// been without the look. One per game scene, on the controller's object; the controller
// begins it at the end of its start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace game {

class GameController;

class CourseIntro : public engine::Component {
public:
    /// Seconds of the swing onto the course framing, then of the hold on it.
    static constexpr float kSwingSeconds = 2.4f;
    static constexpr float kHoldSeconds = 1.0f;
    /// Degrees of orbit the swing covers, ending on the framing the course view opens on.
    static constexpr float kSwingDegrees = 55.0f;
    /// A flag whose pole spans less of the view's height than this is too far off to read.
    static constexpr float kMinFlagHeight = 0.045f;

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
    void OnDestroy() override;

private:
    void Finish();
    void PlaceCourseCamera();
    engine::GameObject& BuildCatcher();

    GameController* gc_ = nullptr;           // the controller on this object
    engine::GameObject* catcher_ = nullptr;  // the screen-wide press catcher, destroyed with the look
    bool playing_ = false;
    float elapsed_ = 0;
    float endAzimuth_ = 0;  // the course framing's orbit angle, where the course view opens
};

}  // namespace game
