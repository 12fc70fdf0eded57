// The ball collection and the settings of the title, headless, in the real scenes from
// "Base": the ball grid from a prepared save, choosing a ball, and the four settings
// controls written at once and read back by a second launch on the same data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SoundManager.h"
#include "game/title/AdsRewardSettingButton.h"
#include "game/title/BGMSettingButton.h"
#include "game/title/BallSelectButtoScript.h"
#include "game/title/RedoButtonSettingButton.h"
#include "game/title/SESettingButton.h"
#include "game/title/TitleController.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using game::AppManager;

// Runs the whole game headless and checks the title's ball collection and settings through the
// same buttons, sliders and handlers a player uses. A Launch starts the app on a data folder, lets
// the test edit the save, then loads "Base" and runs frames until the title can be used. Tests
// about persistence save the prefs, let the first Launch end with its block and open a second one
// on the same folder, so the TempDir has to be declared outside that block. Shown looks at an
// object's own active flag and counts a null component as hidden.
bool Shown(const engine::Component* c) { return c != nullptr && c->gameObject().activeSelf(); }

// A launch of the real scenes on a data folder that outlives it; `prepare` edits the
// save before "Base" loads, as an earlier run of the game would have left it.
struct Launch {
    boot::Game app;
    // Bound from app, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    engine::World& world = app.world();

    // The order matters: data() needs the AppManager that exists once the app has started, and the
    // save must be edited before the scene loads, because the title's controls take their first
    // state from it.
    template <class Prepare>
    Launch(const playtest::fs::path& dataDir, Prepare prepare, const char* lang = "en")
        : app(WithLang(playtest::HeadlessIn(dataDir), lang)) {
        // An EXPECT because gtest's ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(app.Start()) << app.error();
        prepare(data());
        world.LoadSceneImmediate("Base");
        Frames(120);
    }
    // Leaves the save as it is on disk: a fresh folder gives a new player, a used one gives what
    // the earlier launch saved.
    explicit Launch(const playtest::fs::path& dataDir) : Launch(dataDir, [](game::Data&) {}) {}

