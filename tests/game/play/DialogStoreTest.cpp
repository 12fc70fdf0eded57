// The game scene's shop dialog as the scene builds it: hidden at the start, the offer
// decided once, the exchange checked again at the press, and the hide that leaves the
// object in place but lets the pointer through.
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/play/DialogStoreController.h"
#include "game/player/Data.h"
#include "game/shell/TicketButton.h"
#include "tests/game/play/ExtrasFixture.h"

namespace game {
namespace {

// Each test sets the player's balance first and then builds the dialog through Start, since the
// offer is fixed when the dialog starts. Later changes to the balance go through Tickets.
struct DialogStoreTest : extrastest::ExtrasFixture {
    DialogStoreController* store = nullptr;

    // Brings the balance to exactly n by adding the shortfall or spending the surplus one ticket
    // at a time. n must not be negative.
    void Tickets(int n) {
        Data& d = *app.Data;
        if (d.ticketCount() < n) d.AddSwingRetryTicket(n - d.ticketCount());
        while (d.ticketCount() > n) d.UseSwingRetryTicket();
    }
    // The scene starts with this balance and support setting.
    void Start(int tickets, bool supportOn = false) {
        // Balance and support setting must be in place before Create, and the frame after it lets
        // the dialog start and decide its offer.
        Tickets(tickets);
        app.Data->SetShotSupportOn(supportOn);
        store = &DialogStoreController::Create(world, canvas, false);
        Frame();
    }
    // True only with both flags on, so a false result means that at least one of them is off.
    bool Interactable() const { return store->canvasGroup->interactable && store->canvasGroup->blocksRaycasts; }
};

TEST_F(DialogStoreTest, TheOfferIsDecidedAtTheStartAndTheDialogStartsHidden) {
    struct Case {
        int tickets;
        bool supportOn;
        bool offered;
    };
    // 50 tickets are just enough and 49 are not. 120 would be plenty, but support that is already
    // on leaves nothing to offer.
    for (const Case& c : {Case{50, false, true}, Case{49, false, false}, Case{120, true, false}}) {
        SCOPED_TRACE(c.tickets);
        Start(c.tickets, c.supportOn);
        EXPECT_FALSE(store->gameObject().activeSelf());
        EXPECT_EQ(store->canvasGroup->alpha, 0.0f);
        EXPECT_FALSE(store->canvasGroup->interactable);
        EXPECT_FALSE(store->canvasGroup->blocksRaycasts);
        EXPECT_EQ(store->isShotSuppotEnable, c.offered);

        store->ShowDialog();
        RunFor(0.5);
        EXPECT_TRUE(store->gameObject().activeSelf());
        EXPECT_EQ(store->canvasGroup->alpha, 1.0f);
        EXPECT_TRUE(Interactable());
        EXPECT_EQ(store->btnShotSupport->interactable, c.offered);
        // Removes this dialog so that the next case decides its offer afresh.
        world.Destroy(store->gameObject());
        Frame();
    }
}

TEST_F(DialogStoreTest, ExchangingTakesFiftyTicketsOnceAndSwitchesSupportOn) {
    // 75 pays for one exchange and leaves 25, too little for a second.
    Start(75);
    store->ShowDialog();
    Frame();
    store->btnShotSupport->Press();
    EXPECT_EQ(app.Data->shotSupportOn(), 1);
    EXPECT_EQ(app.Data->ticketCount(), 25);
    EXPECT_FALSE(store->btnShotSupport->interactable);
    EXPECT_FALSE(store->isShotSuppotEnable);
    // Calls the handler directly, past the disabled button, so the handler's own check has to
    // refuse it.
    store->PushedShotSupportButton();  // a second tap in the same frame
    EXPECT_EQ(app.Data->ticketCount(), 25);
    Frame();
    auto* shown = store->gameObject().GetComponentInChildren<TicketButton>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textTicket->text, "25") << "the shop's own balance follows";
}

TEST_F(DialogStoreTest, AStaleOfferCannotOverdraw) {
    Start(60);
    // The offer was made at 60, but 30 can't pay the 50. The button stays enabled, and the press
    // itself has to find the shortfall and change nothing.
    Tickets(30);  // spent on redos after the scene started
    store->ShowDialog();
    Frame();
    EXPECT_TRUE(store->btnShotSupport->interactable) << "the offer is not recomputed";
    store->btnShotSupport->Press();
    EXPECT_EQ(app.Data->ticketCount(), 30);
    EXPECT_EQ(app.Data->shotSupportOn(), 0);
}

TEST_F(DialogStoreTest, ClosingFadesTheDialogOutAndLetsThePointerThroughButKeepsItActive) {
    Start(10);
    store->ShowDialog();
    RunFor(0.5);
    store->btnClose->Press();
    // Checked before any frame runs: input is cut off at the press, not when the fade ends.
    EXPECT_FALSE(Interactable());
    EXPECT_EQ(store->animator->currentClip(), "HideDialog");
    RunFor(0.5);
    EXPECT_EQ(store->canvasGroup->alpha, 0.0f);
    // The closed dialog stays active at alpha 0, so from here on the canvas group's flags are what
    // keep it from catching the pointer.
    EXPECT_TRUE(store->gameObject().activeSelf());
    store->ShowDialog();
    RunFor(0.5);
    EXPECT_EQ(store->canvasGroup->alpha, 1.0f) << "and it opens again";
}

}  // namespace
}  // namespace game
