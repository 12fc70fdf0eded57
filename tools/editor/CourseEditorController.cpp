/*
 * Runs the scene in which a course is laid out, saved and tried. It is in one of two states, told
 * apart by testing_: editing, with the world's time stopped, and a play-test, with time running.
 * The input fields are copied into the members every frame by ReadFields; a save joins those
 * members with the pieces in the scene (MakeRecord, then SaveRecord), and a load goes the other
 * way through BuildSlot. OnClickPlayTest captures the layout before it makes the ball, EndPlay
 * removes what the test added, and OnClickBackToEdit also restores the capture.
 */
#include "tools/editor/CourseEditorController.h"

#include <cmath>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/courses/Support.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/StartPiece.h"
#include "game/play/TreasureBoxScript.h"
#include "game/shell/AppManager.h"
#include "tools/course/CourseValidator.h"
#include "tools/editor/CourseTableEdit.h"

namespace {

constexpr const char* kLog = "CourseEditor";
// Alpha gained per second in FadeInPanel: at 3 a panel is full after a third of a second. With
// frames of 0.1 s it goes 0.3, 0.6, 0.9 and then 1, where min cuts off the excess.
constexpr float kPanelFadePerSecond = 3;

Vector3Serializer Vec(engine::Vec3 v) {
    Vector3Serializer s;
    s.Fill(v);
    return s;
}

// The four lists belong together by index: entry i of each describes the same piece. Every piece
// must therefore add exactly one entry to all of them, or the later pieces would get another's
// position or size.
void AddPiece(CourseData& cd, std::string name, const engine::GameObject& go) {
    cd.prefabNameList.Add(std::move(name));
    cd.prefabPositionList.Add(Vec(go.transform().position()));
    cd.prefabRotationList.Add(Vec(go.transform().eulerAngles()));
    cd.prefabScaleList.Add(Vec(go.transform().localScale()));
}

// Clearing alpha only makes the panel unseen. The other two flags are cleared as well, so that it
// neither reacts nor catches clicks meant for what lies under it. FadeInPanel sets all three
// again.
void HidePanel(engine::CanvasGroup* panel) {
    if (panel == nullptr) return;
    panel->alpha = 0;
    panel->interactable = false;
    panel->blocksRaycasts = false;
}

}  // namespace

void CourseEditorController::Awake() {
    if (canvas != nullptr) canvas->SetActive(true);
    if (dialogCanvas != nullptr) dialogCanvas->SetActive(true);
}

// Connects the parts before the first frame is edited: the chest hook, the data folder, the number
// fields and the stopped clock. The fields must show the members' values here, because from the
// first LateUpdate on ReadFields copies in the opposite direction.
void CourseEditorController::Start() {
    CourseMakeController::editorMode(world()) = true;
    // A loaded chest gets the record's item, so a load and a save keep it.
    if (courseMakeController != nullptr) {
        courseMakeController->SetChestSetup([](engine::GameObject& chest, int type, int num) {
            if (auto* box = chest.GetComponent<game::TreasureBoxScript>()) {
                // Any type other than Ticket becomes Ball, so a record with no item (-1, -1) gives
                // a Ball chest with the number -1. The negative number is what keeps the meaning:
                // MakeRecord turns it back into -1 in both fields.
                box->itemType =
                    type == static_cast<int>(game::ItemType::Ticket) ? game::ItemType::Ticket : game::ItemType::Ball;
                box->itemNum = num;
            }
        });
    }
    // A path set through SetDataPath before Start is kept; the platform's folder is only the
    // default.
    if (dataPath_.empty()) {
        if (const auto* platform = world().GetService<engine::Platform>()) SetDataPath(platform->persistentDataPath());
    }
    static const char* const kThresholdNames[4] = {"3 stars up to", "2 stars up to", "1 star up to", "Stroke limit"};
    for (size_t i = 0; i < thresholdFields_.size(); ++i)
        thresholdFields_[i] = NumberField(inputFields[i], kThresholdNames[i]);
    levelField_ = NumberField(courseLevelInputField, "Course index");
    typeField_ = NumberField(courseTypeInputField, "Course type");
    loadField_ = NumberField(loadNumInputField, "Load index");
    swapAField_ = NumberField(courseLevelAInputField, "Swap slot A");
    swapBField_ = NumberField(courseLevelBInputField, "Swap slot B");
    loadCourseField_ = NumberField(loadCourseNumInputField, "Load CourseData slot");
    levelField_.ShowInt(courseLevel);
    typeField_.ShowInt(courseType);
    const int thresholds[4] = {clearStar3, clearStar2, clearStar1, gameOver};
    for (size_t i = 0; i < thresholdFields_.size(); ++i) thresholdFields_[i].ShowInt(thresholds[i]);
    loadField_.ShowInt(0);
    swapAField_.ShowInt(courseLevelA);
    swapBField_.ShowInt(courseLevelB);
    loadCourseField_.ShowInt(LoadCourseNum);
    HidePanel(panelGameClear);
    HidePanel(panelGameOver);
    if (panelConfirm != nullptr) panelConfirm->SetActive(false);
    if (playHud != nullptr) playHud->SetActive(false);
    SetCourseCameraActive(false);
    // Editing stands the world still: pieces stay where the author puts them (a crate
    // would fall, a door would move) until a play-test runs the physics.
    world().time().SetTimeScale(0);
    if (!Support::CheckSerializedFileExists(dataPath_, CourseMakeController::dataFileName)) {
        Say("No course table yet at " + TablePath().string() + ": the first save makes one.");
    } else {
        Say("Course table: " + TablePath().string());
    }
}