    // Static because it runs in the constructor's initialiser list, before app exists. It changes
    // its own copy of the options.
    static boot::BootOptions WithLang(boot::BootOptions o, const char* lang) {
        o.platform.lang = lang;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    game::Data& data() { return *AppManager::Instance(world)->Data; }
    // Looked up anew on each call and dereferenced at once, so it may only be used while the title
    // is loaded.
    game::TitleController& title() { return *world.FindObjectOfType<game::TitleController>(); }
    // Finds a settings control by its type. The tests call OpenSettings first, and a missing
    // control is recorded as a failure.
    template <class T>
    T& Control() {
        T* c = world.FindObjectOfType<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    void OpenSettings() {
        title().OnClickSettings();
        Frames(2);
    }
};

TEST(TitleBallCollection, TheGridShowsLocksHintsAndTheChosenBallFromTheSave) {
    playtest::TempDir dir;
    // Ball 12 is both unlocked and chosen, while ball 1 is only unlocked, so the lock and the
    // selection marker are checked apart from each other.
    Launch run(dir.path() / "data", [](game::Data& d) {
        d.SetItemUnlock(1);
        d.SetItemUnlock(12);
        d.SetBallSelectNum(12);
    });
    game::TitleController& tc = run.title();
    const auto& balls = tc.bsbsList();
    ASSERT_EQ(balls.size(), 36u);
    struct Case {
        int ball;
        bool unlocked;
        const char* hint;
    };
    // The picks sit at the edges where the kind of hint changes: 7 is the last star ball seen
    // here, 8 and 24 are chest balls, and 25 and 35 are hole-in-one balls. Balls 1 and 12 show
    // that an owned ball keeps its hint text and only loses the lock.
    for (const Case c :
         {Case{0, true, "aaa"}, Case{1, true, "10 Stars"}, Case{2, false, "30 Stars"}, Case{7, false, "300 Stars"},
          Case{8, false, "Treasure Chest"}, Case{12, true, "Treasure Chest"}, Case{24, false, "Treasure Chest"},
          Case{25, false, "Lv8 Hole in One"}, Case{35, false, "Lv90 Hole in One"}}) {
        SCOPED_TRACE(c.ball);
        const game::BallSelectButtoScript& b = *balls[c.ball];
        EXPECT_EQ(b.ballNum(), c.ball);
        EXPECT_EQ(b.textUnlock->text, c.hint);
        EXPECT_EQ(Shown(b.imageLock), !c.unlocked);
        EXPECT_EQ(b.buttonBallSelect->interactable, c.unlocked);
        EXPECT_NE(b.imageBall->sprite.texture, nullptr);
    }
    // Every ball number has its own picture, templates or not.
    EXPECT_NE(balls[0]->imageBall->sprite.texture, balls[30]->imageBall->sprite.texture);
    for (size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(Shown(balls[i]->imageSelect), i == 12) << i;
    // Three of 36 owned.
    EXPECT_EQ(tc.textBallCompRate->text, "8.3%");
}

TEST(TitleBallCollection, InJapaneseTheHintsComeFromTheJapaneseList) {
    playtest::TempDir dir;
    // Only the language differs from a new player's launch, so the same ball numbers must fall
    // under the same kinds of hint as in English.
    Launch run(
        dir.path() / "data", [](game::Data&) {}, "ja");
    const auto& balls = run.title().bsbsList();
    ASSERT_EQ(balls.size(), 36u);
    EXPECT_EQ(balls[1]->textUnlock->text, "★10 個");
    EXPECT_EQ(balls[8]->textUnlock->text, "宝箱");
    EXPECT_EQ(balls[25]->textUnlock->text, "Lv8 ホールインワン");
    EXPECT_EQ(balls[35]->textUnlock->text, "Lv90 ホールインワン");
}

TEST(TitleBallCollection, ChoosingAnOwnedBallStoresItAndALockedOneDoesNothing) {
    playtest::TempDir dir;
    {
        // Ball 3 is unlocked but not chosen, so the launch begins with ball 0 selected and any
        // later change comes from the taps.
        Launch run(dir.path() / "data", [](game::Data& d) { d.SetItemUnlock(3); });
        game::TitleController& tc = run.title();
        tc.OnClickBallCollection();
        run.Frames(3);
        EXPECT_TRUE(tc.dialogBallSelect->IsDialogOpened());
        // Opening the dialog hides this title object, and closing it after a choice has to bring
        // it back.
        EXPECT_FALSE(tc.objHideObjectAtDialogShown->activeSelf());

        // A locked ball's button ignores the tap, and a direct call is refused too.
        tc.bsbsList()[5]->buttonBallSelect->Press();
        tc.bsbsList()[5]->OnClickBallSelect(5);
        tc.OnClickBallSelect(5);
        // Still 0, the number in a save without a choice, after a tap, the button script's handler
        // and the title's handler were each tried on ball 5.
        EXPECT_EQ(run.data().ballSelectNum(), 0);
        EXPECT_TRUE(Shown(tc.bsbsList()[0]->imageSelect));
        EXPECT_FALSE(Shown(tc.bsbsList()[5]->imageSelect));

        // One tap on an owned ball does four things: it stores the number, moves the marker,
        // closes the dialog and shows the hidden title object again.
        tc.bsbsList()[3]->buttonBallSelect->Press();
        run.Frames(2);
        EXPECT_EQ(run.data().ballSelectNum(), 3);
        for (size_t i = 0; i < tc.bsbsList().size(); ++i) EXPECT_EQ(Shown(tc.bsbsList()[i]->imageSelect), i == 3) << i;
        EXPECT_FALSE(tc.dialogBallSelect->IsDialogOpened());
        EXPECT_TRUE(tc.objHideObjectAtDialogShown->activeSelf());
        // Writes the choice to the data folder, where the second launch will look for it.
        ASSERT_TRUE(run.app.prefs().Save());
    }
    Launch again(dir.path() / "data");
    EXPECT_EQ(again.data().ballSelectNum(), 3);
    EXPECT_TRUE(Shown(again.title().bsbsList()[3]->imageSelect));
}

// The collection's button on the title wears the ball in play: after a choice, and at the
// next launch from the save.
TEST(TitleBallCollection, TheCollectionButtonShowsTheChosenBall) {
    playtest::TempDir dir;
    // Finds which ball's picture the collection button wears by comparing textures, since the
    // button itself holds no number. -2 means the button has no image, and -1 that its picture
    // belongs to no ball in the grid. If two balls shared a texture, the first in the list would
    // be returned.
    auto shownBall = [](game::TitleController& tc) {
        if (tc.imageBallCollection == nullptr) return -2;
        for (const game::BallSelectButtoScript* b : tc.bsbsList())
            if (b->imageBall->sprite.texture == tc.imageBallCollection->sprite.texture) return b->ballNum();
        return -1;
    };
    {
        Launch run(dir.path() / "data", [](game::Data& d) { d.SetItemUnlock(12); });
        game::TitleController& tc = run.title();
        // Unlocking ball 12 in the save must not put it on the button; it appears there only once
        // chosen.
        EXPECT_EQ(shownBall(tc), 0);
        tc.OnClickBallCollection();
        run.Frames(3);
        tc.bsbsList()[12]->buttonBallSelect->Press();
        run.Frames(2);
        ASSERT_EQ(run.data().ballSelectNum(), 12);
        EXPECT_EQ(shownBall(tc), 12);
        ASSERT_TRUE(run.app.prefs().Save());
    }
    Launch again(dir.path() / "data");
    EXPECT_EQ(shownBall(again.title()), 12);
}

TEST(TitleBallCollection, TheCollectionOpensAtTheRowOfTheChosenBall) {
    // The values fit four balls a row, with the first two rows sharing the starting position: ball
    // 8 is in row 2 and takes one step, and ball 35 is in row 8 and takes seven.
    EXPECT_FLOAT_EQ(game::TitleController::BallSelectScroll(0), 1.0558925f);
    EXPECT_FLOAT_EQ(game::TitleController::BallSelectScroll(7), 1.0558925f);
    EXPECT_FLOAT_EQ(game::TitleController::BallSelectScroll(8), 1.0558925f - 0.22357f);
    // This comes to about -0.51, below the bar's range, so the function returns the raw position
    // and limiting it is left to the scrollbar.
    EXPECT_FLOAT_EQ(game::TitleController::BallSelectScroll(35), 1.0558925f - 0.22357f * 7);
    playtest::TempDir dir;
    Launch run(dir.path() / "data", [](game::Data& d) {
        d.SetItemUnlock(33);
        d.SetBallSelectNum(33);
    });
    run.title().OnClickBallCollection();
    // The bar is read only after a few frames, once the opened dialog has been updated.
    run.Frames(4);
    // Far down the grid: the bar is clamped into 0..1 and sits in its lower part.
    EXPECT_LT(run.title().scrollbarBallSelect->value(), 0.3f);
}

TEST(TitleSettings, ANewPlayerSeesTheDefaults) {
    playtest::TempDir dir;
    // A fresh folder with no prepared save, so what the controls show is what the game assumes
    // when nothing is stored.
    Launch run(dir.path() / "data");
    run.OpenSettings();
    auto& bgm = run.Control<game::BGMSettingButton>();
    auto& se = run.Control<game::SESettingButton>();
    EXPECT_FLOAT_EQ(bgm.slider->value(), 0.4f);
    EXPECT_FLOAT_EQ(se.slider->value(), 0.7f);
    EXPECT_TRUE(Shown(bgm.imageOn));
    EXPECT_FALSE(Shown(bgm.imageOff));
    auto& redo = run.Control<game::RedoButtonSettingButton>();
    auto& ads = run.Control<game::AdsRewardSettingButton>();
    EXPECT_TRUE(Shown(redo.imageOn));
    EXPECT_FALSE(Shown(redo.imageOff));
    EXPECT_TRUE(Shown(ads.imageOn));
    EXPECT_FALSE(Shown(ads.imageOff));
}

TEST(TitleSettings, MusicAtZeroStopsAndRaisingItStartsTheTitleMusic) {
    playtest::TempDir dir;
    Launch run(dir.path() / "data");
    run.Frames(90);  // the title music starts a second after the title
    game::SoundManager& sm = *game::SoundManager::Instance(run.world);
    ASSERT_TRUE(sm.BGMsource->isPlaying());
    run.OpenSettings();
    auto& bgm = run.Control<game::BGMSettingButton>();
    // No frame runs between setting the slider and the checks, so the sound, the icons and the
    // stored volume must all change inside SetValue. Zero has to stop the source, not merely play
    // it silently.
    bgm.slider->SetValue(0);
    EXPECT_FALSE(sm.BGMsource->isPlaying());
    EXPECT_TRUE(sm.isBGMOff);
    EXPECT_TRUE(Shown(bgm.imageOff));
    EXPECT_FALSE(Shown(bgm.imageOn));
    EXPECT_FLOAT_EQ(run.data().bgmVol(), 0);
    // Leaving zero must start the stopped source again as well as set the volume, or the music
    // would stay off for the rest of the title.
    bgm.slider->SetValue(0.6f);
    EXPECT_TRUE(sm.BGMsource->isPlaying());
    EXPECT_FLOAT_EQ(sm.volume.BGM, 0.6f);
    EXPECT_TRUE(Shown(bgm.imageOn));

    auto& se = run.Control<game::SESettingButton>();
    se.slider->SetValue(0);
    EXPECT_TRUE(sm.isSEOff);
    EXPECT_TRUE(Shown(se.imageOff));
}

TEST(TitleSettings, RewardedAdsSwitchTellsTheTitleAndStartsTheNetworksOnce) {
    playtest::TempDir dir;
    Launch run(dir.path() / "data");
    run.OpenSettings();
    auto& ads = run.Control<game::AdsRewardSettingButton>();
    int inits = 0;
    // Replaces the real start of the ad networks with a counter, so the test reaches no ad
    // service.
    ads.initializeAdSDKs = [&inits] { ++inits; };
    std::vector<bool> told;
    // A copy of the title's own callback, taken before it is replaced. The wrapper below records
    // each state and passes it on, so the title still reacts as in the game.
    auto titleCallback = ads.callbackStateChanged;
    ads.callbackStateChanged = [&told, titleCallback](bool on) {
        told.push_back(on);
        if (titleCallback) titleCallback(on);
    };
    ads.OnClickButton();
    EXPECT_FALSE(run.data().RewardAdsOn());
    EXPECT_TRUE(Shown(ads.imageOff));
    // With the tap above this makes four: off, on, off, on. The switch is turned on twice but the
    // networks start once, because isInitAdsCalled remembers the first time.
    ads.OnClickButton();
    ads.OnClickButton();
    ads.OnClickButton();
    EXPECT_TRUE(run.data().RewardAdsOn());
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(ads.isInitAdsCalled);
}

TEST(TitleSettings, EveryChangeIsStoredAtOnceAndReadBackByTheNextLaunch) {
    playtest::TempDir dir;
    {
        Launch run(dir.path() / "data");
        run.OpenSettings();
        // Each setting is moved away from its default of 0.4, 0.7, on and on, so a value that was
        // not stored would show up as the default in the next launch.
        run.Control<game::BGMSettingButton>().slider->SetValue(0.25f);
        run.Control<game::SESettingButton>().slider->SetValue(0);
        run.Control<game::RedoButtonSettingButton>().OnClickButton();
        run.Control<game::AdsRewardSettingButton>().OnClickButton();
        // The stored flag is inverted: 1 means the redo button is off.
        EXPECT_EQ(run.data().redoOff(), 1);
        ASSERT_TRUE(run.app.prefs().Save());
    }
    Launch again(dir.path() / "data");
    EXPECT_FLOAT_EQ(again.data().bgmVol(), 0.25f);
    // A stored 0 must be told apart from no stored value, which would bring back the default of
    // 0.7.
    EXPECT_FLOAT_EQ(again.data().seVol(), 0);
    EXPECT_EQ(again.data().redoOff(), 1);
    EXPECT_FALSE(again.data().RewardAdsOn());
    // The save was checked above without the dialog; from here the controls must show the same
    // values when opened.
    again.OpenSettings();
    auto& bgm = again.Control<game::BGMSettingButton>();
    auto& se = again.Control<game::SESettingButton>();
    EXPECT_FLOAT_EQ(bgm.slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(se.slider->value(), 0);
    EXPECT_TRUE(Shown(se.imageOff));
    auto& redo = again.Control<game::RedoButtonSettingButton>();
    EXPECT_TRUE(Shown(redo.imageOff));
    EXPECT_FALSE(Shown(redo.imageOn));
    EXPECT_TRUE(Shown(again.Control<game::AdsRewardSettingButton>().imageOff));
    // The stored volumes must reach the sound manager as well as the sliders, with no control
    // touched in this launch.
    game::SoundManager& sm = *game::SoundManager::Instance(again.world);
    EXPECT_FLOAT_EQ(sm.volume.BGM, 0.25f);
    EXPECT_TRUE(sm.isSEOff);
    // Tapping the redo switch again turns it back on.
    redo.OnClickButton();
    EXPECT_EQ(again.data().redoOff(), 0);
    EXPECT_TRUE(Shown(redo.imageOn));
}

}  // namespace
