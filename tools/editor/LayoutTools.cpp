/*
 * Carries out the editing of a course layout in the scene: mouse and keys pick, move, turn, scale,
 * add and remove pieces, and snapshot texts carry whole layouts through the clipboard. An edit
 * takes State() first, changes the scene, updates the selection and then calls Commit, which
 * records an undo step only if the pieces differ. The selection is held as object ids, which go
 * stale when Restore replaces the objects, so history states hold it as indices. Update handles
 * input, then LateUpdate places the camera and the marker boxes from the result. During a play
 * test that input is ignored.
 */
#include "tools/editor/LayoutTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/courses/CoursePieces.h"
#include "game/courses/CourseSnapshot.h"
#include "game/play/CameraController.h"
#include "game/play/TreasureBoxScript.h"
#include "tools/editor/CourseEditorController.h"
#include "tools/editor/CourseTableEdit.h"
#include "tools/editor/NumberField.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kLog = "CourseEditor";
constexpr float kOrbitDegreesPerPixel = 0.35f;
constexpr float kMinDistance = 3, kMaxDistance = 90;
// Degrees above the horizon. Staying below 90 keeps a horizontal part in the camera's forward
// direction, from which HandleKeys takes the arrow directions.
constexpr float kMinPitch = 8, kMaxPitch = 88;
// A press that moves less than this is a click (select), not a drag.
constexpr float kClickPixels = 6;

// Ray against an axis-aligned box: the distance along the ray to the box, if it meets it.
std::optional<float> HitBox(const engine::Ray& ray, Vec3 lo, Vec3 hi) {
    // tMin starts at 0, so a ray that begins inside the box reports distance 0, and a box wholly
    // behind the origin ends with tMax below tMin and is missed.
    float tMin = 0, tMax = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        const float d = ray.direction[a];
        // A ray parallel to this pair of faces would divide by almost zero. It can only meet the
        // box if its origin already lies between the two faces.
        if (std::abs(d) < 1e-8f) {
            if (ray.origin[a] < lo[a] || ray.origin[a] > hi[a]) return std::nullopt;
            continue;
        }
        float t0 = (lo[a] - ray.origin[a]) / d, t1 = (hi[a] - ray.origin[a]) / d;
        // With a negative direction the ray meets the high face first, so the two distances are
        // put in order before they narrow the range.
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

// The box around every visible mesh of a piece; nullopt for a piece that draws nothing.
std::optional<engine::Bounds> PieceBounds(const engine::GameObject& piece) {
    bool any = false;
    // Started inside out, so that the first mesh box replaces both corners whatever its position.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (engine::MeshRenderer* r : piece.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->mesh || r->mesh->empty()) continue;
        const engine::Bounds b = r->worldBounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
        any = true;
    }
    if (!any) return std::nullopt;
    engine::Bounds b;
    // Bounds hold a centre and half sizes: corners at x 1 and 5 give centre 3 and extent 2.
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

// Brings an angle into [0, 360): 725 becomes 5 and -30 becomes 330. The last test is for tiny
// negative angles, where adding 360 rounds to exactly 360 in float; they become 0.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360;
    return d >= 360 ? 0 : d;
}

}  // namespace

void LayoutTools::Start() {
    PlaceCamera();
    ShowFields();
    if (textGrid != nullptr) textGrid->text = "Grid " + NumberField::FormatFloat(grid);
}

// The line goes to the log even when there is no controller or message text to show it.
void LayoutTools::Say(const std::string& line) {
    engine::Log::Line(kLog, line);
    if (controller != nullptr && controller->textMessage != nullptr) controller->textMessage->text = line;
}

// ---- state and undo ------------------------------------------------------------------

LayoutState LayoutTools::State() const {
    LayoutState s;
    const std::vector<engine::GameObject*> pieces = EditorLayout::Pieces(world());
    for (size_t i = 0; i < pieces.size(); ++i) {
        s.pieces.push_back(EditorLayout::Read(*pieces[i]));
        if (std::find(selected_.begin(), selected_.end(), pieces[i]->id()) != selected_.end()) s.selected.push_back(i);
    }
    return s;
}