// The course maker reads the table on its own, so it has to be given the same folder. Otherwise a
// load could read a different table from the one a save writes.
void CourseEditorController::SetDataPath(std::filesystem::path dataPath) {
    dataPath_ = std::move(dataPath);
    if (courseMakeController != nullptr) courseMakeController->SetDataPath(dataPath_);
}

std::filesystem::path CourseEditorController::TablePath() const {
    return Support::GetAppPath(dataPath_) / (std::string(CourseMakeController::dataFileName) + ".bin");
}

// Every message goes to the log, to lastMessage_ and to the screen. Only the newest line is kept,
// so a method that calls Say twice leaves the second text showing.
void CourseEditorController::Say(const std::string& line) {
    engine::Log::Line(kLog, line);
    lastMessage_ = line;
    if (textMessage != nullptr) textMessage->text = line;
}

// Only records the question and shows it; nothing is done until OnClickConfirm reads pending_. A
// new question replaces one that is still open.
void CourseEditorController::Ask(Pending what, const std::string& question) {
    pending_ = what;
    if (textConfirm != nullptr) textConfirm->text = question;
    if (panelConfirm != nullptr) panelConfirm->SetActive(true);
}

// ---- fields ---------------------------------------------------------------------

void CourseEditorController::ReadFields() {
    levelField_.ReadInt(courseLevel);
    int* thresholds[4] = {&clearStar3, &clearStar2, &clearStar1, &gameOver};
    for (size_t i = 0; i < thresholdFields_.size(); ++i) thresholdFields_[i].ReadInt(*thresholds[i]);
    typeField_.ReadInt(courseType);
    swapAField_.ReadInt(courseLevelA);
    swapBField_.ReadInt(courseLevelB);
    loadCourseField_.ReadInt(LoadCourseNum);
    // Loading reads this field again when its button is pressed, so the value is dropped here. The
    // read is only made to bring the field's problem text up to date for the list below.
    int loadNum = 0;
    loadField_.ReadInt(loadNum);
    // The game uses this number as the selected course, so an index outside the table, as may
    // stand there halfway through typing, is not passed on.
    if (courseLevel >= 0 && courseLevel < CourseMakeController::courseCount)
        game::AppManager::currentSelectLevel(world()) = courseLevel;
    // The play-test ends at the limit the author entered, as play would with that limit.
    gameOverHitNum = gameOver - 1;
    std::string problems;
    for (const NumberField* f :
         {&levelField_, &thresholdFields_[0], &thresholdFields_[1], &thresholdFields_[2], &thresholdFields_[3],
          &typeField_, &loadField_, &swapAField_, &swapBField_, &loadCourseField_}) {
        if (!f->problem().empty()) problems += (problems.empty() ? "" : "\n") + f->problem();
    }
    if (textFieldProblems != nullptr) textFieldProblems->text = problems;
}

