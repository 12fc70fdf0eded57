// The controller of the course editor scene "CourseEditor": the course's index, stroke
// thresholds and type in input fields, loading a table slot into the scene (to play it
// or to edit its layout), saving the layout as one record into the editor's table
// file <data folder>/Data/course110.bin, swapping two slots, clearing the pieces, and
// play-testing with the real ball, its camera rig, the course camera, the stroke
// counter and the result panels.
//
// The table is only ever written whole, atomically, with the previous file kept as a
// backup (Support::SaveToBinaryFile). A save is checked with the course validator
// before anything is read or written; a table that cannot be read is replaced only
// after the author confirms, and is kept beside it under another name first. Every
// refusal and log line also shows in the message text, so the author sees why.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"
#include "game/courses/MySerializedData.h"
#include "game/play/ItemType.h"
#include "tools/editor/EditorLayout.h"
#include "tools/editor/NumberField.h"

class CourseMakeController;

namespace engine {
class CanvasGroup;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {
class Ball;
class CamControl;
class StartPiece;
}  // namespace game

class CourseEditorController : public engine::Component {
public:
    /// What the confirmation panel is asking.
    enum class Pending { None, ReplaceUnreadable, NewTable };

    // ---- scene references, set by the scene builder ----
    /// [0] the ball camera rig (made by each play-test), [1] the course camera "CourseCamera".
    std::array<engine::GameObject*, 2> cameraArray{};
    engine::Text* textHits = nullptr;               ///< strokes " / " limit
    engine::CanvasGroup* panelGameOver = nullptr;   ///< faded in when the limit is played out
    engine::CanvasGroup* panelGameClear = nullptr;  ///< faded in when the ball drops into the cup
    /// clearStar3, clearStar2, clearStar1, gameOver, in this order.
    std::array<engine::InputField*, 4> inputFields{};
    engine::InputField* courseLevelInputField = nullptr;   ///< course index being edited, 0..109
    engine::InputField* loadNumInputField = nullptr;       ///< course index to load and play
    engine::InputField* courseTypeInputField = nullptr;    ///< course type (informational)
    CourseMakeController* courseMakeController = nullptr;  ///< the scene's builder, in editor mode
    std::string prefabCamControl = "Play/CamControl";      ///< template path of the ball camera rig
    std::string prefabBall = "Ball/Ball00";                ///< template path of the ball
    engine::GameObject* canvas = nullptr;                  ///< the editor's interface
    engine::GameObject* dialogCanvas = nullptr;            ///< the confirmation panel's canvas, drawn on top
    int myButton_A = 0;                                    ///< carrier of "Delete CoursePrefab"
    int myButton_B = 0;                                    ///< carrier of "Course Level Change"
    int myButton_C = 0;                                    ///< carrier of "Load CourseData"
    int courseLevelA = 0, courseLevelB = 0;                ///< the two slots "Course Level Change" swaps
    int LoadCourseNum = 0;                                 ///< the slot "Load CourseData" loads
    game::CamControl* camControl = nullptr;                ///< the ball camera rig of the play-test
    game::Ball* myBall = nullptr;                          ///< the ball of the play-test
    float rotateValue = 0;                                 ///< camera turn input now
    float rotateAddSpeed = 10;                             ///< input rate while a rotate button is held
    float rotateSpeed = 0;                                 ///< signed rate in effect (+ left, - right)
    float rotateMaxValue = 25;                             ///< limit of |rotateValue|
    bool flagCameraRotate = false;                         ///< a rotate button is held
    int levelNum = 0;                                      ///< level number (not used by the editor itself)
    game::StartPiece* startPiece = nullptr;                ///< the tee of the play-test, with its stroke counter
    int gameOverHitNum = 2;                                ///< the counter shows gameOverHitNum + 1 as the limit
    bool flagGameOver = false, flagGameClear = false;      ///< how the play-test ended, if it has
    bool flagCameraSwitch = false;                         ///< the course camera is the active camera
    engine::Vec3 restartPosition{0};                       ///< where the play-test's ball started
    /// The values of the input fields, read after every frame's updates.
    int courseLevel = 0, clearStar3 = 1, clearStar2 = 2, clearStar1 = 3, gameOver = 4, courseType = 1;
    game::ItemType itemType = game::ItemType::Ball;  ///< chest item kind of the loaded record
    int itemNum = -1;                                ///< chest item number of the loaded record

