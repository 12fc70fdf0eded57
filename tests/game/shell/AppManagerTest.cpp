// The application manager headless: scene changes behind the fade, the common
// message dialog, the ticket counters, the share texts and the screenshot share
// without a window.
#include <filesystem>

#include "AppFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/shell/DialogScript.h"
#include "game/shell/TicketButton.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

using AppManagerTest = AppFixture;

// The loop steps frame by frame and notes two moments: when B becomes the active scene (covered)
// and when the fade has ended (uncovered). Running it at 60 and at 30 frames a second shows that
// the length comes from elapsed time and not from a count of frames.
TEST_F(AppManagerTest, FadeTakesAboutHalfASecondEachWayAtAnyFrameRateAndTheSceneChangesWhenCovered) {
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE(dt);
        // The first pass leaves B active, so A is loaded back to give the second pass a MarkerA
        // that the change has to remove.
        world.LoadSceneImmediate("A");
        const double start = world.time().unscaledTime();
        app.LoadScene("B");
        ASSERT_TRUE(app.IsFading());
        double covered = -1, uncovered = -1;
        // Both times start at -1, meaning not seen yet. The 3 s limit ends the loop if the change
        // stalls, and the leftover -1 then fails the half-second checks below.
        while (uncovered < 0 && world.time().unscaledTime() - start < 3) {
            // Read before the tick, because the tick that loads B may change the alpha. Read
            // afterwards, it would not tell what was on screen when the old scene went away.
            const float drawnAlpha = app.fadeCanvas->alpha;  // what the coming frame draws
            Frame(dt);
            const double t = world.time().unscaledTime() - start;
            if (covered < 0) {
                if (world.activeSceneName() == "B") {
                    covered = t;
                    EXPECT_GE(drawnAlpha, 1.0f) << "a fully covered frame was drawn before the load";
                    EXPECT_EQ(world.Find("MarkerA"), nullptr);
                }
            } else if (!app.IsFading()) {
                uncovered = t;
            }
        }
        // About half a second each way: at most a frame or two past the exact half second.
        EXPECT_NEAR(covered, 0.5, 2 * dt);
        // Both ends of this span fall on whole frames, hence the wider margin: at 30 frames a
        // second 3 * dt is 0.1, which accepts 0.4 to 0.6 s.
        EXPECT_NEAR(uncovered - covered, 0.5, 3 * dt);
        EXPECT_EQ(app.fadeCanvas->alpha, 0);
        EXPECT_NE(world.Find("MarkerB"), nullptr);
    }
}

TEST_F(AppManagerTest, ARequestDuringTheFadeIsIgnoredAndAnUnknownSceneStartsNothing) {
    app.LoadScene("Nowhere");
    EXPECT_FALSE(app.IsFading());
    EXPECT_FALSE(app.fadeCanvas->gameObject().activeSelf());

    // Counted from here, the requests for A come at 0.1 s, while the screen darkens, and at 0.7 s,
    // while it clears again. Had either been queued instead of dropped, A would be active by 1.7
    // s.
    app.LoadScene("B");
    RunFor(0.1);
    app.LoadScene("A");  // a second tap mid-change
    RunFor(0.6);
    app.LoadScene("A");  // and one during the fade back
    RunFor(1.0);
    EXPECT_EQ(world.activeSceneName(), "B");
    EXPECT_EQ(buildsOfB, 1);
    EXPECT_FALSE(app.IsFading());

    // The second action adds 10 instead of 1, so the total tells which ran: 1 for the first alone,
    // 10 for the second alone, 11 for both.
    int actions = 0;
    app.FadeInAction([&actions] { ++actions; });
    app.FadeInAction([&actions] { actions += 10; });
    RunFor(1.2);
    EXPECT_EQ(actions, 1);
}

TEST_F(AppManagerTest, AChangeFromAPausedCourseFadesAndTheNextSceneRunsAtTimeScaleOne) {
    // At time scale 0 scaled time stands still, so a fade driven by it would never finish. RunFor
    // measures unscaled time for the same reason; a loop on scaled time would not end here.
    world.time().SetTimeScale(0);
    app.LoadScene("B");
    RunFor(1.2);
    EXPECT_EQ(world.activeSceneName(), "B");
    EXPECT_EQ(world.time().timeScale(), 1.0);
    EXPECT_FALSE(app.IsFading());
}