// Sets the members and the fields together. Changing the members alone would not last: the next
// ReadFields would overwrite them with the numbers still standing in the fields.
void CourseEditorController::ShowRecordFields(const CourseData& cd) {
    courseLevel = cd.courseLevel;
    clearStar3 = cd.clearStar3;
    clearStar2 = cd.clearStar2;
    clearStar1 = cd.clearStar1;
    gameOver = cd.gameOver;
    courseType = cd.courseType;
    levelField_.ShowInt(courseLevel);
    const int thresholds[4] = {clearStar3, clearStar2, clearStar1, gameOver};
    for (size_t i = 0; i < thresholdFields_.size(); ++i) thresholdFields_[i].ShowInt(thresholds[i]);
    typeField_.ShowInt(courseType);
}

// gameOverHitNum is one below the entered limit, so adding 1 shows the limit itself: with a limit
// of 5 and two strokes played the text is "2 / 5". Without a tee piece, as before the first
// play-test, the strokes count as 0.
std::string CourseEditorController::GetTextHits() const {
    const int hits = startPiece != nullptr ? startPiece->hits : 0;
    return std::to_string(hits) + " / " + std::to_string(gameOverHitNum + 1);
}

// Runs after the Update calls of the frame, so the camera is aimed at where its target ended up.
// The target is looked up by name each frame rather than kept, since a stored pointer would dangle
// once the piece was replaced.
void CourseEditorController::LateUpdate() {
    ReadFields();
    if (textHits != nullptr) textHits->text = GetTextHits();
    // The course camera follows its target piece, which undo and loads replace.
    if (cameraArray[1] != nullptr) {
        if (auto* cc = cameraArray[1]->GetComponent<game::CameraController>()) {
            engine::GameObject* target = world().Find("CameraTarget(Clone)");
            cc->targetTransform = target != nullptr ? &target->transform() : nullptr;
            // Editing stops the fixed steps that move it; the preview is placed here instead.
            if (!testing_ && flagCameraSwitch && cc->targetTransform != nullptr) {
                cc->SetCameraPosition();
                cc->LookTarget();
            }
        }
    }
}

// ---- loading -----------------------------------------------------------------------

std::optional<CourseData> CourseEditorController::BuildSlot(int slot) {
    if (!Support::CheckSerializedFileExists(dataPath_, CourseMakeController::dataFileName)) {
        Say("There is no course table at " + TablePath().string() + ".");
        Ask(Pending::NewTable, "There is no course table yet.\nMake a new table holding the layout in the scene?");
        return std::nullopt;
    }
    if (courseMakeController == nullptr) return std::nullopt;
    // Called only once a table is known to exist, and before MakeCourse touches the scene, so the
    // listener still sees the old layout. Its counterpart afterLayoutReplaced runs only when the
    // load worked.
    if (beforeLayoutChange) beforeLayoutChange();
    const std::optional<CourseData> cd = courseMakeController->MakeCourse(slot);
    if (!cd) {
        Say("Course " + std::to_string(slot) + " cannot be loaded: " + courseMakeController->lastError());
        return std::nullopt;
    }
    // The fields, the selected course, the camera and the item all follow the record, so that a
    // save straight after a load writes back what was read. MakeRecord takes the camera's height
    // and radius from the same component that is filled here.
    ShowRecordFields(*cd);
    game::AppManager::currentSelectLevel(world()) = courseLevel;
    if (cameraArray[1] != nullptr) {
        if (auto* cc = cameraArray[1]->GetComponent<game::CameraController>()) {
            cc->cameraY = cd->cameraY;
            cc->radius = cd->cameraRadius;
        }
    }
    itemType = cd->itemType == static_cast<int>(game::ItemType::Ticket) ? game::ItemType::Ticket : game::ItemType::Ball;
    itemNum = cd->itemNum;
    if (afterLayoutReplaced) afterLayoutReplaced();
    Say("Loaded course " + std::to_string(slot) + " (Lv " + std::to_string(slot + 1) + ").");
    return cd;
}

void CourseEditorController::OnClickCourseLoad() {
    int courseNum = 0;
    if (!loadField_.ReadInt(courseNum)) {
        Say(loadField_.problem());
        return;
    }
    // EndPlay alone is enough before a load that goes through, since the captured layout would be
    // replaced by the new course anyway. It also clears testing_, without which OnClickPlayTest at
    // the end would return at once and start nothing.
    if (testing_) EndPlay();
    CourseMakeController::editorMode(world()) = true;
    if (!BuildSlot(courseNum)) return;
    OnClickPlayTest();
}

