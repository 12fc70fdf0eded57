// End to end under Xvfb: the game scene in a real window on Mesa's software renderer,
// with the redo panel out, the ticket panel at 0 tickets, the shop open, a chest's
// item dialog and the clear panel's video offer. Each picture is checked where the
// panel is drawn: the redo button's orange, the shop card's cream, the dialog over the
// play. Without KELVARIN_TEST_DISPLAY (scripts/test sets it) the test skips; with
// KELVARIN_KEEP_SCREENSHOTS the pictures are kept in that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/boot/Boot.h"
#include "game/play/GameController.h"
#include "game/play/ShotBot.h"
#include "game/play/StartPiece.h"
#include "game/play/TreasureBoxScript.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "tests/game/ads/FakeRewardNetworks.h"
#include "tests/game/play/AppWindowFixture.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using engine::Vec4;

// A window run of the game with the services of a real start.
struct Window : playtest::AppWindow {
    // Not owned here: AdsManager holds the fake once Open has handed it over, and this pointer
    // lets the test change the fake's answers later in the run. It is null until then.
    adstest::FakeRewardNetworks* net = nullptr;

    bool Open() {
        if (!Start()) return false;
        auto owned = std::make_unique<adstest::FakeRewardNetworks>();
        net = owned.get();
        Oskerby::AdsManager::Instance(world)->SetNetworks(std::move(owned));
        Oskerby::AdsManager::Instance(world)->SetIsConsent(true);
        data().SetCourseScore(0, 2);
        return true;
    }
    game::Data& data() { return *game::AppManager::Instance(world)->Data; }
    game::GameController& gc() { return *world.FindObjectOfType<game::GameController>(); }
    void Play(int level) {
        game::AppManager::currentSelectLevel(world) = level;
        world.LoadSceneImmediate("Game");
        Frames(20);
    }
    void Shoot(std::vector<game::ShotBot::Shot> shots) {
        auto& bot = world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = std::move(shots);
        bot.keepRunningUntilFrame = 1 << 30;
        for (int i = 0; i < 1500 && !bot.finished(); ++i) Frames(1);
        world.Destroy(bot.gameObject());
        Frames(40);
    }
    // Mean difference per channel, 0..1, of two pictures over a UI element's rectangle.
    double DifferenceOver(const engine::Bitmap& a, const engine::Bitmap& b, const char* path) {
        double sum = 0;
        int n = 0;
        for (float fy = 0.1f; fy < 0.95f; fy += 0.1f) {
            for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
                const Vec4 d = glm::abs(ColourAt(a, path, fx, fy) - ColourAt(b, path, fx, fy));
                sum += (d.r + d.g + d.b) / 3;
                ++n;
            }
        }
        return sum / n;
    }
};

// Both limits on green matter: (1, 0.6, 0.2) passes, while white fails on green and blue, and a
// pure red fails on green.
bool Orange(Vec4 c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.35f; }
bool Cream(Vec4 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }

TEST(ExtrasWindow, RedoAndTicketPanelsShopChestDialogAndVideoOfferAreDrawn) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const std::optional<float> sink = playtest::SinkingPower(1);
    ASSERT_TRUE(sink) << "no strength sinks course 2";
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Window win;
    ASSERT_TRUE(win.Open());
    const char* redo = "HUD/SafeArea/PanelRedo/Content/ButtonRedo";

    win.data().SetShotSupportOn(true);
    win.Play(1);
    const auto before = win.Capture("extras_before_stroke.png");
    win.Shoot({playtest::Tap()});
    const auto redoOut = win.Capture("extras_redo_panel.png");
    ASSERT_TRUE(before && redoOut);
    EXPECT_TRUE(Orange(win.ColourAt(*redoOut, redo, 0.5f, 0.1f))) << "the redo button, out";
    EXPECT_FALSE(Orange(win.ColourAt(*before, redo, 0.5f, 0.1f))) << "nothing there before the stroke";
    EXPECT_TRUE(win.gc().panelSupport->activeInHierarchy());

    while (win.data().ticketCount() > 0) win.data().UseSwingRetryTicket();
    win.Shoot({playtest::Tap()});
    const auto ticketOut = win.Capture("extras_ticket_panel.png");
    ASSERT_TRUE(ticketOut);
    EXPECT_TRUE(win.gc().isTicketPanelShown);
    EXPECT_GT(win.DifferenceOver(*redoOut, *ticketOut, "HUD/SafeArea/PanelTicket"), 0.1) << "the ticket panel, out";

    ASSERT_TRUE(win.input->InjectClickOn(redo));
    win.Frames(30);
    const auto shop = win.Capture("extras_shop.png");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Cream(win.ColourAt(*shop, "HUD/DialogStore/Card", 0.04f, 0.5f))) << "the shop card";

    win.Play(5);  // the chest course
    auto* chest = win.world.FindObjectOfType<game::TreasureBoxScript>();
    ASSERT_NE(chest, nullptr);
    game::Ball& ball = *win.gc().myBall;
    ball.transform().SetPosition(chest->transform().position() + Vec3(0, 1, 0));
    ball.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(-1.2f, 0, 0));  // off its edge
    win.Frames(100);
    const auto opening = win.Capture("extras_chest_opening.png");
    win.Frames(40);
    const auto dialog = win.Capture("extras_chest_dialog.png");
    ASSERT_TRUE(opening && dialog);
    EXPECT_TRUE(chest->flagBallHit);
    EXPECT_TRUE(Cream(win.ColourAt(*dialog, "HUD/DialogItemGet", 0.04f, 0.5f))) << "the item-get dialog";

    win.net->ready = true;
    game::AppManager::currentSelectLevel(win.world) = 1;
    win.world.LoadSceneImmediate("Game");
    win.gc().ratioVideoRewardSource = [] { return 100; };
    win.Frames(20);
    win.Shoot({{0, *sink}});
    win.Frames(200);
    const auto offer = win.Capture("extras_clear_video_offer.png");
    ASSERT_TRUE(offer);
    ASSERT_TRUE(win.gc().isRewardedVideoButtonShown);
    EXPECT_TRUE(Orange(win.ColourAt(*offer, "HUD/PanelGameClear/ButtonVideoReward", 0.5f, 0.1f)));
}

}  // namespace
