// The title's leaderboard dialog. Its ranking pages come from the game server, which
// this build does not reach yet, so it shows the offline notice. Closing it refreshes
// the title's rank line from the player's last known rank (the placeholder while none
// is known). The title opens it only while the player has a server user id.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class TitleController;

class LeaderBoardDialog : public engine::Component {
public:
    engine::Text* textOffline = nullptr;   ///< the notice shown while the server is out of reach
    TitleController* titleCtrl = nullptr;  ///< the title that opened the dialog; not owned

    /// Remembers `title` and shows the dialog.
    void ShowDialog(TitleController& title);
    /// Hides the dialog and redraws the title's rank line.
    void HideDialog();
    /// The offline notice in the player's language.
    static const char* OfflineText(bool isJP);
};

}  // namespace game
