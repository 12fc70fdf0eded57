// Results of real plays through the shot bot: best strokes, unlocks, the item-get
// dialogs and their timing, the last course, the leaderboard score and the review
// button; and the item dialog's filler on its own.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/play/ItemImageSetScript.h"
#include "game/shell/DialogScript.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using playtest::GameRun;
using playtest::SinkingPower;
using playtest::Tap;

// Two components of the same dialog object. Both are null when the object is missing, and neither
// outlives the scene it was found in, so it is fetched again after each Play.
struct Dialog {
    game::DialogScript* script;
    game::ItemImageSetScript* images;
};

Dialog ItemDialog(GameRun& run) {
    engine::GameObject* go = run.world.Find("DialogItemGet");
    if (go == nullptr) return {nullptr, nullptr};
    return {go->GetComponent<game::DialogScript>(), go->GetComponent<game::ItemImageSetScript>()};
}

// The picture tagged "DialogItemImage", shown or not (its part of the dialog is off while closed).
engine::Image* ItemPicture(GameRun& run) {
    engine::GameObject* dialog = run.world.Find("DialogItemGet");
    if (dialog == nullptr) return nullptr;
    // The argument true includes inactive children; without it the picture could not be found
    // while the dialog is closed.
    for (engine::Image* img : dialog->GetComponentsInChildren<engine::Image>(true)) {
        if (img->gameObject().CompareTag("DialogItemImage")) return img;
    }
    return nullptr;
}

// Reads the label's own switch and not its parents', so it tells which message was chosen even
// when the dialog around it is closed.
bool Shown(engine::Text* t) { return t != nullptr && t->gameObject().activeSelf(); }

// The three plays share one run and build on each other's record. Two strokes set the first best,
// one stroke beats it and moves the mark, and two strokes again change nothing.
TEST(Results, BestStrokesAreKeptAndOnlyABetterOneIsMarked) {
    const auto power = SinkingPower(1);
    ASSERT_TRUE(power);
    GameRun run;
    run.data().SetCourseScore(0, 2);
    struct Play {
        int taps, best, bestStars;
        bool bestOrFirst, markMoves;
    };
    // The first play counts as best or first, yet the mark stays where it was: it moves only when
    // an earlier score is beaten.
    for (const Play p : {Play{1, 2, 2, true, false}, Play{0, 1, 3, true, true}, Play{1, 1, 3, false, false}}) {
        run.Play(1);
        std::vector<game::ShotBot::Shot> shots(size_t(p.taps), Tap());
        shots.push_back({0, *power});
        ASSERT_TRUE(run.Shoot(shots));
        run.Frames(200);  // the mark lands 2.6 s after the panel
        game::GameController& gc = run.gc();
        ASSERT_TRUE(gc.flagGameClear);
        EXPECT_EQ(run.data().GetCourseScore(1), p.best) << p.taps << " taps";
        EXPECT_EQ(gc.isBestOrFirst, p.bestOrFirst) << p.taps << " taps";
        const engine::Vec2 mark = gc.rectBestMark->anchoredPosition;
        // The mark has reached its end position only if its move was started, so comparing
        // positions tells whether it ran.
        EXPECT_EQ(mark == engine::Vec2(gc.posEndBestMark), p.markMoves) << p.taps << " taps";
        EXPECT_EQ(run.data().GetCouseStarData(1), p.bestStars) << "the best stars stay";
        EXPECT_TRUE(run.data().CheckCourseUnlock(2));
        EXPECT_EQ(gc.canvGpClearButtons->alpha, 1);
        EXPECT_TRUE(gc.canvGpClearButtons->interactable);
        // The third star is drawn only for a clear in one stroke; two strokes earn two stars and
        // leave its scale at 0.
        EXPECT_EQ(gc.rectStars[2]->transform().localScale().x, p.taps == 0 ? 1.0f : 0.0f);
    }
}

