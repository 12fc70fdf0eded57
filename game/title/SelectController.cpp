/*
 * Builds the course grid from the player data in one pass, adding up strokes, stars and cleared
 * courses along the way, and starts a course when its button is tapped. Each tap hands the course
 * index and the game phase over through AppManager before the Game scene is loaded.
 */
#include "game/title/SelectController.h"

#include <string>

#include "engine/core/Assert.h"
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

// Meant to run once per controller: it appends to buttons_ and to the grid without removing what
// an earlier run made.
void SelectController::BuildGrid() {
    AppManager* app = AppManager::Instance(world());
    game::Data* data = app != nullptr ? app->Data : nullptr;
    KELVARIN_ASSERT(levelButtonTemplate && contentTransform != nullptr,
                    "TitleScene wires the level buttons' template and their grid");
    if (data == nullptr) {
        engine::Log::Line("SelectController", "no player data; the level list stays empty");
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
        KELVARIN_ASSERT(button.buttonLevel != nullptr, "the level button template wires its button");
        // The index is captured by value, so each button keeps its own course; the controller is
        // captured as a bare pointer and must live as long as its buttons can be tapped.
        button.buttonLevel->onClick.AddListener([this, lv] { OnClickSelectLevel(lv); });
        buttons_.push_back(&button);
        // A best score of 0 stands for a course not cleared yet, so it adds nothing to the strokes
        // and keeps isAllCleared false.
        if (hit > 0) ++cleared;
    }
    data->isAllCleared = cleared == Data::CourseMaxNum;
    textStarCount->text = std::to_string(stars);
    textTotalStrokes->text = std::to_string(strokes);
    objTotalStrokes->SetActive(data->isAllCleared);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlayBGM(5);
}

void SelectController::OnClickSelectLevel(int lv) {
    AppManager* app = AppManager::Instance(world());
    // A tap during a fade is dropped, so a second tap cannot change the course while a scene
    // change is under way.
    if (app == nullptr || app->IsFading()) return;
    AppManager::currentSelectLevel(world()) = lv;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(static_cast<int>(SEID::ButtonOn));
    if (app->Data != nullptr) {
        app->Data->scrollvalueOfLevelSelect = scrollbarLevelSelect->value();
    }
    AppManager::currentGamePhase(world()) = GamePhase::GameReady;
    app->LoadScene("Game");
}

void SelectController::OnClickSelectLevelColose() { AppManager::currentGamePhase(world()) = GamePhase::Title; }

}  // namespace game
