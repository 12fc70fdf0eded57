#include "game/shell/AppManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

AppManager* AppManager::instance_ = nullptr;
GamePhase AppManager::currentGamePhase = GamePhase::Launch;
int AppManager::currentSelectLevel = 0;

void AppManager::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        // A second base scene never replaces the first manager.
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
    currentGamePhase = GamePhase::Launch;
}

void AppManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace game