// Level 7 is course 8, whose hole in one gives ball 25.
TEST(Results, HoleInOneOnCourseEightGrantsItsBall) {
    const auto shot = playtest::HoleInOneShot(7);
    ASSERT_TRUE(shot);
    GameRun run;
    run.data().SetCourseScore(0, 2);
    // The ball must be missing beforehand, or finding it unlocked later would prove nothing.
    ASSERT_FALSE(run.data().CheckBallUnlock(25));
    run.Play(7);
    ASSERT_TRUE(run.Shoot({*shot}));
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.flagGameClear);
    EXPECT_TRUE(gc.flagBallUnlockHoleInOne);
    EXPECT_FALSE(gc.flagBallUnlockStarCount);
    EXPECT_TRUE(run.data().CheckBallUnlock(25));
    const Dialog d = ItemDialog(run);
    ASSERT_TRUE(d.script && d.images);
    EXPECT_TRUE(d.script->IsDialogOpened());
    EXPECT_TRUE(gc.isItemGetAtGameClear);
    // The picture is compared by texture with slot 25, so the dialog must show the ball just won
    // and not merely some ball.
    EXPECT_EQ(ItemPicture(run)->sprite.texture, d.images->itemSpriteArray[25].texture);
    EXPECT_TRUE(Shown(d.images->textMsgHoleinOne));
    EXPECT_FALSE(Shown(d.images->textMsgStars));
    EXPECT_FALSE(Shown(d.images->textMsgTreasure));

    // Closing it in the clear phase hands back to the game-end advert step.
    ASSERT_TRUE(run.input->InjectClickOn("HUD/DialogItemGet/Content/ButtonOK"));
    run.Frames(2);
    EXPECT_FALSE(d.script->IsDialogOpened());
    EXPECT_FALSE(gc.isItemGetAtGameClear);
    // 120 frames are 2 s, well past the 0.8 s after which a second dialog would open.
    run.Frames(120);
    EXPECT_FALSE(d.script->IsDialogOpened()) << "only one ball: no second dialog";
}

// Two separate reasons for no dialog: course 2 has no ball for a hole in one, and on course 8 the
// ball is already owned.
TEST(Results, NoDialogWhenTheCourseIsNotListedOrItsBallIsOwned) {
    struct Case {
        int level;
        bool ownBall25;
    };
    for (const Case c : {Case{1, false}, Case{7, true}}) {
        const auto shot = playtest::HoleInOneShot(c.level);
        ASSERT_TRUE(shot);
        GameRun run;
        run.data().SetCourseScore(0, 2);
        // Unlocked before the play starts, so the grant finds it owned when the ball drops.
        if (c.ownBall25) run.data().SetItemUnlock(25);
        run.Play(c.level);
        ASSERT_TRUE(run.Shoot({*shot}));
        ASSERT_TRUE(run.gc().flagGameClear);
        EXPECT_FALSE(run.gc().flagBallUnlockHoleInOne) << "course " << c.level + 1;
        EXPECT_FALSE(ItemDialog(run).script->IsDialogOpened()) << "course " << c.level + 1;
        EXPECT_FALSE(run.gc().isItemGetAtGameClear);
    }
}

// A quit at any moment after the clear is saved keeps everything it earned: one frame
// later the store on disk already holds the score, the stars, the next course and the
// balls, although the dialog that shows the balls is still a second away.
TEST(Results, TheBallsOfAClearReachTheDiskWithItsResult) {
    struct Case {
        const char* name;
        int starredCourses;  // courses 1.. given 3 stars before the play
        std::vector<int> balls;
    };
    const auto shot = playtest::HoleInOneShot(7);
    ASSERT_TRUE(shot);
    for (const Case& c : {Case{"hole in one", 0, {25}}, Case{"hole in one and star total", 3, {25, 1}}}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        for (int i = 0; i < c.starredCourses; ++i) {
            run.data().SetCourseStarData(i, 3);
            run.data().SetCourseScore(i, 1);
        }
        run.Play(7);
        auto& bot = run.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = {*shot};
        bot.frameLimit = run.world.time().frameCount() + 3000;
        for (int i = 0; i < 3000 && !run.gc().flagGameClear; ++i) run.Frames(1);
        ASSERT_TRUE(run.gc().flagGameClear) << c.name;
        run.Frames(1);
        ASSERT_FALSE(ItemDialog(run).script->IsDialogOpened()) << c.name << ": the dialog is not up yet";

        engine::PlayerPrefs onDisk(engine::EncryptedPrefsFile::OpenForInspection(run.platform.persistentDataPath()));
        game::Data reopened(onDisk);
        reopened.LoadData();
        EXPECT_EQ(reopened.GetCourseScore(7), 1) << c.name;
        EXPECT_EQ(reopened.GetCouseStarData(7), 3) << c.name;
        EXPECT_TRUE(reopened.CheckCourseUnlock(8)) << c.name;
        for (int ball : c.balls) EXPECT_TRUE(reopened.CheckBallUnlock(ball)) << c.name << ": ball " << ball;
    }
}