// Does not touch the history, so Undo and Redo can call it without recording a step. When Restore
// refuses, the scene and the selection both stay as they were.
void LayoutTools::SetState(const LayoutState& s) {
    if (auto why = EditorLayout::Restore(world(), s.pieces)) {
        Say("The layout could not be restored: " + *why);
        return;
    }
    selected_.clear();
    const std::vector<engine::GameObject*> pieces = EditorLayout::Pieces(world());
    // The objects are new after Restore, so each stored index is turned into the id of the piece
    // now at that place. This relies on Pieces reporting the rebuilt pieces in the order of
    // s.pieces.
    for (size_t i : s.selected) {
        if (i < pieces.size()) selected_.push_back(pieces[i]->id());
    }
    ShowFields();
}

// Ends an edit. Only the pieces are compared, so a move by zero or a mere change of selection adds
// no step and leaves the redo steps alone. Callers set the selection first, because ShowFields
// reads it here.
void LayoutTools::Commit(const LayoutState& before) {
    if (State().pieces != before.pieces) history_.Push(before);
    ShowFields();
}

// Records the present layout without comparing, so it has to be called before the change it is
// meant to cover.
void LayoutTools::RememberForUndo() {
    if (controller != nullptr && controller->isTesting()) return;
    history_.Push(State());
}

// The old ids and a drag in progress refer to pieces that were replaced, so both are dropped.
void LayoutTools::AfterLayoutReplaced() {
    selected_.clear();
    drag_ = Drag::None;
    ShowFields();
}

bool LayoutTools::Undo() {
    if (controller != nullptr && controller->isTesting()) return false;
    // The present state is handed over before the scene changes, as it becomes the redo step.
    // Going through Commit afterwards instead would push a new step and clear that redo step.
    std::optional<LayoutState> back = history_.Undo(State());
    if (!back) {
        Say("Nothing to undo.");
        return false;
    }
    SetState(*back);
    Say("Undone (" + std::to_string(history_.undoCount()) + " more steps).");
    return true;
}

bool LayoutTools::Redo() {
    if (controller != nullptr && controller->isTesting()) return false;
    std::optional<LayoutState> forward = history_.Redo(State());
    if (!forward) {
        Say("Nothing to redo.");
        return false;
    }
    SetState(*forward);
    Say("Redone.");
    return true;
}

// ---- selection ---------------------------------------------------------------------------

std::vector<engine::GameObject*> LayoutTools::selection() const {
    std::vector<engine::GameObject*> out;
    for (uint64_t id : selected_) {
        engine::GameObject* go = world().FindById(id);
        if (go != nullptr && (go->CompareTag("start") || go->CompareTag("CoursePrefab"))) out.push_back(go);
    }
    return out;
}

// Without add the list is emptied first, so the piece ends up as the sole selection even if it was
// already in it, and nullptr just clears. With add, a piece already selected is taken out, and
// nullptr changes nothing.
void LayoutTools::Select(engine::GameObject* piece, bool add) {
    if (!add) selected_.clear();
    if (piece != nullptr) {
        auto it = std::find(selected_.begin(), selected_.end(), piece->id());
        if (it != selected_.end()) {
            if (add) selected_.erase(it);
        } else {
            selected_.push_back(piece->id());
        }
    }
    ShowFields();
}

void LayoutTools::ClearSelection() {
    selected_.clear();
    ShowFields();
}

void LayoutTools::ToggleGrid() {
    // A grid value other than the coarse one, whatever it is, goes to the coarse one.
    grid = grid == kCoarseGrid ? kFineGrid : kCoarseGrid;
    if (textGrid != nullptr) textGrid->text = "Grid " + NumberField::FormatFloat(grid);
    Say("Grid " + NumberField::FormatFloat(grid) + ".");
}

Vec3 LayoutTools::Snap(Vec3 v) const { return Vec3(std::round(v.x / grid) * grid, v.y, std::round(v.z / grid) * grid); }

// ---- actions ----------------------------------------------------------------------------

engine::GameObject* LayoutTools::Place(std::string_view name) {
    if (controller != nullptr && controller->isTesting()) return nullptr;
    const LayoutState before = State();
    LayoutPiece p;
    p.name = std::string(name);
    // New pieces appear at the point the camera orbits, dropped to height 0, so they land in view.
    p.position = Snap(Vec3(focus.x, 0, focus.z));
    // A new chest starts as kind 0 (ball) with number -1 (none), the same codes ApplyChestFields
    // accepts.
    if (name == CoursePieces::kTreasureBox) {
        p.itemType = 0;
        p.itemNum = -1;
    }
    engine::GameObject* go = EditorLayout::Make(world(), p);
    if (go == nullptr) {
        Say("No template \"" + std::string(CoursePieces::kResourceFolder) + std::string(name) + "\".");
        return nullptr;
    }
    // Selected before Commit, so that the fields it refreshes already show the new piece.
    selected_.assign(1, go->id());
    Commit(before);
    Say("Placed " + std::string(name) + ".");
    return go;
}

