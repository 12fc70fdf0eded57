// The application's one long-lived object: the phase and chosen course that cross
// scene changes, the player data beside it, scene changes behind a fade, the common
// message dialog, ticket counter refresh, share texts and the screenshot share.
// It sits on a persistent object; a second manager destroys itself at creation.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/shell/GamePhase.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class Data;
class DialogScript;

class AppManager : public engine::Component {
public:
    /// The manager, or nullptr when none exists (set when the first one wakes, cleared when it goes).
    static AppManager* Instance() { return instance_; }
    static GamePhase currentGamePhase;  ///< starts at Launch
    static int currentSelectLevel;      ///< course index 0..99 to play

    game::Data* Data = nullptr;  ///< sibling component; valid after creation
    engine::CanvasGroup* fadeCanvas = nullptr;       ///< full-screen fade; active while a change runs
    DialogScript* dialogCommonMessage = nullptr;
    engine::Text* textDialogMessage = nullptr;

    /// True when the device's system language is Japanese.
    bool IsJP() const;

    /// Fades out, cleans memory, loads `name` in single mode, fades in; ignored during a fade.
    void LoadScene(const std::string& name);
    /// Runs the fade with `action` at the covered point; ignored during a fade.
    void FadeInAction(std::function<void()> action);
    /// Opens the common one-message dialog with `text`.
    void ShowCommonMessageDialog(const std::string& text);
    /// Refreshes every ticket counter on screen (objects tagged "TicketButton").
    void DrawTickets(bool withAnime);
    /// Share text after a clear, with the total star count.
    std::string MsgShareAtLevelClear() const;
    /// Share text after a new ball.
    std::string MsgShareAtBallGet() const;
    /// Captures half the screen to "Kelvarin_Screenshot.jpg" in the cache folder and shares it.
    engine::Coroutine PostShareMediaScreenshot(std::string sMsg, bool upside);
    /// The share image's path.
    std::string GetPathForSaveShareImage() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static AppManager* instance_;
};

}  // namespace game