void CourseEditorController::LoadCourseData() {
    ReadFields();
    // Goes back to editing with the layout restored first, so beforeLayoutChange sees the course
    // as the author left it and not with pieces the play has moved.
    if (testing_) OnClickBackToEdit();
    CourseMakeController::editorMode(world()) = true;
    BuildSlot(LoadCourseNum);
}

// ---- authoring commands -----------------------------------------------------------

void CourseEditorController::DeleteButton() {
    engine::Log::Line(kLog, "Del CoursePrefab");
    if (beforeLayoutChange) beforeLayoutChange();
    int removed = 0;
    for (engine::GameObject* go : world().FindGameObjectsWithTag("CoursePrefab")) {
        // The camera target carries the same tag as the pieces but stays, because the course
        // camera looks at it. The tee stays too, as it is found under its own tag "start".
        if (go->name() == CoursePieces::kCameraTarget) continue;
        world().DestroyImmediate(*go);
        ++removed;
    }
    Say("Del CoursePrefab: " + std::to_string(removed) + " pieces removed.");
}

void CourseEditorController::CourseLevelChange() {
    ReadFields();
    engine::Log::Line(kLog, "Course Level Change");
    if (courseLevelA == courseLevelB) {
        Say("Can't Change ... courseLevelA == courseLevelB");
        return;
    }
    if (!Support::CheckSerializedFileExists(dataPath_, CourseMakeController::dataFileName)) {
        Say("Can't find SerializedData File !!");
        return;
    }
    std::string error;
    std::optional<MySerializedData> table =
        Support::LoadSerializedData(dataPath_, CourseMakeController::dataFileName, &error);
    if (!table) {
        Say("The course table cannot be read, so nothing was swapped: " + error);
        return;
    }
    std::vector<std::string> lines;
    // The swap is made on the copy in memory. A refusal, given as a text, returns before the save,
    // so the file on disk keeps its old order.
    if (auto refused = CourseTableEdit::Swap(*table, courseLevelA, courseLevelB,
                                             [&](const std::string& l) { engine::Log::Line(kLog, l); })) {
        Say(*refused);
        return;
    }
    if (!Support::SaveSerializedData(dataPath_, CourseMakeController::dataFileName, table->courseDataList)) {
        Say("The course table could not be written to " + TablePath().string() + "; it is unchanged.");
        return;
    }
    Say("Swapped slots " + std::to_string(courseLevelA) + " and " + std::to_string(courseLevelB) + ".");
}

// ---- saving ----------------------------------------------------------------------------

CourseData CourseEditorController::MakeRecord() const {
    CourseData cd;
    cd.courseLevel = courseLevel;
    cd.clearStar3 = clearStar3;
    cd.clearStar2 = clearStar2;
    cd.clearStar1 = clearStar1;
    cd.gameOver = gameOver;
    cd.courseType = courseType;
    if (cameraArray[1] != nullptr) {
        if (const auto* cc = cameraArray[1]->GetComponent<game::CameraController>()) {
            cd.cameraRadius = cc->radius;
            cd.cameraY = cc->cameraY;
        }
    }
    // -1 in both fields means a course without an item, and stays when no chest is found. A chest
    // placed by hand and one made from a template differ in name, so both names are tried; if both
    // exist, the clone is read last and its item is stored.
    cd.itemType = -1;
    cd.itemNum = -1;
    for (const char* chestName : {"TreasureBox", "TreasureBox(Clone)"}) {
        if (engine::GameObject* chest = world().Find(chestName)) {
            if (const auto* box = chest->GetComponent<game::TreasureBoxScript>()) {
                // A chest holding no item yet stores "none" in both fields, as the table says.
                cd.itemType = box->itemNum < 0 ? -1 : static_cast<int>(box->itemType);
                cd.itemNum = box->itemNum < 0 ? -1 : box->itemNum;
            }
        }
    }
    // Every tee goes first, not only one: a second tee then reaches the validator, which
    // refuses the course, instead of vanishing from the saved record unseen.
    for (const engine::GameObject* tee : world().FindGameObjectsWithTag("start"))
        AddPiece(cd, CourseTableEdit::RemoveCloneStrings(tee->name()), *tee);
    for (const engine::GameObject* piece : world().FindGameObjectsWithTag("CoursePrefab"))
        AddPiece(cd, CourseTableEdit::PieceName(piece->name()), *piece);
    return cd;
}