// Moves by the exact delta without snapping, so pieces off the grid stay off it by the same
// amount. With nothing selected, Commit finds no difference and records nothing.
void LayoutTools::MoveSelection(Vec3 delta) {
    const LayoutState before = State();
    for (engine::GameObject* go : selection()) go->transform().SetPosition(go->transform().position() + delta);
    Commit(before);
}

void LayoutTools::RotateSelection(float degrees, bool snap) {
    const LayoutState before = State();
    for (engine::GameObject* go : selection()) {
        Vec3 e = go->transform().eulerAngles();
        e.y += degrees;
        // Snaps to multiples of the step itself: at 20 degrees, a turn by 15 makes 35, which is
        // 2.33 steps, rounded to 2, so 30. The step is the divisor here and must not be 0 when
        // snap is set.
        if (snap) e.y = std::round(e.y / std::abs(degrees)) * std::abs(degrees);
        e.y = Wrap360(e.y);
        go->transform().SetEulerAngles(e);
    }
    Commit(before);
}

void LayoutTools::ScaleSelection(float step) {
    const LayoutState before = State();
    for (engine::GameObject* go : selection()) {
        // Adds the same amount to each axis rather than multiplying, so unequal scales change
        // their proportions. The lower limit of one step keeps a piece from shrinking to zero or
        // turning inside out.
        const Vec3 s = glm::max(go->transform().localScale() + Vec3(step), Vec3(kScaleStep));
        go->transform().SetLocalScale(s);
    }
    Commit(before);
}

void LayoutTools::Duplicate() {
    const std::vector<engine::GameObject*> source = selection();
    if (source.empty()) return;
    const LayoutState before = State();
    std::vector<uint64_t> copies;
    for (engine::GameObject* go : source) {
        LayoutPiece p = EditorLayout::Read(*go);
        // Shifted one grid step along x so the copy does not hide inside its source.
        p.position.x += grid;
        if (engine::GameObject* copy = EditorLayout::Make(world(), p)) copies.push_back(copy->id());
    }
    // The copies become the selection, so the next move or turn acts on them and leaves the
    // sources in place.
    selected_ = copies;
    Commit(before);
    Say("Duplicated " + std::to_string(copies.size()) + " pieces.");
}

void LayoutTools::DeleteSelection() {
    const std::vector<engine::GameObject*> doomed = selection();
    if (doomed.empty()) return;
    const LayoutState before = State();
    // The objects must be gone at once, since Commit reads the scene right after this to see
    // whether the layout changed.
    for (engine::GameObject* go : doomed) world().DestroyImmediate(*go);
    selected_.clear();
    Commit(before);
    Say("Deleted " + std::to_string(doomed.size()) + " pieces.");
}

// Edits only the first selected piece, the one ShowFields displays, even when several are
// selected.
void LayoutTools::ApplyTransformFields() {
    const std::vector<engine::GameObject*> sel = selection();
    if (sel.empty()) return;
    engine::Transform& t = sel.front()->transform();
    // Starting from the piece's own values lets one pass fill all nine numbers. A field that
    // cannot be read adds its problem to the message, and the other fields are still applied.
    Vec3 pos = t.position(), rot = t.eulerAngles(), scale = t.localScale();
    std::string problems;
    for (int a = 0; a < 3; ++a) {
        static const char* const kAxis[3] = {"x", "y", "z"};
        NumberField fp(positionFields[size_t(a)], std::string("Position ") + kAxis[a]);
        NumberField fr(rotationFields[size_t(a)], std::string("Rotation ") + kAxis[a]);
        NumberField fs(scaleFields[size_t(a)], std::string("Scale ") + kAxis[a]);
        for (NumberField* f : {&fp, &fr, &fs}) {
            float* v = f == &fp ? &pos[a] : f == &fr ? &rot[a] : &scale[a];
            if (!f->ReadFloat(*v)) problems += (problems.empty() ? "" : "; ") + f->problem();
        }
    }
    // Taken after the fields are read and before the first write to the transform, so that all
    // nine values undo as one step.
    const LayoutState before = State();
    for (int a = 0; a < 3; ++a) rot[a] = Wrap360(rot[a]);
    t.SetPositionAndRotation(pos, engine::EulerToQuat(rot));
    t.SetLocalScale(scale);
    Commit(before);
    if (!problems.empty()) Say(problems);
}

