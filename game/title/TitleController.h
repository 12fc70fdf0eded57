// The title scene's controller: the slowly circling backdrop of a random unlocked
// course, the version line, the ball collection (36 ball buttons, locked ones showing
// how to win them) with its completion rate, the settings, the rank line's
// placeholder, the leaderboard button (dimmed until the player has a server user id)
// and the Play button that opens the level select. The references below are set by
// the scene builder and belong to the title scene; none is owned here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/render/Sky.h"
#include "engine/ui/Image.h"

class CourseMakeController;

namespace engine {
class CanvasGroup;
class GameObject;
class Scrollbar;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AdsRewardSettingButton;
class BallSelectButtoScript;
class CameraController;
class Data;
class DialogScript;
class SelectController;

class TitleController : public engine::Component {
public:
    /// Physics step of the title scene, seconds (the game scene sets its own).
    static constexpr double kTitleFixedStep = 0.02;
    /// Orbit of the backdrop camera: height, share of the course's camera radius, drop of
    /// the aim point below the course's camera target, degrees per second.
    static constexpr float kBackdropCameraY = 6;
    static constexpr float kBackdropRadiusShare = 2.0f / 3.0f;
    static constexpr float kBackdropTargetDrop = 5;
    static constexpr float kBackdropRotateSpeed = 3;
    /// Music track of the title.
    static constexpr int kTitleBGM = 5;
    /// Makes one ball button under `content`; set by the scene builder.
    using BallButtonMaker = std::function<BallSelectButtoScript&(engine::GameObject& content)>;

    CourseMakeController* courseMakeController = nullptr;        ///< builds the backdrop course
    CameraController* cameraController = nullptr;                ///< the circling course camera
    DialogScript* dialogLevelSelect = nullptr;                   ///< the level select dialog
    SelectController* selectController = nullptr;                ///< the level select's grid, inside that dialog
    std::vector<engine::GameObject*> groundObj;                  ///< the four ground sets
    engine::SkySettings normalSkyBox;                            ///< sky of ground sets 0 to 3
    engine::SkySettings earthSkyBox;                             ///< sky of the last ground theme
    engine::Text* textBallCompRate = nullptr;                    ///< "2.8%": share of unlocked balls
    engine::Text* textRank = nullptr;                            ///< the leaderboard rank line
    engine::Text* textVersion = nullptr;                         ///< "ver. " and the version
    engine::CanvasGroup* canvGpLBButton = nullptr;               ///< the leaderboard button
    engine::GameObject* objHideObjectAtDialogShown = nullptr;    ///< may be absent
    std::string version;                                         ///< the application's version string
    engine::Transform* transformBallSelectScrollView = nullptr;  ///< parent of the ball buttons
    BallButtonMaker ballButtonTemplate;                          ///< makes one ball button
    std::function<engine::Sprite(int)> ballSprites;              ///< the picture of ball n (0..35)
    DialogScript* dialogBallSelect = nullptr;                    ///< the ball collection dialog
    engine::Scrollbar* scrollbarBallSelect = nullptr;            ///< its vertical bar (1 is the top)
    DialogScript* dialogSettings = nullptr;                      ///< the settings dialog
    AdsRewardSettingButton* buttonAdsRewardSetting = nullptr;    ///< the rewarded-ads switch in it
    engine::GameObject* objRewardTicketButton = nullptr;  ///< shown only while rewarded ads are on; may be absent

    /// The course index shown behind the title; -1 until the backdrop is built.
    int backgroundCourse() const { return backgroundCourse_; }
    /// The ball buttons made at start, by ball number.
    const std::vector<BallSelectButtoScript*>& bsbsList() const { return bsbsList_; }

    /// Play: the level select (play is never refused until consent exists).
    void OnClickPlayButton();
    /// Opens the level select at the remembered (or first-time) scroll position; phase LevelSelect.
    void ShowLevelSelectDialog();
    /// Opens the ball collection scrolled to the row of the chosen ball; phase unchanged.
    void OnClickBallCollection();
    /// Chooses ball `n` (an owned one only): saved at once, frames moved, dialog closed.
    void OnClickBallSelect(int n);
    /// Opens the settings dialog.
    void OnClickSettings();
    /// The ball collection's first scroll value for the chosen ball `ballSelectNum`.
    static float BallSelectScroll(int ballSelectNum);
    /// Back from a title dialog: phase Title, decoration shown again, banner hidden.
    void BackFromDialog();
    /// Ground set table: num / 2 picks the one active set 0..3, 8 and 9 none and the earth sky.
    void SetGround(int num);
    /// The level select's first scroll value of a run, from the unlocked course count.
    static float FirstLevelSelectScroll(int unlockCourseMax, bool allCleared);

protected:
    void Start() override;

private:
    void MakeBackGround();
    void MakeBallSelectButton();
    void CloseDialog(DialogScript* dialog);
    void SetRankText();
    engine::Coroutine WriteHoleNumberAfterFrame(int holeNumber);
    engine::Coroutine PlayTitleMusicLater();
    engine::Coroutine ScrollLevelSelectTo(float value);
    engine::Coroutine ScrollBallSelectTo(float value);
    Data* data() const;

    int backgroundCourse_ = -1;
    std::vector<BallSelectButtoScript*> bsbsList_;
};

}  // namespace game