void CourseEditorController::OnClickSave() {
    ReadFields();
    // Only the fields that go into the record can stop a save. A bad number in a swap or load
    // field is shown to the author but does not matter here.
    for (const NumberField* f : {&levelField_, &thresholdFields_[0], &thresholdFields_[1], &thresholdFields_[2],
                                 &thresholdFields_[3], &typeField_}) {
        if (!f->problem().empty()) {
            Say("Not saved: " + f->problem());
            return;
        }
    }
    SaveRecord(MakeRecord(), false);
}

// Copies the table to a free name beside it before SaveRecord replaces it. The first copy ends in
// .bin.unreadable, the next in .bin.unreadable-2, and so on, so earlier copies are not
// overwritten. The caller must stop when this returns false, or the only copy of the old data
// would be lost.
bool CourseEditorController::KeepUnreadable() {
    const std::filesystem::path file = TablePath();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path kept = file;
        kept += n == 1 ? ".unreadable" : ".unreadable-" + std::to_string(n);
        if (std::filesystem::exists(kept, ec)) continue;
        std::filesystem::copy_file(file, kept, ec);
        if (ec) break;
        engine::Log::Line(kLog, "kept the unreadable table as ", kept.string());
        return true;
    }
    Say("The unreadable table could not be kept aside (" + ec.message() + "); nothing was saved.");
    return false;
}

// The steps run from harmless to final: the index, the record's own checks, the existing table,
// and only then the write. Each refusal before the write leaves the file alone. replaceUnreadable
// is true only after the author agreed to it in OnClickConfirm; a table that can be read is
// updated in place either way.
bool CourseEditorController::SaveRecord(const CourseData& record, bool replaceUnreadable) {
    if (record.courseLevel < 0 || record.courseLevel >= CourseMakeController::courseCount) {
        Say("Not saved: course index " + std::to_string(record.courseLevel) + " is outside 0.." +
            std::to_string(CourseMakeController::courseCount - 1) + ".");
        return false;
    }
    std::optional<std::filesystem::path> prefabs = world().resources().root() / "prefabs";
    std::error_code ec;
    // Without a template folder the validator gets nullopt instead of a path that does not exist.
    if (!std::filesystem::is_directory(*prefabs, ec)) prefabs.reset();
    const std::vector<CourseProblem> problems = CourseValidator::CheckRecord(record, prefabs);
    if (CourseValidator::HasErrors(problems)) {
        std::string shown;
        int errors = 0;
        for (const CourseProblem& p : problems) {
            if (!p.error) continue;
            // All errors are counted but only the first three are spelled out, to keep the message
            // readable: five errors show three texts and "(and 2 more)". Problems that are not
            // errors do not block the save and are not shown.
            if (errors++ < 3) shown += (shown.empty() ? "" : "; ") + p.Text();
        }
        Say("Not saved: " + shown + (errors > 3 ? " (and " + std::to_string(errors - 3) + " more)" : ""));
        return false;
    }

    const auto log = [](const std::string& l) { engine::Log::Line(kLog, l); };
    MySerializedData table;
    if (Support::CheckSerializedFileExists(dataPath_, CourseMakeController::dataFileName)) {
        log("load SerializedData");
        std::string error;
        std::optional<MySerializedData> loaded =
            Support::LoadSerializedData(dataPath_, CourseMakeController::dataFileName, &error);
        if (!loaded && !replaceUnreadable) {
            // The record is kept as it was when the author pressed save, so confirming writes that
            // state even if the scene or the fields change while the question is open.
            pendingRecord_ = record;
            Say("The course table cannot be read: " + error);
            Ask(Pending::ReplaceUnreadable,
                "The course table cannot be read.\nReplace it with a new table holding this course?\n"
                "The unreadable file is kept beside it.");
            return false;
        }
        if (loaded) {
            table = std::move(*loaded);
            if (auto refused = CourseTableEdit::PutRecord(table, record, log)) {
                Say("Not saved: " + *refused);
                return false;
            }
        } else {
            // The copy has to exist before the new table is written over the same path.
            if (!KeepUnreadable()) return false;
            log("new SerializedData");
            table = CourseTableEdit::NewTable(record);
        }
    } else {
        log("new SerializedData");
        table = CourseTableEdit::NewTable(record);
    }
    if (!Support::SaveSerializedData(dataPath_, CourseMakeController::dataFileName, table.courseDataList)) {
        Say("The course table could not be written to " + TablePath().string() + "; the old file is unchanged.");
        return false;
    }
    Say("Saved course " + std::to_string(record.courseLevel) + " (Lv " + std::to_string(record.courseLevel + 1) +
        ") into " + TablePath().string());
    return true;
}