void LayoutTools::ApplyChestFields() {
    const std::vector<engine::GameObject*> sel = selection();
    game::TreasureBoxScript* box = sel.empty() ? nullptr : sel.front()->GetComponent<game::TreasureBoxScript>();
    if (box == nullptr) return;
    int kind = static_cast<int>(box->itemType), number = box->itemNum;
    NumberField fk(chestKindField, "Chest item kind"), fn(chestNumberField, "Chest item number");
    const bool kindOk = fk.ReadInt(kind), numberOk = fn.ReadInt(number);
    // Both range checks come before any write, so a number out of range also holds back a valid
    // kind. Returning here skips ShowFields, which leaves the typed text in place to correct.
    if (kindOk && (kind < 0 || kind > 1)) {
        Say("Chest item kind is 0 (ball) or 1 (ticket), not " + std::to_string(kind) + ".");
        return;
    }
    if (numberOk && (number < -1 || number > 35)) {
        Say("Chest item number is -1 (none) or 0..35, not " + std::to_string(number) + ".");
        return;
    }
    const LayoutState before = State();
    box->itemType = kind == 1 ? game::ItemType::Ticket : game::ItemType::Ball;
    box->itemNum = number;
    Commit(before);
    // A field that could not be read does not stop the other from being applied; it is only
    // reported, the kind before the number.
    if (!kindOk || !numberOk) Say(!kindOk ? fk.problem() : fn.problem());
}

// Writes straight to the camera controller. LayoutState holds only pieces and the selection, so
// these two values take no part in undo.
void LayoutTools::ApplyCameraFields() {
    if (controller == nullptr || controller->cameraArray[1] == nullptr) return;
    auto* cc = controller->cameraArray[1]->GetComponent<game::CameraController>();
    if (cc == nullptr) return;
    NumberField fr(cameraRadiusField, "Camera radius"), fh(cameraHeightField, "Camera height");
    float radius = cc->radius, height = cc->cameraY;
    std::string problem;
    if (!fr.ReadFloat(radius)) problem = fr.problem();
    if (!fh.ReadFloat(height)) problem = fh.problem();
    // A radius of 0 or less is replaced by the present one, while the height typed along with it
    // is still applied.
    if (radius <= 0) {
        problem = "Camera radius must be above 0; keeping " + NumberField::FormatFloat(cc->radius);
        radius = cc->radius;
    }
    cc->radius = radius;
    cc->cameraY = height;
    if (!problem.empty()) Say(problem);
}

// ---- fields ----------------------------------------------------------------------------------

void LayoutTools::ShowFields() {
    const std::vector<engine::GameObject*> sel = selection();
    auto show = [](engine::InputField* f, float v) { NumberField(f, "").ShowFloat(v); };
    if (!sel.empty()) {
        const engine::Transform& t = sel.front()->transform();
        for (size_t a = 0; a < 3; ++a) {
            show(positionFields[a], t.position()[int(a)]);
            show(rotationFields[a], t.eulerAngles()[int(a)]);
            show(scaleFields[a], t.localScale()[int(a)]);
        }
    } else {
        for (size_t a = 0; a < 3; ++a) {
            for (engine::InputField* f : {positionFields[a], rotationFields[a], scaleFields[a]})
                if (f != nullptr) f->SetText("");
        }
    }
    const game::TreasureBoxScript* box = sel.empty() ? nullptr : sel.front()->GetComponent<game::TreasureBoxScript>();
    NumberField kind(chestKindField, ""), number(chestNumberField, "");
    if (box != nullptr) {
        kind.ShowInt(static_cast<int>(box->itemType));
        number.ShowInt(box->itemNum);
    } else {
        if (chestKindField != nullptr) chestKindField->SetText("");
        if (chestNumberField != nullptr) chestNumberField->SetText("");
    }
    if (controller != nullptr && controller->cameraArray[1] != nullptr) {
        if (const auto* cc = controller->cameraArray[1]->GetComponent<game::CameraController>()) {
            show(cameraRadiusField, cc->radius);
            show(cameraHeightField, cc->cameraY);
        }
    }
    if (textSelection != nullptr) {
        if (sel.empty()) {
            textSelection->text = "Nothing selected";
        } else {
            // Names the first piece and counts the others: three selected pieces read as the name
            // followed by "+2 more".
            textSelection->text = CourseTableEdit::PieceName(sel.front()->name()) +
                                  (sel.size() > 1 ? " +" + std::to_string(sel.size() - 1) + " more" : "");
        }
    }
}

