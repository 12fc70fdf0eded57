// Play-testing in the course editor with the real ball, its camera rig, the course
// camera, the stroke counter and the result panels, driven by real pointer drags.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/StartPiece.h"
#include "game/shell/AppManager.h"
#include "tests/tools/editor/EditorFixture.h"

namespace {

using engine::Vec3;

// Plays a straight course inside the editor and checks what the player sees and what the editor
// gets back afterwards. A test lays out pieces, starts the play test and, where a shot is needed,
// calls Putt and then PlayOut, which runs frames until the play is decided or the ball rests. Putt
// needs a running play test, because the ball and its camera rig are used there. The results are
// read from the editor's flags, panels and texts.
struct PlayTest : editortest::EditorScene {
    /// Course 1's straight: the tee, two floors and the cup, walled on both sides.
    void LayOutStraight() {
        Place("StartPiece", {0, 0, 0});
        Place("Floor", {0, 0, 2});
        Place("Floor", {0, 0, 4});
        Place("Hole", {0, 0, 6});
        // A pair of walls stands beside each of the four pieces, 1.1 to either side of the centre
        // line. The right one is turned by 180 degrees to mirror the left.
        for (float z : {0.0f, 2.0f, 4.0f, 6.0f}) {
            engine::GameObject* right = Place("Wall", {1.1f, 0, z});
            right->transform().SetEulerAngles(Vec3(0, 180, 0));
            right->transform().SetLocalScale(Vec3(1, 1, 1.2f));
            Place("Wall", {-1.1f, 0, z})->transform().SetLocalScale(Vec3(1, 1, 1.2f));
        }
        engine::GameObject* back = Place("Wall", {0, 0, 7.1f});
        back->transform().SetEulerAngles(Vec3(0, 270, 0));
        back->transform().SetLocalScale(Vec3(1, 1, 1.2f));
        engine::GameObject* front = Place("Wall", {0, 0, -1.1f});
        front->transform().SetEulerAngles(Vec3(0, 90, 0));
        front->transform().SetLocalScale(Vec3(1, 1, 1.2f));
    }
    /// A real drag from the ball, as a player's: the rig turned to `yaw`, then a press on the
    /// ball and a release at the distance that gives `power`.
    void Putt(float yaw, float power) {
        // A failed ASSERT returns only from this helper, so the calling test goes on without a
        // shot.
        ASSERT_NE(ed->camControl, nullptr);
        // A shot is taken only from a ball at rest: the new ball first drops onto the tee.
        Frames(20);
        for (int i = 0; i < 600 && !ed->myBall->CheckBallStop(); ++i) Frames(1);
        // Only the yaw is replaced; the rig keeps its own tilt. The frames that follow let the
        // camera take up the new angle before the ball is projected through it.
        Vec3 euler = ed->camControl->GetCameraRotationEuler();
        euler.y = yaw;
        ed->camControl->SetCameraRotationEuler(euler);
        Frames(2);
        auto* cam = world.FindWithTag("cam")->GetComponent<engine::Camera>();
        const Vec3 ball = cam->WorldToViewportPoint(ed->myBall->transform().position());
        // Works back from power to drag length: the dead zone gives no power, so it is added on
        // top of power divided by power per unit of drag. The length is in viewport units, which
        // is why the release point is worked out there and only then turned into pixels.
        const float d = power / game::Ball::kPowerPerDrag + game::Ball::kDeadZone;
        const Vec3 press = cam->ViewportToScreenPoint(ball);
        const Vec3 release = cam->ViewportToScreenPoint(Vec3(ball.x, ball.y + d, ball.z));
        auto* input = world.GetSystem<engine::Input>();
        // Press, move and release each get a frame of their own, so the game sees a drag in
        // progress and not a single click.
        input->InjectPointerDown({press.x, press.y});
        Frames(1);
        input->InjectPointerMove({release.x, release.y});
        Frames(1);
        input->InjectPointerUp({release.x, release.y});
        Frames(1);
    }
    /// Frames until the play ends or the ball rests, at most `limit`.
    void PlayOut(int limit = 1800) {
        for (int i = 0; i < limit && !ed->flagGameClear && !ed->flagGameOver; ++i) {
            Frames(1);
            // The ball can still count as stopped just after the release, so rest is accepted only
            // after the first 31 frames. Without that delay the loop could end before the shot had
            // begun.
            if (i > 30 && ed->myBall != nullptr && ed->myBall->CheckBallStop()) break;
        }
    }
};

TEST_F(PlayTest, ThePuttThatClearsCourseOneClearsTheSameLayoutInTheEditor) {
    LayOutStraight();
    FillFields(0);
    const auto layout = EditorLayout::Capture(world);
    ASSERT_TRUE(ed->OnClickPlayTest()) << ed->lastMessage();
    EXPECT_EQ(ed->textHits->text, "0 / 4");
    // A yaw of 359.88 is 0.12 degrees short of straight ahead, along the line from the tee to the
    // cup.
    Putt(359.88f, 8.05f);
    PlayOut();
    ASSERT_TRUE(ed->flagGameClear) << "strokes " << ed->startPiece->hits;
    Frames(30);  // the panel fades in at 3 a second
    EXPECT_EQ(ed->textHits->text, "1 / 4");
    EXPECT_FLOAT_EQ(ed->panelGameClear->alpha, 1);
    EXPECT_TRUE(ed->panelGameClear->interactable);
    EXPECT_EQ(ed->panelGameOver->alpha, 0);
    EXPECT_EQ(ed->textClearResult->text, "Clear! 1 stroke  \u2605\u2605\u2605");
    // Going back to editing must also clear the result panel away, or it would cover the next
    // play.
    ed->OnClickBackToEdit();
    EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), layout));
    EXPECT_EQ(ed->panelGameClear->alpha, 0);
}