// The question is copied and cleared before acting, so pressing confirm again with no question
// open writes nothing. For a missing table it runs the normal save, which reads the fields and the
// scene afresh and makes the table because there is no file.
void CourseEditorController::OnClickConfirm() {
    const Pending what = pending_;
    pending_ = Pending::None;
    if (panelConfirm != nullptr) panelConfirm->SetActive(false);
    if (what == Pending::ReplaceUnreadable && pendingRecord_) {
        SaveRecord(*pendingRecord_, true);
    } else if (what == Pending::NewTable) {
        OnClickSave();
    }
    // Dropped only after the save, since SaveRecord works on a reference to this very record.
    pendingRecord_.reset();
}

void CourseEditorController::OnClickCancelConfirm() {
    pending_ = Pending::None;
    pendingRecord_.reset();
    if (panelConfirm != nullptr) panelConfirm->SetActive(false);
    Say("Nothing was written.");
}

// ---- play-test ----------------------------------------------------------------------------

void CourseEditorController::SetCourseCameraActive(bool on) {
    if (cameraArray[1] != nullptr) cameraArray[1]->SetActive(on);
}

// Makes the ball and its camera rig for a play-test and fills startPiece, myBall and camControl,
// which Update and the buttons rely on. It returns false with a message when a part is missing,
// after removing whatever it had made, so a failed start leaves no ball or rig in the layout.
bool CourseEditorController::InitCouresData() {
    engine::World& w = world();
    engine::GameObject* tee = w.FindWithTag("start");
    startPiece = tee != nullptr ? tee->GetComponent<game::StartPiece>() : nullptr;
    if (startPiece == nullptr) {
        Say("Place a tee (StartPiece) before a play-test.");
        return false;
    }
    // The ball starts at the tee's own creation point, or at the tee itself when it has none.
    const engine::Vec3 ballAt = startPiece->createPoint != nullptr ? startPiece->createPoint->transform().position()
                                                                   : tee->transform().position();
    engine::GameObject* ball = w.Instantiate(prefabBall, ballAt, engine::Quat(1, 0, 0, 0));
    engine::GameObject* tagged = w.FindWithTag("ball");
    myBall = tagged != nullptr ? tagged->GetComponent<game::Ball>() : nullptr;
    engine::GameObject* rig =
        myBall != nullptr ? w.Instantiate(prefabCamControl, ballAt, engine::Quat(1, 0, 0, 0)) : nullptr;
    engine::GameObject* cam = w.FindWithTag("cam");
    // The control sits on the parent of the camera tagged "cam", not on the camera, so a camera
    // without a parent counts as a missing rig.
    camControl = cam != nullptr && cam->transform().parent() != nullptr
                     ? cam->transform().parent()->gameObject().GetComponent<game::CamControl>()
                     : nullptr;
    if (myBall == nullptr || rig == nullptr || camControl == nullptr) {
        if (ball != nullptr) w.DestroyImmediate(*ball);
        if (rig != nullptr) w.DestroyImmediate(*rig);
        myBall = nullptr;
        camControl = nullptr;
        Say("The ball or its camera rig template is missing; no play-test.");
        return false;
    }
    cameraArray[0] = rig;
    SetCourseCameraActive(false);
    // Where OnClickSwingRetry puts the ball back. It is read from the ball as made, before time
    // runs and it can roll.
    restartPosition = myBall->transform().position();
    if (textHits != nullptr) textHits->text = GetTextHits();
    return true;
}

