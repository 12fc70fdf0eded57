/*
 * Finds the tee's ball-creation marker among its children by a configured name when it wakes, and
 * frees the pointer on request.
 */
#include "game/play/StartPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void StartPiece::Configure(engine::Props& props) { props.String("createPoint", createPointName_); }

void StartPiece::Awake() {
    // A marker that is already set takes precedence over the name; with neither, createPoint stays
    // null and nothing is logged.
    if (createPoint != nullptr || createPointName_.empty()) return;
    if (engine::Transform* t = transform().Find(createPointName_)) {
        createPoint = &t->gameObject();
    } else {
        engine::Log::Line("StartPiece", "no child '", createPointName_, "' for the ball's start");
    }
}

void StartPiece::UnlockCursor() {
    if (auto* input = world().GetSystem<engine::Input>()) {
        input->SetCursorLocked(false);
        input->SetCursorVisible(true);
    }
}

}  // namespace game
