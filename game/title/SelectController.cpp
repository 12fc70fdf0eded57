#include "game/title/SelectController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/LevelSelectButtonScript.h"

namespace game {

void SelectController::Start() { BuildGrid(); }

void SelectController::BuildGrid() {
    AppManager* app = AppManager::Instance(world());
    game::Data* data = app != nullptr ? app->Data : nullptr;
    if (data == nullptr || !levelButtonTemplate || contentTransform == nullptr) {
        engine::Log::Line("SelectController", "no player data, button template or grid; the level list stays empty");
        return;
    }
    int strokes = 0, stars = 0, cleared = 0;
    for (int lv = 0; lv < Data::CourseMaxNum; ++lv) {
        const int hit = data->GetCourseScore(lv);
        const int star = data->GetCouseStarData(lv);
        strokes += hit;
        stars += star;
        LevelSelectButtonScript& button = levelButtonTemplate(contentTransform->gameObject());
        button.SetUnLock(data->CheckCourseUnlock(lv));
        button.SetParams(lv, hit, star);
        engine::Button* b = button.buttonLevel != nullptr
                                ? button.buttonLevel
                                : button.gameObject().GetComponentInChildren<engine::Button>();
        if (b != nullptr) b->onClick.AddListener([this, lv] { OnClickSelectLevel(lv); });
        buttons_.push_back(&button);
        if (hit > 0) ++cleared;
    }
    data->isAllCleared = cleared == Data::CourseMaxNum;
    if (textStarCount) textStarCount->text = std::to_string(stars);
    if (textTotalStrokes) textTotalStrokes->text = std::to_string(strokes);
    if (objTotalStrokes) objTotalStrokes->SetActive(data->isAllCleared);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlayBGM(5);
}

void SelectController::OnClickSelectLevel(int lv) {
    AppManager* app = AppManager::Instance(world());
    if (app == nullptr || app->IsFading()) return;
    AppManager::currentSelectLevel(world()) = lv;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(static_cast<int>(SEID::ButtonOn));
    if (app->Data != nullptr && scrollbarLevelSelect != nullptr) {
        app->Data->scrollvalueOfLevelSelect = scrollbarLevelSelect->value();
    }
    AppManager::currentGamePhase(world()) = GamePhase::GameReady;
    app->LoadScene("Game");
}

void SelectController::OnClickSelectLevelColose() { AppManager::currentGamePhase(world()) = GamePhase::Title; }

}  // namespace game