// A scene that builds its own manager must not replace the running one, since the data, the fade
// and the dialog hang on the first. The duplicate is created on purpose, then a scene load and a
// frame follow before the survivors are counted.
TEST_F(AppManagerTest, TheManagerAndItsOverlaysSurviveSceneChangesAndASecondManagerRemovesItself) {
    ASSERT_EQ(AppManager::Instance(world), &app);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::Launch);
    ASSERT_NE(app.Data, nullptr);
    // The preferences are empty, so 3 is the starting count of a new player.
    EXPECT_EQ(app.Data->ticketCount(), 3) << "the data is loaded when the manager wakes";

    engine::PlayerPrefs otherPrefs;
    CreateManager(world, otherPrefs);
    world.LoadSceneImmediate("B");
    Frame();
    // Comparing the whole list checks the count and the identity together: one manager is left and
    // it is the first, not the newcomer.
    EXPECT_EQ(world.FindObjectsOfType<AppManager>(), std::vector<AppManager*>{&app});
    EXPECT_EQ(AppManager::Instance(world), &app);
    EXPECT_TRUE(app.gameObject().persistent());
    EXPECT_FALSE(app.fadeCanvas->isDestroyed());
    EXPECT_FALSE(app.dialogCommonMessage->isDestroyed());
}

// The order from back to front is scene UI, dialog, fade. The scene canvas takes order 100 so that
// the dialog has to beat a raised scene and not just a default one, and the fade lies above the
// dialog so that a scene change covers an open message too.
TEST_F(AppManagerTest, CommonMessageDialogOpensWithItsTextAboveTheScenesUi) {
    engine::GameObject& sceneUi = engine::CreateCanvas(world, "SceneCanvas", engine::Vec2(1080, 1920), 0.5f, 100);
    app.ShowCommonMessageDialog("The course data is damaged.");
    Frame();
    ASSERT_NE(app.textDialogMessage, nullptr);
    EXPECT_EQ(app.textDialogMessage->text, "The course data is damaged.");
    EXPECT_TRUE(app.dialogCommonMessage->IsDialogOpened());
    EXPECT_TRUE(app.dialogCommonMessage->gameObject().activeInHierarchy());
    const auto* dialogCanvas = app.dialogCommonMessage->gameObject().GetComponentInParent<engine::Canvas>();
    ASSERT_NE(dialogCanvas, nullptr);
    EXPECT_GT(dialogCanvas->sortingOrder, sceneUi.GetComponent<engine::Canvas>()->sortingOrder);
    EXPECT_GT(app.fadeCanvas->gameObject().GetComponentInParent<engine::Canvas>()->sortingOrder,
              dialogCanvas->sortingOrder);

    // Half a second is longer than the close animation, so the dialog object is hidden by the time
    // of the second call, which must activate it again as well as replace the text.
    app.dialogCommonMessage->CloseDialog();
    RunFor(0.5);
    app.ShowCommonMessageDialog("again");
    EXPECT_TRUE(app.dialogCommonMessage->gameObject().activeSelf());
    EXPECT_EQ(app.textDialogMessage->text, "again");
}

TEST_F(AppManagerTest, ShareTextsInBothLanguages) {
    // The share text gives the sum over the courses, here 3 + 2 = 5, and the courses in between
    // have no stars set.
    app.Data->SetCourseStarData(0, 3);
    app.Data->SetCourseStarData(5, 2);
    device.isJP = false;
    // The language is looked up when a text is asked for, so changing the flag between calls is
    // enough to switch it.
    EXPECT_EQ(app.MsgShareAtLevelClear(), " total: 5 stars! ");
    EXPECT_EQ(app.MsgShareAtBallGet(), " New Ball! ");
    device.isJP = true;
    EXPECT_TRUE(app.IsJP());
    EXPECT_EQ(app.MsgShareAtLevelClear(), " 合計★ 5コ 獲得！ ");
    EXPECT_EQ(app.MsgShareAtBallGet(), " 新しいボール獲得！ ");
}