    // ---- the editor's own references ----
    engine::InputField* courseLevelAInputField = nullptr;   ///< courseLevelA
    engine::InputField* courseLevelBInputField = nullptr;   ///< courseLevelB
    engine::InputField* loadCourseNumInputField = nullptr;  ///< LoadCourseNum
    engine::Text* textMessage = nullptr;                    ///< the last log line or refusal
    engine::Text* textClearResult = nullptr;                ///< strokes and stars on the clear panel
    engine::Text* textFieldProblems = nullptr;              ///< why a field's text is not used
    engine::GameObject* panelConfirm = nullptr;             ///< asks before an unreadable table is replaced
    engine::Text* textConfirm = nullptr;                    ///< its question
    engine::GameObject* editCamera = nullptr;               ///< the author's free camera, off while testing
    engine::GameObject* playHud = nullptr;                  ///< shown while testing: counter, rotate buttons
    std::vector<engine::GameObject*> editOnly;              ///< hidden while testing (palette, grid)
    /// Called before the commands that change the layout, so they can be undone.
    std::function<void()> beforeLayoutChange;
    /// Called after a command replaced the layout (load, paste, test end).
    std::function<void()> afterLayoutReplaced;

    // ---- scene buttons ----
    /// Loads slot loadNumInputField into the scene and starts a play-test of it.
    void OnClickCourseLoad();
    /// Saves the layout as record courseLevel into the editor's table.
    void OnClickSave();
    /// The ball back to the tee with its last stroke taken back.
    void OnClickSwingRetry();
    /// Switches between the ball camera (or the author's camera) and the course camera.
    void OnClickCameraSwitch();
    /// The rotate buttons: held, they turn the active camera; released, it stops.
    void OnPointerDownRotateButtonL();
    void OnPointerUpRotateButtonL();
    void OnPointerDownRotateButtonR();
    void OnPointerUpRotateButtonR();
    /// Starts a play-test of the layout in the scene; false (and a message) without a tee.
    bool OnClickPlayTest();
    /// Ends the play-test: the layout comes back as it was when the test began.
    void OnClickBackToEdit();
    /// Yes on the confirmation panel: does what it asked.
    void OnClickConfirm();
    /// No on the confirmation panel: nothing is written.
    void OnClickCancelConfirm();

    // ---- authoring commands ----
    /// "Delete CoursePrefab": removes every "CoursePrefab" object not named exactly "CameraTarget".
    void DeleteButton();
    /// "Course Level Change": swaps slots courseLevelA and courseLevelB of the table file.
    void CourseLevelChange();
    /// "Load CourseData": loads slot LoadCourseNum for editing (no ball, no rig).
    void LoadCourseData();

    /// The record OnClickSave would write now.
    CourseData MakeRecord() const;
    /// strokes " / " (gameOverHitNum + 1).
    std::string GetTextHits() const;
    /// The cup's report: logs "Cup In : " + hits.
    void CupIn(int hits);
    /// True while a play-test runs.
    bool isTesting() const { return testing_; }
    /// What the confirmation panel is asking now.
    Pending pending() const { return pending_; }
    /// The last message shown to the author.
    const std::string& lastMessage() const { return lastMessage_; }
    /// The editor's table file.
    std::filesystem::path TablePath() const;
    /// The data folder the table lives under (normally the platform's).
    void SetDataPath(std::filesystem::path dataPath);
    /// Reads every input field now (they are also read after each frame's updates).
    void ReadFields();
    /// Shows a record's index, thresholds and type in the fields.
    void ShowRecordFields(const CourseData& cd);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool InitCouresData();
    void EndPlay();
    std::optional<CourseData> BuildSlot(int slot);
    void Say(const std::string& line);
    void Ask(Pending what, const std::string& question);
    bool SaveRecord(const CourseData& record, bool replaceUnreadable);
    bool KeepUnreadable();
    void RotateCamera();
    void SetCourseCameraActive(bool on);
    engine::Coroutine FadeInPanel(engine::CanvasGroup* panel);
    engine::Coroutine ShowGameClearPanel();
    engine::Coroutine ShowGameOverPanel();

    std::filesystem::path dataPath_;
    bool testing_ = false;
    std::vector<LayoutPiece> layoutAtTest_;
    Pending pending_ = Pending::None;
    std::optional<CourseData> pendingRecord_;
    std::string lastMessage_;
    std::array<NumberField, 4> thresholdFields_;
    NumberField levelField_, typeField_, loadField_, swapAField_, swapBField_, loadCourseField_;
};