// A hole in one on course 8 that also brings the star total to 10: both balls are owned
// when the first dialog shows; the star dialog follows 0.8 s after the first is closed.
TEST(Results, BothUnlocksShowTwoDialogsEightTenthsOfASecondApart) {
    const auto shot = playtest::HoleInOneShot(7);
    ASSERT_TRUE(shot);
    GameRun run;
    // Three courses with 3 stars give 9. The hole in one adds 3 for 12, which passes the mark of
    // 10 and earns the star ball in the same clear.
    for (int c = 0; c < 3; ++c) {
        run.data().SetCourseStarData(c, 3);
        run.data().SetCourseScore(c, 1);
    }
    run.Play(7);
    ASSERT_TRUE(run.Shoot({*shot}));
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.flagGameClear);
    EXPECT_TRUE(gc.flagBallUnlockHoleInOne);
    EXPECT_TRUE(gc.flagBallUnlockStarCount);
    EXPECT_TRUE(run.data().CheckBallUnlock(25));
    // Ball 1 is the reward for 10 stars. It is owned already, although its dialog has not been
    // shown yet.
    EXPECT_TRUE(run.data().CheckBallUnlock(1));
    const Dialog d = ItemDialog(run);
    ASSERT_TRUE(d.script->IsDialogOpened());
    EXPECT_TRUE(Shown(d.images->textMsgHoleinOne));

    ASSERT_TRUE(run.input->InjectClickOn("HUD/DialogItemGet/Content/ButtonOK"));
    run.Frames(1);
    // Taken one frame after the click, the moment from which the pause is measured.
    const int64_t closedAt = run.world.time().frameCount();
    ASSERT_FALSE(d.script->IsDialogOpened());
    int64_t reopenedAt = -1;
    // Steps one frame at a time to catch the first frame of the second dialog, and gives up after
    // 120.
    for (int i = 0; i < 120 && reopenedAt < 0; ++i) {
        run.Frames(1);
        if (d.script->IsDialogOpened()) reopenedAt = run.world.time().frameCount();
    }
    ASSERT_GE(reopenedAt, 0);
    // 0.8 s is 48 frames at 60 fps, and 0.04 s is 2.4 frames, so 46 to 50 frames pass.
    EXPECT_NEAR(double(reopenedAt - closedAt) / 60.0, 0.8, 0.04);
    EXPECT_EQ(ItemPicture(run)->sprite.texture, d.images->itemSpriteArray[1].texture);
    EXPECT_TRUE(Shown(d.images->textMsgStars));
    EXPECT_EQ(d.images->textMsgStars->text, "10 Stars!");
    EXPECT_FALSE(Shown(d.images->textMsgHoleinOne));
    // A listener left behind would fire again when the second dialog closes and could open it once
    // more.
    EXPECT_EQ(d.script->DialogCloseEvent.listenerCount(), 0) << "the run-time listeners are gone";

    // Closing the second dialog opens nothing more.
    ASSERT_TRUE(run.input->InjectClickOn("HUD/DialogItemGet/Content/ButtonOK"));
    run.Frames(120);
    EXPECT_FALSE(d.script->IsDialogOpened());
}

TEST(Results, TheLastCourseShowsItsPanelAndNextLeavesForTheTitle) {
    const auto shots = playtest::ClearingShots(99);
    ASSERT_TRUE(shots);
    GameRun run;
    run.data().SetCourseScore(0, 2);
    // The bot starts on the scene's first frame, as in the game binary the solution was
    // found with: course 100 opens with a rising door, whose phase runs from the build.
    game::AppManager::currentSelectLevel(run.world) = 99;
    ASSERT_TRUE(run.world.LoadSceneImmediate("Game"));
    ASSERT_TRUE(run.Shoot(*shots, 12000));
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.flagGameClear);
    run.Frames(120);
    EXPECT_FALSE(gc.btnNext->gameObject().activeSelf());
    EXPECT_TRUE(gc.canvGpLv100Cleared->gameObject().activeSelf());
    EXPECT_EQ(gc.canvGpLv100Cleared->alpha, 1);
    EXPECT_TRUE(gc.canvGpLv100Cleared->interactable);
    gc.OnClickNext();
    run.Frames(1);
    EXPECT_TRUE(run.world.quitRequested()) << "after course 100 the way leads to the title; none in this build";
}

TEST(Results, ReviewOpensTheStorePageAndGivesThirtyTicketsOnce) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    const int tickets = run.data().ticketCount();
    // Two calls on purpose: each opens the store page, but only the first gives tickets, so there
    // are two links and a gain of 30, not 60.
    run.gc().OnClickWriteReview();
    run.gc().OnClickWriteReview();
    EXPECT_EQ(run.data().ticketCount(), tickets + 30);
    // The stored mark that the reward has been given, which holds back a second one.
    EXPECT_NE(run.data().reviewPushed(), 0);
    ASSERT_EQ(run.openedLinks.size(), 2u);
    EXPECT_EQ(run.openedLinks[0], run.session->reviewURL);
    EXPECT_FALSE(run.session->reviewURL.empty());
    // The third link goes to the sibling game's address and has no part in the ticket reward.
    run.gc().OnClickKelvarinPlus();
    ASSERT_EQ(run.openedLinks.size(), 3u);
    EXPECT_EQ(run.openedLinks[2], run.session->siblingGameURL);
}

