/*
 * Chooses which parts of a ground backdrop are visible once play begins. Configure only records
 * child names, Awake turns them into objects, and Start shows or hides those objects by game phase
 * and player data.
 */
#include "game/play/Ground0Changer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Props.h"
#include "game/play/PieceProps.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"

namespace game {

namespace {
// Parts may be null when no name was configured, so those are skipped.
void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
}  // namespace

void Ground0Changer::Configure(engine::Props& props) {
    props.String("objGroundLite", liteName_);
    props.String("objTerrain", terrainName_);
    props.String("objTrees", treesName_);
}

void Ground0Changer::Awake() {
    // An object assigned beforehand wins over the configured name, and an empty name leaves the
    // part null.
    if (objGroundLite == nullptr && !liteName_.empty())
        objGroundLite = pieceprops::Child(transform(), liteName_, "Ground0Changer");
    if (objTerrain == nullptr && !terrainName_.empty())
        objTerrain = pieceprops::Child(transform(), terrainName_, "Ground0Changer");
    if (objTrees == nullptr && !treesName_.empty())
        objTrees = pieceprops::Child(transform(), treesName_, "Ground0Changer");
}

void Ground0Changer::Start() {
    const GamePhase phase = AppManager::currentGamePhase(world());
    if (phase == GamePhase::Title || phase == GamePhase::LevelSelect) return;
    const AppManager* app = AppManager::Instance(world());
    // Without an AppManager or its player data the full terrain is shown.
    const bool lite = app != nullptr && app->Data != nullptr && app->Data->flagBGLite() != 0;
    Show(objTerrain, !lite);
    Show(objGroundLite, lite);
    Show(objTrees, true);
}

}  // namespace game