// ---- snapshots -------------------------------------------------------------------------------

std::string LayoutTools::SnapshotText() const {
    std::vector<SnapshotPiece> pieces;
    for (const LayoutPiece& p : EditorLayout::Capture(world()))
        pieces.push_back(CourseSnapshot::MakePiece(p.name, p.position, p.rotation, p.scale));
    return CourseSnapshot::Encode(pieces);
}

void LayoutTools::CopySnapshot() {
    const std::string text = SnapshotText();
    const auto* platform = world().GetService<engine::Platform>();
    if (platform == nullptr || !platform->SetClipboardText(text)) {
        Say("There is no clipboard to copy to.");
        return;
    }
    engine::Log::Line(kLog, text);
    Say("Copied the layout as a snapshot text (" + std::to_string(text.size()) + " characters).");
}

// Replaces the whole layout, but only after the text has decoded and each template name is known.
// A refusal at any stage leaves the scene, the selection and the history untouched.
bool LayoutTools::PasteSnapshot(const std::string& raw) {
    if (controller != nullptr && controller->isTesting()) return false;
    // A text pasted from a chat keeps its line breaks and blanks; they are never Base64.
    std::string text;
    for (char c : raw) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
    }
    std::string error;
    const auto pieces = CourseSnapshot::Decode(text, error);
    if (!pieces) {
        Say("Snapshot refused: " + error + ".");
        return false;
    }
    std::vector<LayoutPiece> layout;
    for (const SnapshotPiece& sp : *pieces) {
        if (!CoursePieces::IsKnown(sp.name)) {
            Say("Snapshot refused: unknown template \"" + sp.name + "\".");
            return false;
        }
        LayoutPiece p;
        p.name = sp.name;
        p.position = sp.position;
        p.rotation = sp.rotation;
        p.scale = sp.scale;
        layout.push_back(std::move(p));
    }
    // The old layout is captured just before Restore, so a paste is undone as a single step.
    const LayoutState before = State();
    if (auto why = EditorLayout::Restore(world(), layout)) {
        Say("Snapshot refused: " + *why + ".");
        return false;
    }
    selected_.clear();
    Commit(before);
    Say("Pasted a layout of " + std::to_string(layout.size()) + " pieces.");
    return true;
}

bool LayoutTools::PasteFromClipboard() {
    const auto* platform = world().GetService<engine::Platform>();
    const std::optional<std::string> text = platform != nullptr ? platform->GetClipboardText() : std::nullopt;
    if (!text) {
        Say("The clipboard holds no text to paste.");
        return false;
    }
    return PasteSnapshot(*text);
}

// ---- picking and the camera ---------------------------------------------------------------

engine::GameObject* LayoutTools::PickAt(Vec2 screen, bool preferSelected) const {
    const engine::Camera* cam = editCamera != nullptr ? editCamera->GetComponent<engine::Camera>() : nullptr;
    if (cam == nullptr) return nullptr;
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    engine::GameObject* best = nullptr;
    float bestT = std::numeric_limits<float>::max(), bestSize = 0;
    bool bestSelected = false;
    for (engine::GameObject* go : EditorLayout::Pieces(world())) {
        const bool isSelected =
            preferSelected && std::find(selected_.begin(), selected_.end(), go->id()) != selected_.end();
        // Once a selected piece has been hit, only other selected pieces can replace it.
        if (bestSelected && !isSelected) continue;
        std::optional<engine::Bounds> b = PieceBounds(*go);
        // A piece that draws nothing (the camera target) is picked by a small box round it.
        if (!b) b = engine::Bounds{go->transform().position(), Vec3(0.3f)};
        const auto t = HitBox(ray, b->min(), b->max());
        if (!t) continue;
        const float size = glm::length(b->extents);
        // Pieces stand on floors: where two boxes are entered at nearly the same distance the
        // smaller one is the piece the author aimed at.
        if ((isSelected && !bestSelected) || *t < bestT - 0.05f || (std::abs(*t - bestT) <= 0.05f && size < bestSize)) {
            best = go;
            bestT = *t;
            bestSize = size;
            bestSelected = isSelected;
        }
    }
    return best;
}

// Where the pointer's ray crosses the horizontal plane at height y. From a height of 10 with a
// downward slope of 0.5, the plane at 0 is met at t = 20. A nearly level ray, or a plane behind
// the camera, gives nullopt.
std::optional<Vec3> LayoutTools::GroundPoint(Vec2 screen, float y) const {
    const engine::Camera* cam = editCamera != nullptr ? editCamera->GetComponent<engine::Camera>() : nullptr;
    if (cam == nullptr) return std::nullopt;
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-5f) return std::nullopt;
    const float t = (y - ray.origin.y) / ray.direction.y;
    if (t <= 0) return std::nullopt;
    return ray.GetPoint(t);
}