TEST_F(AppManagerTest, ScreenshotShareWithoutAWindowLogsThatThereIsNothingToCaptureAndEnds) {
    testutil::TempDir cache;
    app.SetTemporaryCachePath(cache.path());
    EXPECT_EQ(app.GetPathForSaveShareImage(), (cache.path() / "Kelvarin_Screenshot.jpg").string());
    // The outcome shows up in the log alone, so logging is forced on for the capture and the
    // earlier setting is put back for the tests that follow.
    const bool wasOn = engine::Log::Enabled();
    engine::Log::SetEnabled(true);
    // Capturing starts before the coroutine does, because a coroutine may run its first part, and
    // log, inside StartCoroutine.
    testing::internal::CaptureStderr();
    const engine::CoroutineHandle share = app.StartCoroutine(app.PostShareMediaScreenshot("msg", true));
    Frame();
    Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    engine::Log::SetEnabled(wasOn);
    EXPECT_FALSE(world.coroutines().IsRunning(share));
    EXPECT_NE(log.find("PostShareMediaScreenshot:msg"), std::string::npos) << log;
    EXPECT_NE(log.find("nothing to capture"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(app.GetPathForSaveShareImage()));
}

// The members are initialised in order after the AppFixture base, so the world and the manager
// exist before the canvas, and the canvas before the two counters placed on it.
struct TicketButtonTest : AppFixture {
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", engine::Vec2(1080, 1920), 0.5f);
    TicketButton& top = TicketButton::Create(world, canvas, engine::Vec2(0.5f, 1), engine::Vec2(0, -80));
    TicketButton& bottom = TicketButton::Create(world, canvas, engine::Vec2(0.5f, 0), engine::Vec2(0, 80));
    float Scale(const TicketButton& b) const { return b.textTicket->transform().localScale().x; }
};

TEST_F(TicketButtonTest, CountersShowTheCountWhenTheyStartAndEveryChangeRedrawsAllOfThem) {
    // This object carries the tag without the component and stays in the world throughout, so a
    // redraw that finds counters by tag has to pass over it.
    engine::GameObject& taggedOnly = world.CreateGameObject("NotACounter");
    taggedOnly.SetTag(TicketButton::kTag);
    Frame();
    EXPECT_EQ(top.textTicket->text, "3");
    EXPECT_EQ(bottom.textTicket->text, "3");

    // 3 + 1231 = 1234 also brings in the thousands comma. No frame runs before the checks, so the
    // labels must change within the call itself.
    app.Data->AddSwingRetryTicket(1231);
    EXPECT_EQ(top.textTicket->text, "1,234");
    EXPECT_EQ(bottom.textTicket->text, "1,234");
    app.Data->UseSwingRetryTicket();
    EXPECT_EQ(top.textTicket->text, "1,233");
}

TEST_F(TicketButtonTest, AddingTicketsPulsesTheCountersAndUsingOneDoesNot) {
    Frame();
    app.Data->UseSwingRetryTicket();
    RunFor(0.1);
    EXPECT_EQ(Scale(top), 1.0f) << "a ticket used for a redo redraws without the pulse";

    app.Data->AddSwingRetryTicket(3);
    // One kPulseSeconds takes the counter to its largest size. The tolerance allows for the last
    // frame not landing exactly on the peak.
    RunFor(TicketButton::kPulseSeconds);
    EXPECT_NEAR(Scale(top), TicketButton::kPulseScale, 0.02f);
    EXPECT_NEAR(Scale(bottom), TicketButton::kPulseScale, 0.02f);
    // A second change mid-pulse starts it again from size 1, never stacking on the first.
    app.DrawTickets(true);
    EXPECT_EQ(Scale(top), 1.0f);
    // A whole pulse is one kPulseSeconds up and one down; 0.05 s adds about three frames of slack
    // for it to settle at 1.
    RunFor(2 * TicketButton::kPulseSeconds + 0.05);
    EXPECT_NEAR(Scale(top), 1.0f, 1e-4f);
    EXPECT_NEAR(Scale(bottom), 1.0f, 1e-4f);
}

// The cases sit on both sides of a comma: 999 has none and 1000 gains one. 100000 has a full
// leading group, which must not get a comma in front, and 1234567 needs two.
TEST(TicketButtonFormat, GroupsThousandsWithCommas) {
    const std::pair<int, const char*> cases[] = {{0, "0"},        {999, "999"},        {1000, "1,000"},
                                                 {1234, "1,234"}, {100000, "100,000"}, {1234567, "1,234,567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(TicketButton::FormatCount(n), text) << n;
}

}  // namespace
}  // namespace game
