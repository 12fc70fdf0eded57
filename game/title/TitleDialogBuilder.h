// Builds the title's smaller dialogs from code in the title's look: the help (how
// to play and the keys), the leaderboard (its two pages and the name editor) and the cannot-play
// dialog, each a dimmed full-screen panel with a card, built closed and wired to the
// title controller. Also the card itself, which the title's list dialogs share.
#pragma once

#include <functional>

#include "engine/core/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace game {

class DialogScript;
class HudKit;
class TitleController;

class TitleDialogBuilder {
public:
    /// Builds into `world` with `kit`'s look, in Japanese when `isJP`.
    TitleDialogBuilder(engine::World& world, HudKit& kit, bool isJP) : w_(world), kit_(kit), jp_(isJP) {}

    /// A dimmed panel `name` over `parent` holding a card of `size` with `title` at its top; returns the card.
    engine::GameObject& DialogCard(engine::GameObject& parent, const char* name, engine::Vec2 size, const char* title);
    /// The card's "BACK" button at its foot, running `onClick` when pressed.
    engine::Button& BackButton(engine::GameObject& card, std::function<void()> onClick);
    /// The "BACK" button of a title dialog: runs `before` (if any), closes `dialog` and brings the
    /// title's own screen back.
    void CloseButton(engine::GameObject& card, DialogScript& dialog, TitleController& tc,
                     std::function<void()> before = {});
    /// "DialogHelp": how to play and the keys; sets tc.dialogHelp.
    void Help(engine::GameObject& parent, TitleController& tc);
    /// "DialogLeaderBoard": the two ranking pages, the name and its editor; sets tc.lbDialog.
    void LeaderBoard(engine::GameObject& parent, TitleController& tc);
    /// "DialogCannotPlay": why play is refused, the consent form and close; sets tc.dialogCannotPlay.
    void CannotPlay(engine::GameObject& parent, TitleController& tc);

private:
    const char* T(const char* en, const char* ja) const { return jp_ ? ja : en; }

    engine::World& w_;
    HudKit& kit_;
    bool jp_;
};

}  // namespace game
