// The title scene's controller: the slowly circling backdrop of a random unlocked
// course, the version line, the ball collection (36 ball buttons, locked ones showing
// how to win them) with its completion rate, the settings, the help, the rank line,
// the leaderboard button (dimmed until the player has a server user id), the
// consent-form button (only when the consent slot asks for it), the sibling-game
// banner (from 100 stars), the reward-ticket button (while rewarded videos are on)
// and the Play button, which opens the level select unless the consent slot refuses
// play. The references below are set by the scene builder and belong to the title
// scene; none is owned here.
#pragma once

#include <functional>
#include <memory>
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

struct WebRequestData;
class AdsRewardSettingButton;
class BallSelectButtoScript;
class CameraController;
class Data;
class DialogCannotPlayController;
class DialogScript;
class LeaderBoardDialog;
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
    /// Star total from which the sibling-game banner is shown.
    static constexpr int kKelvarinPlusStars = 100;
    /// The banner's fade-in: delay and duration, seconds.
    static constexpr float kBannerDelay = 0.2f;
    static constexpr float kBannerFade = 1.0f;
    /// Taps on the version line that clear the ads-free flag.
    static constexpr int kVersionTapsToResetAdsFree = 10;
    /// Asks the game server for the rank of a ranking score; the answer (nullptr: the request
    /// failed) comes later on the main thread, possibly after the title has gone.
    using RankRequest = std::function<void(int score, std::function<void(const WebRequestData*)> answer)>;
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
    engine::Image* imageBallCollection = nullptr;                ///< the ball collection button's picture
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
    engine::GameObject* objRewardTicketButton = nullptr;     ///< shown only while rewarded ads are on; may be absent
    DialogScript* dialogHelp = nullptr;                      ///< the help dialog
    LeaderBoardDialog* lbDialog = nullptr;                   ///< the leaderboard dialog
    engine::CanvasGroup* canvGpKelvarinPlus = nullptr;       ///< the sibling-game banner
    engine::GameObject* objAdsConfirmButton = nullptr;       ///< reopens the consent form; may be absent
    DialogCannotPlayController* dialogCannotPlay = nullptr;  ///< shown when play is refused
    bool isClickedAdsConsentButton = false;                  ///< the consent form runs from the title
    int cntClickVersion = 0;                                 ///< taps on the version line since the last reset
    /// The rank request of the game server, set by the scene builder; empty: no rank is asked for.
    RankRequest requestRank;

    /// The course index shown behind the title; -1 until the backdrop is built.
    int backgroundCourse() const { return backgroundCourse_; }
    /// The ball buttons made at start, by ball number.
    const std::vector<BallSelectButtoScript*>& bsbsList() const { return bsbsList_; }

    /// Play: the level select, or the cannot-play dialog (phase CannotPlay) when CanPlayGame is false.
    void OnClickPlayButton();
    /// False exactly when the player is not ads-free, the consent regulation applies and ads may
    /// not be shown; true without a consent slot.
    bool CanPlayGame() const;
    /// Plays sound effect `n` (an SEID value), for scene wiring.
    void PlaySE(int n);
    /// Opens the help dialog.
    void OnClickHelpButton();
    /// Opens the leaderboard dialog (its button is inert while there is no user id).
    void OnClickLeaderBoard();
    /// Opens the sibling game's store page.
    void OnClickKelvarinPlusBanner();
    /// Reopens the consent form; a second tap while it runs does nothing.
    void OnClickShowAdsConfirm();
    /// The consent form reopened from the title ended without error.
    void CallbackConsentFormEnd();
    /// Shows the consent button exactly when the consent slot asks for it.
    void SetAdsConfirmButton();
    /// Fades the sibling-game banner in once the star total reaches kKelvarinPlusStars.
    void ShowKelvarinPlusBanner();
    /// The rank line: the last known rank, or the placeholder while none is known.
    void SetRankText();
    /// Without a user id dims the leaderboard button. Otherwise shows the rank known for the
    /// current ranking score, or asks for it once the score has been sent (and is above 0).
    void GetRank();
    /// Opens the level select at the remembered (or first-time) scroll position; phase LevelSelect.
    void ShowLevelSelectDialog();
    /// Opens the ball collection scrolled to the row of the chosen ball; phase unchanged.
    void OnClickBallCollection();
    /// Chooses ball `n` (an owned one only): saved at once, frames moved, dialog closed.
    void OnClickBallSelect(int n);
    /// Opens the settings dialog.
    void OnClickSettings();
    /// One tap on the version line; the kVersionTapsToResetAdsFree-th clears the ads-free
    /// flag (saved), plays the GameOver sound and starts the count again.
    void OnClickVersion();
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
    void OnDestroy() override;

private:
    void MakeBackGround();
    void MakeBallSelectButton();
    void DrawBallCollectionImage();
    void CloseDialog(DialogScript* dialog);
    void HideDecoration();
    engine::Coroutine FadeInBanner();
    engine::Coroutine WriteHoleNumberAfterFrame(int holeNumber);
    engine::Coroutine PlayTitleMusicLater();
    engine::Coroutine ScrollLevelSelectTo(float value);
    engine::Coroutine ScrollBallSelectTo(float value);
    Data* data() const;

    int backgroundCourse_ = -1;
    /// Cleared when the title goes, so a late rank answer only updates the player data.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<BallSelectButtoScript*> bsbsList_;
};

}  // namespace game