bool CourseEditorController::OnClickPlayTest() {
    if (testing_) return true;
    ReadFields();
    // Taken while time still stands and before the ball exists, so OnClickBackToEdit returns to
    // the author's layout and not to a state of the play.
    layoutAtTest_ = EditorLayout::Capture(world());
    flagGameClear = flagGameOver = false;
    flagCameraSwitch = false;
    if (editCamera != nullptr) editCamera->SetActive(false);
    // The play controls first: the new ball finds its power bar (tag "powerbar") among the
    // active objects when it is made.
    if (playHud != nullptr) playHud->SetActive(true);
    if (!InitCouresData()) {
        if (editCamera != nullptr) editCamera->SetActive(true);
        if (playHud != nullptr) playHud->SetActive(false);
        return false;
    }
    // Set only once the ball and the rig exist, so a failed start leaves the editor in its editing
    // state with time stopped. The clock starts after it, and the editing tools are hidden last.
    testing_ = true;
    world().time().SetTimeScale(1);
    HidePanel(panelGameClear);
    HidePanel(panelGameOver);
    for (engine::GameObject* go : editOnly) go->SetActive(false);
    Say("Play-test: drag from the ball to putt; Edit returns to the layout.");
    return true;
}

// Undoes what OnClickPlayTest set up but does not put moved pieces back; that is the caller's
// choice. The coroutines stop first, or a panel still fading in would go on raising its alpha
// after being hidden. The ball is destroyed at once, because OnClickCourseLoad may start a new
// test in the same call, and that looks for its ball by tag.
void CourseEditorController::EndPlay() {
    StopAllCoroutines();
    engine::World& w = world();
    if (cameraArray[0] != nullptr) w.DestroyImmediate(*cameraArray[0]);
    cameraArray[0] = nullptr;
    if (engine::GameObject* ball = w.FindWithTag("ball")) w.DestroyImmediate(*ball);
    myBall = nullptr;
    camControl = nullptr;
    startPiece = nullptr;
    testing_ = false;
    flagCameraRotate = false;
    rotateValue = 0;
    flagCameraSwitch = false;
    flagGameClear = flagGameOver = false;
    w.time().SetTimeScale(0);
    SetCourseCameraActive(false);
    if (editCamera != nullptr) editCamera->SetActive(true);
    if (playHud != nullptr) playHud->SetActive(false);
    for (engine::GameObject* go : editOnly) go->SetActive(true);
    HidePanel(panelGameClear);
    HidePanel(panelGameOver);
}

void CourseEditorController::OnClickBackToEdit() {
    if (!testing_) return;
    EndPlay();
    // The play moved the ball's surroundings (crates, doors, an opened chest): the layout
    // comes back exactly as the author left it.
    if (auto why = EditorLayout::Restore(world(), layoutAtTest_)) Say("The layout could not be restored: " + *why);
    if (afterLayoutReplaced) afterLayoutReplaced();
    Say("Editing.");
}

void CourseEditorController::CupIn(int hits) {
    engine::Log::Line(kLog, "Cup In : ", hits);
    // The first limit that is not passed decides. With limits of 2, 3 and 5, two strokes give 3
    // stars, three give 2, four give 1 and six give none. The chain relies on the limits rising in
    // this order.
    const int stars = hits <= clearStar3 ? 3 : hits <= clearStar2 ? 2 : hits <= clearStar1 ? 1 : 0;
    if (textClearResult != nullptr) {
        std::string s = "Clear! " + std::to_string(hits) + (hits == 1 ? " stroke  " : " strokes  ");
        for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
        textClearResult->text = s;
    }
    Say("Cup in with " + std::to_string(hits) + " strokes: " + std::to_string(stars) + " stars.");
}

// Blocks clicks from the first frame, so nothing under the panel can be pressed while it appears,
// but lets its own buttons react only when it is fully shown. It advances by the world's time and
// so needs the clock running.
engine::Coroutine CourseEditorController::FadeInPanel(engine::CanvasGroup* panel) {
    if (panel == nullptr) co_return;
    panel->alpha = 0;
    panel->blocksRaycasts = true;
    while (panel->alpha < 1) {
        panel->alpha = std::min(1.0f, panel->alpha + kPanelFadePerSecond * float(world().time().deltaTime()));
        co_await engine::NextFrame();
    }
    panel->interactable = true;
}

engine::Coroutine CourseEditorController::ShowGameClearPanel() { return FadeInPanel(panelGameClear); }

engine::Coroutine CourseEditorController::ShowGameOverPanel() { return FadeInPanel(panelGameOver); }