void LayoutTools::PlaceCamera() {
    if (editCamera == nullptr) return;
    const float yr = glm::radians(yaw), pr = glm::radians(pitch);
    // A direction of length 1, so distance is exactly how far the camera stands from focus. Yaw 0
    // puts it on the +z side; yaw 90 and pitch 30 give about (0.87, 0.5, 0).
    const Vec3 offset(std::sin(yr) * std::cos(pr), std::sin(pr), std::cos(yr) * std::cos(pr));
    editCamera->transform().SetPosition(focus + offset * distance);
    editCamera->transform().LookAt(focus);
}

// ---- input ---------------------------------------------------------------------------------

bool LayoutTools::TypingInField() const {
    auto* ui = world().GetSystem<engine::UISystem>();
    engine::GameObject* focused = ui != nullptr ? ui->eventSystem().currentSelectedGameObject() : nullptr;
    const auto* field = focused != nullptr ? focused->GetComponent<engine::InputField>() : nullptr;
    return field != nullptr && field->isFocused();
}

void LayoutTools::HandlePointer() {
    auto* input = world().GetSystem<engine::Input>();
    auto* ui = world().GetSystem<engine::UISystem>();
    if (input == nullptr) return;
    const bool shift = input->GetKey(engine::Key::LeftShift) || input->GetKey(engine::Key::RightShift);
    const bool ctrl = input->GetKey(engine::Key::LeftControl) || input->GetKey(engine::Key::RightControl);
    if (input->scrollDelta().y != 0 && (ui == nullptr || !ui->eventSystem().IsPointerOverGameObject())) {
        // Each unit of scroll scales the distance, so zooming feels alike near and far: one unit
        // takes 20 to 17.6. Scrolling back restores it unless a limit was reached.
        distance = std::clamp(distance * std::pow(0.88f, input->scrollDelta().y), kMinDistance, kMaxDistance);
    }
    const Vec2 p = input->pointerPosition();
    if (input->GetPointerDown()) {
        drag_ = Drag::None;
        dragMoved_ = false;
        pressAt_ = lastPointer_ = p;
        if (ui == nullptr || !ui->eventSystem().IsPressOverGameObject()) {
            // A plain press favours what is already selected, so a group can be dragged from
            // beneath other pieces. With Shift the nearest piece counts, so that it can be added.
            engine::GameObject* hit = PickAt(p, !shift);
            pressAdd_ = shift;
            pressedPiece_ = hit != nullptr ? hit->id() : 0;
            if (hit != nullptr) {
                const std::vector<engine::GameObject*> sel = selection();
                // Selecting on the press lets an unselected piece be dragged in one motion. A
                // piece already selected keeps its whole group for the drag.
                if (std::find(sel.begin(), sel.end(), hit) == sel.end() && !shift) Select(hit);
                drag_ = ctrl ? Drag::Turn : Drag::Pieces;
                grabHeight_ = hit->transform().position().y;
                const auto g = GroundPoint(p, grabHeight_);
                // Keeps the piece from jumping to the pointer: with the piece at x = 4 and the
                // pointer meeting its plane at 4.3, the offset is -0.3 for the whole drag.
                grabOffset_ = g ? hit->transform().position() - *g : Vec3(0);
                dragBefore_ = State();
            } else {
                drag_ = Drag::Orbit;
            }
        }
    }
    if (input->GetPointer() && drag_ != Drag::None) {
        // Once set it stays set until the next press, so returning to the starting point does not
        // turn a drag back into a click.
        if (glm::length(p - pressAt_) > kClickPixels) dragMoved_ = true;
        if (dragMoved_ && drag_ == Drag::Orbit) {
            const Vec2 d = p - lastPointer_;
            yaw -= d.x * kOrbitDegreesPerPixel;
            pitch = std::clamp(pitch - d.y * kOrbitDegreesPerPixel, kMinPitch, kMaxPitch);
        } else if (dragMoved_ && drag_ == Drag::Turn) {
            const float degrees = (p.x - lastPointer_.x) * kTurnPerPixel;
            for (engine::GameObject* go : selection()) {
                engine::Transform& t = go->transform();
                // Multiplying from the left turns about the world's vertical axis, even for a
                // tilted piece. Each piece turns in place, without snapping.
                t.SetRotation(glm::angleAxis(degrees * engine::kDegToRad, Vec3(0, 1, 0)) * t.rotation());
            }
            ShowFields();
        } else if (dragMoved_ && drag_ == Drag::Pieces && !pressAdd_) {
            engine::GameObject* lead = world().FindById(pressedPiece_);
            const auto g = GroundPoint(p, grabHeight_);
            if (lead != nullptr && g) {
                const Vec3 target = Snap(*g + grabOffset_);
                // Measured from where the lead piece is now, so no error builds up over frames.
                // The lead lands on the grid and the others keep their distance to it: a lead
                // going from 2.3 to 4 moves a piece at 5.5 to 7.2. Height never changes.
                const Vec3 delta(target.x - lead->transform().position().x, 0,
                                 target.z - lead->transform().position().z);
                for (engine::GameObject* go : selection())
                    go->transform().SetPosition(go->transform().position() + delta);
                ShowFields();
            }
        }
        lastPointer_ = p;
    }
    if (input->GetPointerUp() && drag_ != Drag::None) {
        if (!dragMoved_) {
            // A click: on a piece it selects (Shift toggles), on empty ground it clears.
            engine::GameObject* hit = world().FindById(pressedPiece_);
            if (hit != nullptr) {
                // A plain click on one piece of a group narrows the selection to that piece; this
                // waits for the release because the press might have begun a drag of the group.
                Select(hit, pressAdd_);
            } else if (drag_ == Drag::Orbit && !pressAdd_) {
                ClearSelection();
            }
        } else if ((drag_ == Drag::Pieces || drag_ == Drag::Turn) && dragBefore_) {
            // The frames of the drag changed the scene without committing, so the whole drag
            // becomes one undo step.
            Commit(*dragBefore_);
        }
        dragBefore_.reset();
        drag_ = Drag::None;
    }
}