TEST_F(PlayTest, RestingAtTheStrokeLimitEndsInGameOver) {
    LayOutStraight();
    FillFields(0);
    // Lowers the stroke limit to 1, so that a single weak putt (2.0 against the 8.05 that clears
    // the course) uses it up.
    Type(ed->inputFields[3], "1");
    ASSERT_TRUE(ed->OnClickPlayTest());
    EXPECT_EQ(ed->textHits->text, "0 / 1");
    Putt(359.88f, 2.0f);
    PlayOut();
    // PlayOut may stop as soon as the ball rests, before the game has been declared over, so the
    // flag gets up to 200 more frames.
    for (int i = 0; i < 200 && !ed->flagGameOver; ++i) Frames(1);
    ASSERT_TRUE(ed->flagGameOver);
    EXPECT_FALSE(ed->flagGameClear);
    Frames(30);
    EXPECT_FLOAT_EQ(ed->panelGameOver->alpha, 1);
    // The redo takes the stroke back: the play goes on from the tee.
    ed->OnClickSwingRetry();
    Frames(2);
    EXPECT_FALSE(ed->flagGameOver);
    EXPECT_EQ(ed->startPiece->hits, 0);
    EXPECT_EQ(ed->panelGameOver->alpha, 0);
    // The ball may settle a little in the two frames after the redo, so its position is compared
    // with a small tolerance.
    EXPECT_LT(glm::length(ed->myBall->transform().position() - ed->restartPosition), 0.05f);
}

// Entry 0 is the ball's rig and entry 1 the course camera. Exactly one of them is active at a
// time, and a second switch must restore the first state.
TEST_F(PlayTest, TheCameraSwitchShowsTheCourseCameraAndBack) {
    LayOutStraight();
    ASSERT_TRUE(ed->OnClickPlayTest());
    engine::GameObject* rig = ed->cameraArray[0];
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(ed->cameraArray[1]->activeSelf());
    ed->OnClickCameraSwitch();
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(ed->cameraArray[1]->activeSelf());
    ed->OnClickCameraSwitch();
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(ed->cameraArray[1]->activeSelf());
}

TEST_F(PlayTest, HoldingARotateButtonTurnsTheActiveCameraUntilReleased) {
    LayOutStraight();
    ASSERT_TRUE(ed->OnClickPlayTest());
    struct Case {
        bool courseView;
        const char* button;
        float sign;
    };
    for (const Case c : {Case{false, "RotateButtonL", 1}, Case{false, "RotateButtonR", -1},
                         Case{true, "RotateButtonL", 1}, Case{true, "RotateButtonR", -1}}) {
        SCOPED_TRACE(std::string(c.button) + (c.courseView ? " in the course view" : " in the ball view"));
        // The switch is a toggle, so it is pressed only when the view differs from the one wanted.
        // Over the four cases that happens once, before the third.
        if (ed->flagCameraSwitch != c.courseView) ed->OnClickCameraSwitch();
        auto* input = world.GetSystem<engine::Input>();
        const std::string path = std::string("EditorCanvas/PlayHud/") + c.button;
        ASSERT_TRUE(input->InjectPointerDownOn(path));
        Frames(60);
        auto* courseCam = ed->cameraArray[1]->GetComponent<game::CameraController>();
        // Each view keeps its turning input in a different place: the course camera in
        // `rotateAngle`, the ball's rig in `angle`.
        const float input1 = c.courseView ? courseCam->rotateAngle : ed->camControl->angle;
        // 30 a second for a second, up to the limit of 25.
        EXPECT_NEAR(input1, c.sign * 25, 1.0f);
        ASSERT_TRUE(input->InjectPointerUpOn(path));
        Frames(2);
        // Releasing must bring the input back to exactly 0, or the camera would go on turning and
        // the next case would not start from rest.
        EXPECT_EQ(c.courseView ? courseCam->rotateAngle : ed->camControl->angle, 0);
        EXPECT_FALSE(ed->flagCameraRotate);
    }
}

// A cup alone is not enough to play. The refusal has to come before anything starts: no test
// state, no ball, and a message that mentions the tee.
TEST_F(PlayTest, WithoutATeeThereIsNoPlayTest) {
    Place("Hole", {0, 0, 0});
    EXPECT_FALSE(ed->OnClickPlayTest());
    EXPECT_FALSE(ed->isTesting());
    EXPECT_EQ(world.FindWithTag("ball"), nullptr);
    EXPECT_NE(ed->lastMessage().find("tee"), std::string::npos);
}

TEST_F(PlayTest, LoadAndPlayBuildsTheSavedCourseAndStartsATest) {
    LayOutStraight();
    FillFields(20);
    ed->OnClickSave();
    // With the scene emptied after saving, the pieces counted below can only come from the saved
    // course.
    for (engine::GameObject* go : EditorLayout::Pieces(world)) world.DestroyImmediate(*go);
    Type(ed->loadNumInputField, "20");
    // Loading both rebuilds the course and starts the test, so no separate play click follows. The
    // loaded number must also reach the level field and the game's selected level.
    ed->OnClickCourseLoad();
    EXPECT_TRUE(ed->isTesting()) << ed->lastMessage();
    EXPECT_NE(world.FindWithTag("ball"), nullptr);
    EXPECT_EQ(EditorLayout::Capture(world).size(), 15u);
    EXPECT_EQ(ed->courseLevelInputField->text(), "20");
    EXPECT_EQ(game::AppManager::currentSelectLevel(world), 20);
}

}  // namespace
