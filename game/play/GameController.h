// The one controller of the game scene "Game": builds the chosen course, puts the
// ball and its camera rig on the tee, judges every frame whether the play has ended
// (cup first, then game over at rest), runs the clear and game-over sequences,
// and owns the rotate buttons, the camera switch, pause and the ways out of the
// scene. Tagged "GameController". Every UI and scene reference is set by the scene
// builder before Start; the ball, rig and tee are found at Start.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Sky.h"
#include "engine/ui/Image.h"
#include "game/courses/MySerializedData.h"

class CourseMakeController;

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleBurst;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Ball;
class CamControl;
class CourseIntro;
class DialogScript;
class DialogStoreController;
class StartPiece;
class TicketButton;

class GameController : public engine::Component {
public:
    CourseMakeController* courseMakeController = nullptr;
    /// [0] the ball camera rig (set at start), [1] the course camera object.
    std::array<engine::GameObject*, 2> cameraArray{};
    engine::Text* textShots = nullptr;
    engine::CanvasGroup* panelGameOver = nullptr;
    engine::CanvasGroup* panelGameClear = nullptr;
    /// clearStar3, clearStar2, clearStar1, gameOver of the course, shown during play.
    std::array<engine::Text*, 4> textStarAndGameOver{};
    std::string camControlTemplate;  ///< resource path of the ball camera rig
    std::vector<engine::RectTransform*> rectStars;
    engine::Text* textHitsResult = nullptr;
    engine::RectTransform* rectPanelRedo = nullptr;
    engine::RectTransform* rectMoveToPanelRedo = nullptr;
    engine::Vec3 posStartPanelRedo{0};
    engine::RectTransform* rectPanelTicket = nullptr;
    engine::RectTransform* rectMoveToPanelTicket = nullptr;
    engine::Vec3 posStartPanelTicket{0};
    /// Resource path of the ball template of each ball number 0..35.
    std::vector<std::string> ballTemplates;
    std::vector<engine::GameObject*> groundObj;
    engine::SkySettings normalSkyBox;
    engine::SkySettings earthSkyBox;
    /// Cup celebration, index stars - 1.
    std::array<engine::ParticleBurst*, 3> cupInParticle{};
    engine::GameObject* panelCameraSwitch = nullptr;
    engine::Image* imageButtonCameraSwitch = nullptr;
    engine::Sprite spriteBinoculars;
    engine::Sprite spriteShot;
    engine::Text* textLevelNumber = nullptr;
    engine::Text* textLevelNumberResult = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Text* textNext = nullptr;
    engine::GameObject* panelSupport = nullptr;
    engine::Text* textAngle = nullptr;
    engine::Text* textPower = nullptr;
    DialogScript* dialogHelp = nullptr;
    engine::CanvasGroup* canvGpLv100Cleared = nullptr;
    engine::RectTransform* rectButtonVideoReward = nullptr;
    engine::RectTransform* rectTicketsPanelOnClear = nullptr;
    engine::RectTransform* rectEndPosButtonVideoReward = nullptr;
    engine::RectTransform* rectEndPosTicketsPanel = nullptr;
    engine::RectTransform* rectGameOverText = nullptr;
    engine::RectTransform* rectStartPosGameOverText = nullptr;
    engine::Vec3 posEndGameOverText{0};
    engine::CanvasGroup* canvGpGameOverButtons = nullptr;
    engine::RectTransform* rectClearText = nullptr;
    engine::RectTransform* rectStartPosBestMark = nullptr;
    engine::RectTransform* rectBestMark = nullptr;
    engine::Vec3 posEndBestMark{0};
    engine::CanvasGroup* canvGpHitResult = nullptr;
    engine::CanvasGroup* canvGpClearButtons = nullptr;
    CamControl* camControl = nullptr;  ///< set at start
    Ball* myBall = nullptr;            ///< set at start
    float rotateValue = 0;
    float rotateAddSpeed = 10;
    float rotateSpeed = 0;
    float rotateDirection = 0;  ///< the rotate button held now: -1 left, 1 right, 0 none
    float rotateMaxValue = 25;
    bool flagCameraRotate = false;
    int levelNum = 0;  ///< course index 0..99
    StartPiece* startPiece = nullptr;
    int courseType = 0;
    int gameOverHitNum = 2;
    int clearStar3 = 0, clearStar2 = 0, clearStar1 = 0;
    int hitsResult = 0;
    bool flagGameOver = false, flagGameClear = false;
    bool flagCameraSwitch = false;
    bool flagBallUnlockHoleInOne = false, flagBallUnlockStarCount = false;
    /// The balls behind those flags (-1 when none) and the star total that earned the second.
    int clearHoleInOneItem = -1, clearStarItem = -1, clearTargetStars = 0;
    bool isRedoButtonShown = false, isRedoShot = false, isTicketPanelShown = false;
    bool isItemGetAtGameClear = false, isRewardedVideoButtonShown = false, isWatchedRewardedVideo = false,
         isBestOrFirst = false, isPushedRewardButton = false;
    TicketButton* buttonTicketsNoPlus = nullptr;        ///< ticket count of the clear panel
    TicketButton* buttonTicketsNoPlusInGame = nullptr;  ///< ticket count beside the redo button
    DialogStoreController* dialogStore = nullptr;       ///< the shop dialog
    /// Clears offered a rewarded video in percent, 0..100, when the other tests pass.
    static constexpr int kDefaultRatioVideoReward = 20;
    /// Where that percentage comes from; nullptr: the World's WebConfig, else the built-in 20.
    std::function<int()> ratioVideoRewardSource;