void LayoutTools::HandleKeys() {
    auto* input = world().GetSystem<engine::Input>();
    if (input == nullptr || TypingInField()) return;
    using engine::Key;
    const bool shift = input->GetKey(Key::LeftShift) || input->GetKey(Key::RightShift);
    const bool ctrl = input->GetKey(Key::LeftControl) || input->GetKey(Key::RightControl);
    const bool any = !selection().empty();
    if (ctrl) {
        if (input->GetKeyDown(Key::Z)) shift ? Redo() : Undo();
        if (input->GetKeyDown(Key::Y)) Redo();
        if (input->GetKeyDown(Key::D)) Duplicate();
        if (input->GetKeyDown(Key::C)) CopySnapshot();
        if (input->GetKeyDown(Key::V)) PasteFromClipboard();
        if (input->GetKeyDown(Key::S) && controller != nullptr) controller->OnClickSave();
        // Stops here so that Ctrl+S saves without also scaling the selection through the plain S
        // key below.
        return;
    }
    const Vec3 camForward = editCamera != nullptr ? editCamera->transform().forward() : Vec3(0, 0, 1);
    Vec3 ahead = glm::length(Vec3(camForward.x, 0, camForward.z)) > 1e-4f
                     ? glm::normalize(Vec3(camForward.x, 0, camForward.z))
                     : Vec3(0, 0, 1);
    // Arrow moves go along whichever world axis is nearest to the view, so "up" moves away.
    if (std::abs(ahead.x) > std::abs(ahead.z)) {
        ahead = Vec3(ahead.x > 0 ? 1 : -1, 0, 0);
    } else {
        ahead = Vec3(0, 0, ahead.z > 0 ? 1 : -1);
    }
    // With yaw 0 the camera looks along -z, so this is (-1, 0, 0); the Right key subtracts it and
    // moves toward +x, which is right on the screen.
    const Vec3 right(ahead.z, 0, -ahead.x);
    Vec3 step(0);
    if (input->GetKeyDown(Key::Up)) step += shift ? Vec3(0, 1, 0) : ahead;
    if (input->GetKeyDown(Key::Down)) step -= shift ? Vec3(0, 1, 0) : ahead;
    if (input->GetKeyDown(Key::Right)) step -= right;
    if (input->GetKeyDown(Key::Left)) step += right;
    if (step != Vec3(0)) {
        if (any) {
            MoveSelection(step * grid);
        } else {
            // With nothing selected the arrows move the view, two grid steps at a time. The height
            // part is dropped, so Shift with Up or Down does nothing here.
            focus += Vec3(step.x, 0, step.z) * grid * 2.0f;
        }
    }
    // Shift turns by a single degree with snapping off, for angles between the regular steps.
    if (any && input->GetKeyDown(Key::Q)) RotateSelection(shift ? -1.0f : -kRotateStep, !shift);
    if (any && input->GetKeyDown(Key::E)) RotateSelection(shift ? 1.0f : kRotateStep, !shift);
    if (any && input->GetKeyDown(Key::S)) ScaleSelection(shift ? -kScaleStep : kScaleStep);
    if (input->GetKeyDown(Key::Delete) || input->GetKeyDown(Key::Backspace)) DeleteSelection();
    if (input->GetKeyDown(Key::G)) ToggleGrid();
    if (input->GetKeyDown(Key::Escape)) ClearSelection();
    if (any && input->GetKeyDown(Key::F)) focus = selection().front()->transform().position();
}

