// The course editor's layout tools: place a piece template from the palette, select
// by click (Shift adds or removes), move by dragging on a snapping grid (1.0 or 0.25)
// or with the arrow keys, rotate in 15-degree steps (Q/E; with Shift by 1 degree; freely
// by dragging a piece with Ctrl held),
// scale (S, Shift+S), duplicate (Ctrl+D), delete (Delete), undo (Ctrl+Z) and redo
// (Ctrl+Y), numeric fields for the selected piece's position, rotation and scale,
// the chest's item, the course camera's radius and height, and copy and paste of
// the whole layout as a snapshot text (Ctrl+C, Ctrl+V). It also steers the author's
// camera: drag on empty ground to orbit, the wheel to zoom, arrows (nothing selected)
// to pan.
//
// Selection is kept by object id, so a piece removed by any command is simply no
// longer selected. Every action is one undo step; nothing is recorded while a
// play-test runs, when the tools stand still.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Ray.h"
#include "tools/editor/LayoutHistory.h"

class CourseEditorController;

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

class LayoutTools : public engine::Component {
public:
    /// Grid steps the author can switch between, in world units.
    static constexpr float kCoarseGrid = 1.0f;
    static constexpr float kFineGrid = 0.25f;
    static constexpr float kRotateStep = 15.0f;   ///< degrees of Q and E
    static constexpr float kScaleStep = 0.25f;    ///< added to each axis by S
    static constexpr float kTurnPerPixel = 0.5f;  ///< degrees a Ctrl-drag turns per pixel across

    engine::GameObject* editCamera = nullptr;             ///< the author's camera (with a Camera)
    CourseEditorController* controller = nullptr;         ///< the scene's controller
    std::array<engine::InputField*, 3> positionFields{};  ///< x, y, z of the first selected piece
    std::array<engine::InputField*, 3> rotationFields{};  ///< its Euler degrees
    std::array<engine::InputField*, 3> scaleFields{};     ///< its scale
    engine::InputField* cameraRadiusField = nullptr;      ///< the course camera's orbit radius
    engine::InputField* cameraHeightField = nullptr;      ///< the course camera's height
    engine::InputField* chestKindField = nullptr;         ///< 0 ball, 1 ticket
    engine::InputField* chestNumberField = nullptr;       ///< 0..35, -1 none
    engine::Text* textSelection = nullptr;                ///< what is selected
    engine::Text* textGrid = nullptr;                     ///< the grid button's label

    float grid = kCoarseGrid;                    ///< the grid step in use, world units
    engine::Vec3 focus{0, 0, 0};                 ///< the point the author's camera circles
    float yaw = 200, pitch = 50, distance = 16;  ///< the author's camera round the focus: degrees, units

    // ---- actions (each one undo step) ----
    /// A new piece of template `name` at the camera's focus on the grid, selected alone;
    /// nullptr (and a message) when there is no such template.
    engine::GameObject* Place(std::string_view name);
    /// Moves every selected piece by `delta`.
    void MoveSelection(engine::Vec3 delta);
    /// Turns every selected piece about the vertical by `degrees`; `snap` then rounds the
    /// heading to whole steps of that size.
    void RotateSelection(float degrees, bool snap);
    /// Adds `step` to every axis of each selected piece's scale (never below kScaleStep).
    void ScaleSelection(float step);
    /// Copies of the selected pieces one grid step to the side, which become the selection.
    void Duplicate();
    /// Removes the selected pieces.
    void DeleteSelection();
    /// Sets the first selected piece's position, rotation and scale from the fields.
    void ApplyTransformFields();
    /// Sets the selected chest's item from the fields.
    void ApplyChestFields();
    /// Sets the course camera's radius and height from the fields.
    void ApplyCameraFields();
    /// Steps back (forward) one action; false when there is none.
    bool Undo();
    bool Redo();

    // ---- selection and grid ----
    /// Selects `piece` alone, or with `add` toggles it in the selection.
    void Select(engine::GameObject* piece, bool add = false);
    /// Selects nothing.
    void ClearSelection();
    /// The selected pieces still in the scene, first selected first.
    std::vector<engine::GameObject*> selection() const;
    /// Switches the grid between 1.0 and 0.25.
    void ToggleGrid();
    /// `v` rounded to the grid on x and z (y kept).
    engine::Vec3 Snap(engine::Vec3 v) const;

    // ---- snapshots ----
    /// The layout as a snapshot text.
    std::string SnapshotText() const;
    /// Puts SnapshotText on the clipboard.
    void CopySnapshot();
    /// Replaces the layout with the pieces of `text` (one undo step); false with a message
    /// naming the byte or the unknown template when the text is refused.
    bool PasteSnapshot(const std::string& text);
    /// PasteSnapshot of the clipboard's text.
    bool PasteFromClipboard();

    // ---- for commands outside the tools ----
    /// Records the layout now as an undo step (before a command that changes it).
    void RememberForUndo();
    /// After a command replaced the layout: the selection is dropped and the fields refreshed.
    void AfterLayoutReplaced();
    /// The piece under a screen point (pixels from the bottom left), or nullptr; with
    /// `preferSelected` a selected piece anywhere under the point wins (so the piece just
    /// placed can be dragged off whatever it landed on).
    engine::GameObject* PickAt(engine::Vec2 screen, bool preferSelected = false) const;
    /// Where the ray through a screen point meets the horizontal plane at height `y`.
    std::optional<engine::Vec3> GroundPoint(engine::Vec2 screen, float y) const;
    /// Refreshes the inspector fields from the selection and the course camera.
    void ShowFields();
    /// The undo and redo steps.
    LayoutHistory& history() { return history_; }
    /// Places the author's camera from focus, yaw, pitch and distance.
    void PlaceCamera();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    LayoutState State() const;
    void SetState(const LayoutState& s);
    void Commit(const LayoutState& before);
    void Say(const std::string& line);
    void HandlePointer();
    void HandleKeys();
    bool TypingInField() const;
    void UpdateMarkers();

    LayoutHistory history_;
    std::vector<uint64_t> selected_;
    std::vector<engine::GameObject*> markers_;
    std::vector<engine::GameObject*> gizmos_;  // stand-ins for pieces that draw nothing
    // The drag under way: on a piece (moving the selection) or on empty ground (orbit).
    enum class Drag { None, Pieces, Turn, Orbit };
    Drag drag_ = Drag::None;
    engine::Vec2 pressAt_{0};
    engine::Vec2 lastPointer_{0};
    bool dragMoved_ = false;
    engine::Vec3 grabOffset_{0};
    float grabHeight_ = 0;
    uint64_t pressedPiece_ = 0;
    bool pressAdd_ = false;
    std::optional<LayoutState> dragBefore_;
};