    // Called by the ball and the cup.
    /// Each hit: logs and clears isRedoShot.
    void ShotBall();
    /// The cup trigger's report: logs, plays BallCupIn, stores hitsResult.
    void CupIn(int hits);
    void DrawSupportPowerValue(float val);
    void DrawSupportAngleValue(float val);
    /// True while neither end flag is set.
    bool CheckGameEnd() const { return !flagGameClear && !flagGameOver; }
    std::string GetTextHits() const;

    // Bound to the scene's buttons and dialogs.
    void OnPointerDownRotateButtonL();
    void OnPointerUpRotateButtonL();
    void OnPointerDownRotateButtonR();
    void OnPointerUpRotateButtonR();
    void OnClickCameraSwitch();
    void OnClickPause();
    void OnClickPlay();
    void OnClickRetry();
    void OnClickNext();
    void OnClickExit(bool isResult);
    void BackFromHelp();
    void PlaySE(int n);
    void SetMainCameraEnabled(bool on);

    // Results.
    /// 0..3 by hitsResult against the thresholds.
    int GetStarCount() const;
    void SaveGameData();
    void SendScoreToRanking();
    void PlayClearStarSE(int n);
    bool CheckBallUnlockHoleInOne(int& itemNum) const;
    bool CheckBallUnlockStarCount(int& itemNum, int& targetStars) const;
    engine::Coroutine ShowAdsGameEnd(float wait);
    void ShowAdsGameEndAtCloseDialog();
    void OnClickShareAtGameClear();
    void OnClickShareAtBallGet();
    void OnClickWriteReview();
    void OnClickKelvarinPlus();

    /// Waits `delay` seconds of scaled time, then runs `action` once.
    void DelayAction(float delay, std::function<void()> action);
    void SetGround(int bgmNum);
    void DestroyGround();

    // Navigation after the play, the turn step of the rotate buttons and the two result sequences.
    /// After course 100 back to the title, else the next course.
    void GoNextOrBackTitle();
    void GoBackTitle();
    /// One frame of the held rotate button's ramp.
    void RotateCamera();
    engine::Coroutine ShowGameClearPanel();
    engine::Coroutine ShowGameOverPanel();

    // Redo shot, shot support and the clear panel's rewarded video.
    /// Slides the redo panel in (and the ticket panel at 0 tickets), unless switched off or just redone.
    void ShowSwingRetryButton();
    /// Slides the redo panel back out, and the ticket panel 0.7 s later.
    void HideSwingRetryButton();
    /// The redo button: one ticket for a redo; at 0 tickets it opens the shop instead.
    void OnClickSwingRetryTicket();
    /// The ball back to 0.4 above its last hit with one stroke less, then the support refresh.
    void SwingRetry();
    /// At the end of this frame the support display shows the rig's yaw and power 0.
    engine::Coroutine DrawInitialSupportValue();
    /// After a clear: offers one ticket for a rewarded video when one is ready and the draws allow.
    void CheckAndShowVideoRewardButton();
    /// The clear panel's video button; pressed at most once per play.
    void PushedRewardButton();
    /// The video's end: one ticket when it was watched; ButtonUp and the music 0.3 s later.
    void RewardCallBack(bool isSucces);
    /// Hands a chest placed by the course builder its item.
    void SetUpChest(engine::GameObject& chest, int itemType, int itemNum);

    /// Set once the clear or game-over sequence has run to its last step.
    bool flagResultShown = false;
    /// Non-empty when the course could not be built: the damaged-data message shown to the player.
    std::string courseError;
    /// The opening look at a course whose flag the tee does not show; null when none was
    /// needed (or the course was only restarted). Owned by this object.
    CourseIntro* courseIntro = nullptr;
    /// The item-get dialog's close button reports here as well as to the dialog (scene wiring).
    void OnCloseItemDialog();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool BuildPlay();
    void StartCourseIntro();
    void CourseDamaged(const std::string& why);
    engine::Coroutine GoBackTitleAfterFade();
    void LeaveTo(const std::string& scene);
    void ShowItemDialog(int holeInOneItem, int starItem, int targetStars);
    engine::Coroutine FadeInPanel(engine::CanvasGroup* panel);
    engine::Coroutine DelayRoutine(float delay, std::function<void()> action);
    bool BallAtRest() const;
    engine::Coroutine HideTicketPanelLater();

    // Expires with the controller: an advert that ends after the scene has gone finds it so.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