void LayoutTools::Update() {
    if (controller != nullptr && controller->isTesting()) {
        // Ends a drag that was under way when the test began, so it does not resume afterwards.
        drag_ = Drag::None;
        return;
    }
    HandlePointer();
    HandleKeys();
}

// Runs on the outcome of Update, so the camera and the boxes follow this frame's input instead of
// trailing it by one frame.
void LayoutTools::LateUpdate() {
    PlaceCamera();
    UpdateMarkers();
}

// Each selected piece shows a translucent box round it; the boxes are no course pieces
// (no tag), so saving, picking and undo never see them.
namespace {

engine::GameObject& MakeMarker(engine::World& w, const char* name, engine::Vec4 colour) {
    engine::GameObject& m = w.CreateGameObject(name);
    auto& r = m.AddComponent<engine::MeshRenderer>();
    r.mesh = std::make_shared<const engine::Mesh>(engine::primitives::Box());
    r.material.color = colour;
    r.material.blend = engine::BlendMode::Transparent;
    // Unlit and without shadows, so a marker keeps its colour in any light and does not darken the
    // pieces round it.
    r.material.lit = false;
    r.material.castShadows = false;
    r.material.receiveShadows = false;
    return m;
}

}  // namespace

void LayoutTools::UpdateMarkers() {
    const bool testing = controller != nullptr && controller->isTesting();
    const std::vector<engine::GameObject*> sel = testing ? std::vector<engine::GameObject*>{} : selection();
    // Markers are kept and reused: the list grows to the largest selection so far, and those not
    // needed are switched off below.
    while (markers_.size() < sel.size())
        markers_.push_back(&MakeMarker(world(), "SelectionMarker", engine::Vec4(1.0f, 0.55f, 0.1f, 0.35f)));
    // A piece that draws nothing (the camera target) shows as a small blue box while editing.
    std::vector<engine::GameObject*> unseen;
    // In a play test both lists stay empty, which hides all the boxes.
    if (!testing) {
        for (engine::GameObject* go : EditorLayout::Pieces(world()))
            if (!PieceBounds(*go)) unseen.push_back(go);
    }
    while (gizmos_.size() < unseen.size())
        gizmos_.push_back(&MakeMarker(world(), "PieceGizmo", engine::Vec4(0.2f, 0.55f, 1.0f, 0.6f)));
    for (size_t i = 0; i < gizmos_.size(); ++i) {
        gizmos_[i]->SetActive(i < unseen.size());
        if (i >= unseen.size()) continue;
        gizmos_[i]->transform().SetPosition(unseen[i]->transform().position() + Vec3(0, 0.15f, 0));
        gizmos_[i]->transform().SetLocalScale(Vec3(0.3f));
    }
    for (size_t i = 0; i < markers_.size(); ++i) {
        engine::GameObject& m = *markers_[i];
        if (i >= sel.size()) {
            m.SetActive(false);
            continue;
        }
        std::optional<engine::Bounds> b = PieceBounds(*sel[i]);
        if (!b) b = engine::Bounds{sel[i]->transform().position(), Vec3(0.3f)};
        m.SetActive(true);
        m.transform().SetPosition(b->center);
        // The bounds are aligned to the world axes, so the marker must not take on the piece's
        // rotation.
        m.transform().SetRotation(engine::Quat(1, 0, 0, 0));
        // Extents are half sizes, hence the doubling. The extra 0.08 keeps the marker's faces 0.04
        // outside the piece on each side, where they do not flicker against its surfaces.
        m.transform().SetLocalScale(b->extents * 2.0f + Vec3(0.08f));
    }
}
