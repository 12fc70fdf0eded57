#include "game/title/LeaderBoardDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/AppManager.h"
#include "game/title/TitleController.h"

namespace game {

const char* LeaderBoardDialog::OfflineText(bool isJP) {
    return isJP ? "ランキングはサーバーに接続できるときに表示されます。"
                : "The leaderboard is shown when the game server can be reached.";
}

void LeaderBoardDialog::ShowDialog(TitleController& title) {
    titleCtrl = &title;
    const AppManager* app = AppManager::Instance(world());
    textOffline->text = OfflineText(app != nullptr && app->IsJP());
    gameObject().SetActive(true);
}

void LeaderBoardDialog::HideDialog() {
    gameObject().SetActive(false);
    if (titleCtrl != nullptr) {
        titleCtrl->SetRankText();
        titleCtrl->BackFromDialog();
    }
}

}  // namespace game
