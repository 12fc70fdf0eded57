/*
 * Converts between the course pieces in the world and plain LayoutPiece values. Capture finds the
 * pieces by tag and reads each one; Restore removes them and makes new ones from such a list,
 * using Make and Apply. Template names link the two directions, so a piece's object name must lead
 * back to its template.
 */
#include "tools/editor/EditorLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/courses/CoursePieces.h"
#include "game/play/ItemType.h"
#include "game/play/TreasureBoxScript.h"
#include "tools/editor/CourseTableEdit.h"

// The "start" pieces come first, and Capture keeps that order.
std::vector<engine::GameObject*> EditorLayout::Pieces(const engine::World& world) {
    std::vector<engine::GameObject*> out = world.FindGameObjectsWithTag("start");
    for (engine::GameObject* go : world.FindGameObjectsWithTag("CoursePrefab")) out.push_back(go);
    return out;
}

LayoutPiece EditorLayout::Read(const engine::GameObject& piece) {
    LayoutPiece p;
    p.name = CourseTableEdit::PieceName(piece.name());
    const engine::Transform& t = piece.transform();
    p.position = t.position();
    p.rotation = t.eulerAngles();
    // The quaternion is kept beside the angles because a trip through Euler angles can alter a
    // rotation slightly.
    p.exactRotation = t.rotation();
    p.scale = t.localScale();
    if (const auto* box = piece.GetComponent<game::TreasureBoxScript>()) {
        p.itemType = static_cast<int>(box->itemType);
        p.itemNum = box->itemNum;
    }
    return p;
}

std::vector<LayoutPiece> EditorLayout::Capture(const engine::World& world) {
    std::vector<LayoutPiece> out;
    for (engine::GameObject* go : Pieces(world)) out.push_back(Read(*go));
    return out;
}

void EditorLayout::Apply(engine::GameObject& go, const LayoutPiece& piece) {
    // The exact rotation wins when present. Code that edits `rotation` must also clear or update
    // exactRotation, or its change has no effect.
    go.transform().SetPositionAndRotation(piece.position,
                                          piece.exactRotation.value_or(engine::EulerToQuat(piece.rotation)));
    go.transform().SetLocalScale(piece.scale);
    if (auto* box = go.GetComponent<game::TreasureBoxScript>()) {
        // Any number other than Ticket's becomes Ball, so a stray value cannot produce an invalid
        // type.
        box->itemType =
            piece.itemType == static_cast<int>(game::ItemType::Ticket) ? game::ItemType::Ticket : game::ItemType::Ball;
        box->itemNum = piece.itemNum;
    }
}

engine::GameObject* EditorLayout::Make(engine::World& world, const LayoutPiece& piece) {
    const engine::Prefab* prefab =
        world.resources().LoadPrefab(std::string(CoursePieces::kResourceFolder) + piece.name);
    if (prefab == nullptr) return nullptr;
    engine::GameObject& go =
        world.Instantiate(*prefab, piece.position, piece.exactRotation.value_or(engine::EulerToQuat(piece.rotation)));
    // Repeats the pose, but also sets the scale and chest contents, which Instantiate is not
    // given.
    Apply(go, piece);
    return &go;
}

std::optional<std::string> EditorLayout::Restore(engine::World& world, const std::vector<LayoutPiece>& pieces) {
    // Every template is checked before anything is destroyed, so a bad name leaves the course
    // intact. An empty list passes and clears it.
    for (const LayoutPiece& p : pieces) {
        if (world.resources().LoadPrefab(std::string(CoursePieces::kResourceFolder) + p.name) == nullptr)
            return "no template \"" + std::string(CoursePieces::kResourceFolder) + p.name + "\"";
    }
    // Immediate removal keeps old pieces from being found by tag beside the new ones.
    for (engine::GameObject* go : Pieces(world)) world.DestroyImmediate(*go);
    for (const LayoutPiece& p : pieces) Make(world, p);
    return std::nullopt;
}
