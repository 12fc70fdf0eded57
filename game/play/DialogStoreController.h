// The shop dialog of the game scene: shot support, the permanent display of aim angle
// and shot strength, is exchanged here once for 50 tickets, and a rewarded video earns
// tickets. The dialog fades and pops in with its animator ("Idol", then the trigger
// "ShowDialog"; "HideDialog" to leave) and stays active, transparent and pointer-
// transparent once hidden. Whether the exchange is offered is decided once when the
// scene starts; the press checks the balance again, so a stale offer cannot overdraw.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace game {

class RewardTicketButton;

class DialogStoreController : public engine::Component {
public:
    /// Tickets that shot support costs.
    static constexpr int PriceShotSupport = 50;

    engine::CanvasGroup* canvasGroup = nullptr;  ///< the whole dialog; not owned
    engine::Animator* animator = nullptr;        ///< states "Idol", "ShowDialog", "HideDialog"
    engine::Button* btnShotSupport = nullptr;    ///< the exchange
    engine::Button* btnClose = nullptr;
    /// Under the exchange button: what it costs, or why it cannot be pressed.
    engine::Text* textShotSupportState = nullptr;
    /// The exchange is offered: support off and enough tickets when the scene started.
    bool isShotSuppotEnable = false;

    /// Opens the dialog: active, ButtonOn, the show animation, takes the pointer.
    void ShowDialog();
    /// Exchanges 50 tickets for shot support, when support is off and the balance allows it now.
    void PushedShotSupportButton();
    /// Bound to the close button.
    void PushedCloseButton();
    /// Plays the hide animation (and ButtonBack unless `noSound`) and lets the pointer through.
    void HideDialog(bool noSound);

    /// The shop dialog "DialogStore" over the whole of `canvas`, built closed: a dimmed backdrop
    /// and a card with the ticket balance, the shot-support exchange, a rewarded-video button
    /// and the close button, all wired here.
    static DialogStoreController& Create(engine::World& world, engine::GameObject& canvas, bool isJP);

protected:
    void Start() override;

private:
    void Prepare();
    void DrawState();

    bool prepared_ = false;
    bool isJP_ = false;
};

}  // namespace game
