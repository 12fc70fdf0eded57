#include "game/play/Pole.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "game/play/FlagText.h"
#include "game/play/PieceProps.h"
#include "game/shell/AppManager.h"

namespace game {

void Pole::Configure(engine::Props& props) { pieceprops::StringList(props, "textHoleNum", textNames_); }

void Pole::Awake() {
    for (const std::string& name : textNames_) {
        engine::GameObject* go = pieceprops::Child(transform(), name, "Pole");
        FlagText* text = go != nullptr ? go->GetComponent<FlagText>() : nullptr;
        if (text != nullptr) {
            textHoleNum.push_back(text);
        } else if (go != nullptr) {
            engine::Log::Line("Pole", "'", name, "' has no FlagText");
        }
    }
}

// A caller that builds a course and names its number at once (the title backdrop) does
// so before this start runs; its number wins over the chosen course's.
void Pole::Start() {
    if (!numberSet_) SetHoleNumber(AppManager::currentSelectLevel(world()) + 1);
}

void Pole::SetHoleNumber(int holeNumber) {
    numberSet_ = true;
    for (FlagText* text : textHoleNum) {
        if (text != nullptr && !text->isDestroyed()) text->SetText(std::to_string(holeNumber));
    }
}

}  // namespace game
