#include "game/play/Hole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"

namespace game {

void Hole::Configure(engine::Props& /*props*/) {}

void Hole::Start() { sscript = Tee(); }

// A tee built after the cup (an editor rebuild, a test scene) is still found at the
// first entry instead of leaving the cup dead for the whole play.
StartPiece* Hole::Tee() {
    if (sscript != nullptr && !sscript->isDestroyed()) return sscript;
    engine::GameObject* tee = world().FindWithTag("start");
    return tee != nullptr ? tee->GetComponent<StartPiece>() : nullptr;
}

void Hole::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("ball")) return;
    sscript = Tee();
    if (sscript == nullptr) {
        engine::Log::Line("Hole", "a ball entered the cup but there is no tee (tag \"start\")");
        return;
    }
    if (sscript->inHole) return;
    sscript->inHole = true;
    sscript->UnlockCursor();
    if (engine::GameObject* go = world().FindWithTag("GameController")) {
        if (auto* controller = go->GetComponent<GameController>()) controller->CupIn(sscript->hits);
    }
}

}  // namespace game
