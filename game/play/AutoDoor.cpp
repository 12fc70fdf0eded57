#include "game/play/AutoDoor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "game/play/PieceProps.h"

namespace game {

void AutoDoor::Configure(engine::Props& props) {
    props.String("doorPiece", doorPieceName_);
    props.Float("offset", offset);
    props.Float("openSpeed", openSpeed);
}

void AutoDoor::Awake() {
    if (doorPiece == nullptr && !doorPieceName_.empty()) {
        doorPiece = pieceprops::Child(transform(), doorPieceName_, "AutoDoor");
    }
}

void AutoDoor::Start() {
    startPos = transform().position();
    endPos = startPos + engine::Vec3(0, offset, 0);
}

// A half-cycle ends once its progress reaches 1 (not only once it passes 1): a
// progress landing exactly on 1 would otherwise neither advance nor flip, and the
// door would stand still for the rest of the play.
void AutoDoor::FixedUpdate() {
    if (timer < 1) timer += openSpeed * static_cast<float>(world().time().fixedDeltaTime());
    engine::Vec3 at;
    if (timer >= 1) {
        timer = 1;
        at = open ? endPos : startPos;
        open = !open;
        timer = 0;
    } else {
        const float t = std::clamp(timer, 0.0f, 1.0f);
        at = open ? glm::mix(startPos, endPos, t) : glm::mix(endPos, startPos, t);
    }
    if (doorPiece != nullptr && !doorPiece->isDestroyed()) doorPiece->transform().SetPosition(at);
}

}  // namespace game