// Watches for the end of the play-test. The two flags make sure an ending is announced once, and
// the hole is tested first, so sinking the ball with the last allowed stroke is a clear. With a
// limit of 5 gameOverHitNum is 4: the fifth stroke meets the limit, but the game ends only when
// the ball has stopped, as it may still roll in.
void CourseEditorController::Update() {
    if (!testing_ || startPiece == nullptr || myBall == nullptr) return;
    if (startPiece->inHole && !flagGameClear && !flagGameOver) {
        flagGameClear = true;
        CupIn(startPiece->hits);
        StartCoroutine(ShowGameClearPanel());
    } else if (!flagGameClear && !flagGameOver && startPiece->hits > gameOverHitNum && myBall->CheckBallStop()) {
        flagGameOver = true;
        Say("Game over after " + std::to_string(startPiece->hits) + " strokes.");
        StartCoroutine(ShowGameOverPanel());
    }
    if (flagCameraRotate) RotateCamera();
}

void CourseEditorController::OnClickSwingRetry() {
    if (!testing_ || myBall == nullptr) return;
    myBall->SwingRetry();
    myBall->transform().SetPosition(restartPosition);
    if (flagGameClear || flagGameOver) {
        // Stopped before the panels are hidden, since a fade still running would bring its panel
        // back.
        StopAllCoroutines();
        flagGameClear = flagGameOver = false;
        HidePanel(panelGameClear);
        HidePanel(panelGameOver);
    }
}

// Switches between the course camera and the normal view. Which camera is the normal one depends
// on the state: the ball's rig in a play-test, the editing camera otherwise.
void CourseEditorController::OnClickCameraSwitch() {
    flagCameraSwitch = !flagCameraSwitch;
    SetCourseCameraActive(flagCameraSwitch);
    if (testing_) {
        if (cameraArray[0] != nullptr) cameraArray[0]->SetActive(!flagCameraSwitch);
    } else if (editCamera != nullptr) {
        editCamera->SetActive(!flagCameraSwitch);
    }
}

// Runs each frame while a rotate button is held. The angle grows by three times rotateSpeed per
// second until its size reaches rotateMaxValue; as the limit is tested before adding, the last
// step may go slightly past it. With a speed of 10 and a frame of 0.02 s the step is 0.6. The
// ball's camera is left alone during a drag, so that the view does not turn while the author aims.
void CourseEditorController::RotateCamera() {
    if (std::abs(rotateValue) < rotateMaxValue) {
        rotateValue += rotateSpeed * 3 * static_cast<float>(world().time().deltaTime());
    }
    if (flagCameraSwitch) {
        if (cameraArray[1] != nullptr) {
            if (auto* cc = cameraArray[1]->GetComponent<game::CameraController>()) cc->rotateAngle = rotateValue;
        }
    } else if (camControl != nullptr && (myBall == nullptr || !myBall->isDragStarted())) {
        camControl->angle = rotateValue;
    }
}

// The two buttons differ only in the sign of the speed. While the ball is being dragged the speed
// is left as it was, except with the course camera, which plays no part in aiming.
void CourseEditorController::OnPointerDownRotateButtonL() {
    flagCameraRotate = true;
    if (flagCameraSwitch || myBall == nullptr || !myBall->isDragStarted()) rotateSpeed = rotateAddSpeed;
}

void CourseEditorController::OnPointerDownRotateButtonR() {
    flagCameraRotate = true;
    if (flagCameraSwitch || myBall == nullptr || !myBall->isDragStarted()) rotateSpeed = -rotateAddSpeed;
}

// Sets the angle back to zero on the camera in use as well as in rotateValue: once the flag is
// down Update no longer calls RotateCamera, so the camera would otherwise keep the last angle it
// was given.
void CourseEditorController::OnPointerUpRotateButtonL() {
    flagCameraRotate = false;
    rotateValue = 0;
    if (flagCameraSwitch) {
        if (cameraArray[1] != nullptr) {
            if (auto* cc = cameraArray[1]->GetComponent<game::CameraController>()) cc->rotateAngle = 0;
        }
    } else if (camControl != nullptr) {
        camControl->angle = 0;
    }
}

void CourseEditorController::OnPointerUpRotateButtonR() { OnPointerUpRotateButtonL(); }