// A kill right after the reward must not let the button pay again: the tickets and the
// mark reach the disk in the same write, with nothing of the click left unsaved.
TEST(Results, TheReviewRewardAndItsMarkReachTheDiskTogether) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    ASSERT_TRUE(run.app.prefs().Save());
    const int tickets = run.data().ticketCount();
    run.gc().OnClickWriteReview();
    EXPECT_FALSE(run.app.prefs().dirty()) << "part of the reward waits for a later save";
    auto file = engine::EncryptedPrefsFile::OpenForInspection(run.platform.persistentDataPath());
    engine::PlayerPrefs onDisk(std::move(file));
    EXPECT_EQ(onDisk.GetInt(game::Data::KeyTicketCount), tickets + 30);
    EXPECT_EQ(onDisk.GetInt(game::Data::KeyReviewPushed), 1);
}

TEST(Results, ScoreForTheLeaderboardNeedsAServerIdAndKeepsTheHigherUnsentScore) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::Data& d = run.data();
    // The 2 strokes come from the score stored above. The ranking score is 1000 for each star plus
    // 1000 less the strokes, here 3000 + 998 = 3998.
    d.SetCourseStarData(0, 3);  // 3 stars, 2 strokes in all
    run.gc().SendScoreToRanking();
    EXPECT_EQ(d.scoreForRanking(), 0) << "no server id: nothing kept, nothing sent";

    d.SetUserIDPW("u-1", "0007");
    run.gc().SendScoreToRanking();
    EXPECT_EQ(d.scoreForRanking(), 3 * 1000 + 998);
    EXPECT_FALSE(d.isSentScoreForRanking());
    // 9000 is above the 3998 computed from the record and still unsent, so the next call must not
    // replace it with the lower score.
    d.SetSendingScore(9000);  // a higher score that never reached the server
    run.gc().SendScoreToRanking();
    EXPECT_EQ(d.scoreForRanking(), 9000);
}

// Calls the dialog's filler directly, with no item won, to check its limits and its choice of
// message.
TEST(ItemImages, PictureByNumberAndTheThreeMessages) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    const Dialog d = ItemDialog(run);
    ASSERT_TRUE(d.images);
    EXPECT_FALSE(Shown(d.images->textMsgHoleinOne)) << "all three hidden at start";
    EXPECT_FALSE(Shown(d.images->textMsgStars));
    EXPECT_FALSE(Shown(d.images->textMsgTreasure));
    const auto& pics = d.images->itemSpriteArray;
    // Slots run from 0 to 36, which fixes the highest index used below.
    ASSERT_EQ(pics.size(), 37u);
    ASSERT_NE(ItemPicture(run), nullptr);
    // 35 and 36 are the last two slots. 50 lies beyond the end and must give slot 36 instead of
    // reading past the array.
    for (const int n : {0, 35, 36, 50}) {
        d.images->SetItemSprite(n);
        EXPECT_EQ(ItemPicture(run)->sprite.texture, pics[size_t(std::min(n, 36))].texture) << n;
    }
    // The first number picks the message: 2 is the treasure text and 1 the star text, for which
    // the second number is the star count shown.
    d.images->SetMessage(2, 0);
    EXPECT_TRUE(Shown(d.images->textMsgTreasure));
    EXPECT_FALSE(Shown(d.images->textMsgHoleinOne));
    d.images->SetMessage(1, 30);
    EXPECT_EQ(d.images->textMsgStars->text, "30 Stars!");
    // Choosing a message also hides the one shown before, so a reused dialog does not show two.
    EXPECT_FALSE(Shown(d.images->textMsgTreasure));
}

}  // namespace

namespace {

// Needs no scene: a bare resource root with one settings file is enough to load the links.
TEST(PlaySessionLinks, OnlyWebAddressesAreTakenFromTheSettings) {
    playtest::TempDir content;
    playtest::fs::create_directories(content.path() / "settings");
    std::ofstream(content.path() / "settings" / "links.json")
        << R"({"reviewURL": "https://store.example/app", "siblingGameURL": "file:///etc/passwd"})";
    engine::ComponentRegistry registry;
    engine::Resources resources(registry);
    resources.SetRoot(content.path());
    game::PlaySession session;
    session.LoadLinks(resources);
    EXPECT_EQ(session.reviewURL, "https://store.example/app");
    // Only the web address survives loading. The file address is dropped and leaves the field
    // empty, so it cannot reach the opener.
    EXPECT_EQ(session.siblingGameURL, "");
    EXPECT_FALSE(session.Open(session.siblingGameURL)) << "nothing configured, nothing opened";
    // Open also returns false for a good address when no opener has been set, as in this bare
    // session.
    EXPECT_FALSE(session.Open(session.reviewURL)) << "no opener";
}

}  // namespace
