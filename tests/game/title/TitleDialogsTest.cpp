// The title's help, leaderboard, sibling-game banner, reward-ticket button, consent
// button, play gate, version line and advert calls, headless in the real scenes from "Base", with doubles in the
// consent slot where a test needs the regulation to apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/boot/Boot.h"
#include "game/play/PlaySession.h"
#include "game/player/Data.h"
#include "game/player/WebRequestData.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/shell/ConsentGate.h"
#include "game/shell/DialogScript.h"
#include "game/shell/RewardTicketButton.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/AdsRewardSettingButton.h"
#include "game/title/DialogCannotPlayController.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"
#include "tests/game/ads/FakeRewardNetworks.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using game::AppManager;
using game::GamePhase;

// Null counts as not shown, so the result of a lookup can be passed straight in. The check is on
// the whole hierarchy: an object that is active itself but sits under a hidden parent is reported
// as not shown.
bool Shown(const engine::GameObject* go) { return go != nullptr && go->activeInHierarchy(); }

// A consent slot where the regulation applies; whether ads may be shown is the test's.
class ConsentDouble : public game::ConsentGate {
public:
    // Starts refused, so a test that only installs the double gets a gate that says no. A test
    // that wants play allowed sets this before it ends the form.
    bool canShowAds = false;
    bool displayButton = true;
    // Showing the form only counts. The double never ends a form by itself, so a form stays open
    // until the test calls callbackConsentFormEnd, and a second tap in between can be checked.
    int formsShown = 0;
    bool IsGDPR() const override { return true; }
    bool CanShowAds() const override { return canShowAds; }
    bool CanRequestAds() const override { return true; }
    bool IsDisplayConsentButton() const override { return displayButton; }
    void ShowForm() override { ++formsShown; }
};

// Member order matters here. `dir` is built first because the options for `app` are made from its
// path, and `world` and `platform` are references into `app`. Destruction runs the other way, so
// the game is gone before its data folder is.
struct TitleLaunch {
    playtest::TempDir dir;
    boot::Game app;
    engine::World& world = app.world();
    engine::Platform& platform = app.platform();
    std::vector<std::string> openedLinks;
    std::vector<std::string> scenesBuilt;

    // A failed start is reported with EXPECT, as the ASSERT macros return from the function and
    // cannot be used in a constructor. The link opener is replaced so that a tap on a link is
    // recorded in openedLinks instead of leaving the test.
    explicit TitleLaunch(const char* lang = "en") : app(WithLang(lang)) {
        EXPECT_TRUE(app.Start()) << app.error();
        app.session().openURL = [this](const std::string& url) {
            openedLinks.push_back(url);
            return true;
        };
    }
    // Runs while `app` is still being constructed, so it may touch only `dir`, the one member that
    // already exists by then.
    boot::BootOptions WithLang(const char* lang) {
        boot::BootOptions o = playtest::HeadlessIn(dir.path() / "data");
        o.platform.lang = lang;
        return o;
    }
    game::Data& data() { return *AppManager::Instance(world)->Data; }
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
    // The scene name is read after each frame and noted only when it differs from the last one
    // noted. Staying in a scene adds one entry, and coming back to it later adds another.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app.Frame();
            if (scenesBuilt.empty() || scenesBuilt.back() != world.activeSceneName())
                scenesBuilt.push_back(world.activeSceneName());
        }
    }
    // From "Base" to the first frame of the title.
    void ToTitle() {
        ASSERT_TRUE(world.LoadSceneImmediate("Base"));
        // Stops on the first frame that has a title controller, with 600 frames as the limit so
        // that a launch that never arrives fails instead of hanging. The launch fade may still be
        // running at that point, which is why most tests call Settle next.
        for (int i = 0; i < 600 && title() == nullptr; ++i) Frames(1);
        ASSERT_NE(title(), nullptr);
    }
    // About a second at the 60 frames per second the headless run steps by, long enough for the
    // launch fade and the title's opening work to finish.
    void Settle() { Frames(60); }
    engine::GameObject* Find(const std::string& path) { return world.Find("TitleUI/SafeArea/" + path); }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        const engine::Text* t = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "<none>";
    }
    // Presses the component itself, without a pointer event, then runs two frames so that whatever
    // the click switched on or off has taken effect. An ASSERT here leaves only this helper; the
    // calling test goes on.
    void Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->Press();
        Frames(2);
    }
    // The slot is pointed at the double before the manager reclaims its callback, so that the end
    // of a form is wired on the double and not on the gate it replaces. Tests call this before
    // ToTitle, so the title finds the double when it starts.
    ConsentDouble& PutConsentDouble() {
        AppManager* app = AppManager::Instance(world);
        auto& consent = app->gameObject().AddComponent<ConsentDouble>();
        app->UmpMng = &consent;
        app->ReclaimConsentCallback();
        return consent;
    }
};

TEST(TitleHelp, TheHelpOpensFromItsButtonWithTheKeysInBothLanguages) {
    struct Case {
        const char* lang;
        const char* title;
        const char* keysHeader;
        const char* spaceLine;
        const char* escLine;
    };
    // The language is a start option, so each case needs a launch of its own.
    for (const Case& c :
         {Case{"en", "HOW TO PLAY", "KEYS", "Switch the camera view", "Pause menu / close a dialog"},
          Case{"ja", "あそびかた", "キー操作", "カメラの視点を切り替える", "ポーズメニュー / 閉じる"}}) {
        SCOPED_TRACE(c.lang);
        TitleLaunch run(c.lang);
        run.ToTitle();
        run.Settle();
        ASSERT_NE(run.title()->dialogHelp, nullptr);
        EXPECT_FALSE(Shown(&run.title()->dialogHelp->gameObject()));
        run.Press("TitleDecoration/ButtonHelp");
        ASSERT_TRUE(Shown(run.Find("DialogHelp")));
        EXPECT_FALSE(Shown(run.Find("TitleDecoration")));
        EXPECT_EQ(run.TextAt("DialogHelp/Card/Header/Title"), c.title);
        EXPECT_EQ(run.TextAt("DialogHelp/Card/KeysHeader/Text"), c.keysHeader);
        engine::GameObject* keys = run.Find("DialogHelp/Card/Keys");
        ASSERT_NE(keys, nullptr);
        std::vector<std::string> keyCaps, lines;
        for (int i = 0; i < keys->transform().childCount(); ++i) {
            // Each row must hold exactly two texts, the key cap first and its explanation second.
            // The size is asserted because both are then read by index.
            const auto texts = keys->transform().GetChild(i)->gameObject().GetComponentsInChildren<engine::Text>(true);
            ASSERT_EQ(texts.size(), 2u);
            keyCaps.push_back(texts[0]->text);
            lines.push_back(texts[1]->text);
        }
        // The key caps are the same in both languages; only the explanations are translated.
        EXPECT_EQ(keyCaps, (std::vector<std::string>{"← →  A D", "Space", "P", "Enter", "Esc"}));
        ASSERT_EQ(lines.size(), 5u);
        // Lines run in step with the caps above: index 1 explains Space and index 4 explains Esc.
        EXPECT_EQ(lines[1], c.spaceLine);
        EXPECT_EQ(lines[4], c.escLine);
        run.Press("DialogHelp/Card/ButtonClose");
        EXPECT_FALSE(Shown(run.Find("DialogHelp")));
        EXPECT_TRUE(Shown(run.Find("TitleDecoration")));
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    }
}

// Two dialogs are stacked, the level select first and the help over it, and Escape is pressed
// three times: the first takes the help away, the second the level select, and the third finds
// nothing open and must leave phase and scene as they are.
TEST(TitleBackKey, EscapeClosesTheTopmostOpenDialogAndNothingElse) {
    TitleLaunch run;
    run.ToTitle();
    run.Settle();
    engine::Input& input = *run.world.GetSystem<engine::Input>();
    // The key goes down for one frame and is then released, so that each call counts as a separate
    // press rather than one long hold. The two frames after the release let the close show.
    const auto escape = [&] {
        input.QueueKey(engine::Key::Escape, true);
        run.Frames(1);
        input.QueueKey(engine::Key::Escape, false);
        run.Frames(2);
    };
    game::TitleController& tc = *run.title();
    // The click handlers are called directly, so the help can be put on top of the level select
    // whether or not the title's own buttons are showing at that moment.
    tc.OnClickPlayButton();
    run.Frames(2);
    tc.OnClickHelpButton();
    run.Frames(2);
    escape();
    EXPECT_FALSE(Shown(&tc.dialogHelp->gameObject()));
    EXPECT_TRUE(Shown(run.Find("DialogLevelSelect"))) << "only the topmost dialog closes";
    escape();
    EXPECT_FALSE(Shown(&tc.dialogLevelSelect->gameObject()));
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    EXPECT_TRUE(Shown(run.Find("TitleDecoration")));
    escape();
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    EXPECT_EQ(run.world.activeSceneName(), "Title");
}

TEST(TitleLeaderBoard, WithoutAUserIdTheButtonIsDimmedAndInert) {
    TitleLaunch run;
    run.ToTitle();
    run.Settle();
    const auto* group = run.Find("TitleDecoration/ButtonLeaderBoard")->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->interactable);
    // Goes round the dimmed button to show that the handler refuses too; the missing id is not
    // guarded by the button alone.
    run.title()->OnClickLeaderBoard();
    run.Frames(2);
    EXPECT_FALSE(Shown(run.Find("DialogLeaderBoard")));
    EXPECT_EQ(run.TextAt("TitleDecoration/Rank/TextRank"), "Rank: ----");
}

TEST(TitleLeaderBoard, WithAUserIdButNoServerTheDialogShowsTheErrorAndTheRankLineKeepsItsPlaceholder) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        TitleLaunch run(lang);
        // Set before the title is reached, so that the title already finds an id when it decides
        // how the leaderboard button looks.
        run.data().SetUserIDPW("4242", "0007");
        run.ToTitle();
        run.Settle();
        const auto* group = run.Find("TitleDecoration/ButtonLeaderBoard")->GetComponent<engine::CanvasGroup>();
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable);
        run.Press("TitleDecoration/ButtonLeaderBoard");
        run.Frames(30);  // the headless run's requests fail on the null transport
        ASSERT_TRUE(Shown(run.Find("DialogLeaderBoard")));
        const bool jp = std::string(lang) == "ja";
        EXPECT_TRUE(Shown(run.Find("DialogLeaderBoard/Card/Error")));
        EXPECT_FALSE(Shown(run.Find("DialogLeaderBoard/Card/Connecting")));
        EXPECT_EQ(run.TextAt("DialogLeaderBoard/Card/Error/Box/Text"), game::LeaderBoardDialog::ErrorText(jp));
        // No page arrived, so there is nothing to move between, and both paging buttons stay off
        // along with the error.
        EXPECT_FALSE(run.title()->lbDialog->btnTopRanking->interactable);
        EXPECT_FALSE(run.title()->lbDialog->btnYourRankPage->interactable);
        run.Press("DialogLeaderBoard/Card/ButtonClose");
        run.Frames(30);
        EXPECT_FALSE(Shown(run.Find("DialogLeaderBoard")));
        // Opening the leaderboard without an answer must not leave a number or an error in the
        // rank line on the title itself; each language keeps its own placeholder.
        EXPECT_EQ(run.TextAt("TitleDecoration/Rank/TextRank"), jp ? "---- 位" : "Rank: ----");
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    }
}

// Closing any of the title's dialogs sounds like going back, as closing a dialog does
// everywhere else in the game.
TEST(TitleDialogs, EveryBackButtonPlaysTheBackSound) {
    TitleLaunch run;
    run.data().SetUserIDPW("4242", "0007");  // the leaderboard opens only with a server id
    run.ToTitle();
    run.Settle();
    game::SoundManager& sm = *game::SoundManager::Instance(run.world);
    // The clip is checked to exist and to differ from the ordinary button sound. If the two were
    // the same clip, hearing it would not prove that the back sound was chosen.
    const auto back = sm.SE.at(static_cast<size_t>(game::SEID::ButtonBack));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, sm.SE.at(static_cast<size_t>(game::SEID::ButtonOn)));
    // Any of the effect sources may have been given the sound, so all of them are searched for one
    // that is playing this very clip.
    auto backSounds = [&] {
        for (const auto* source : sm.SEsources)
            if (source->isPlaying() && source->clip == back) return true;
        return false;
    };
    struct Case {
        const char* opener;
        const char* dialog;
    };
    for (const Case& c : {Case{"TitleDecoration/ButtonHelp", "DialogHelp"},
                          Case{"TitleDecoration/ButtonLeaderBoard", "DialogLeaderBoard"},
                          Case{"TitleDecoration/ButtonSettings", "DialogSettings"},
                          Case{"TitleDecoration/BallCollection", "DialogBallSelect"},
                          Case{"TitleDecoration/ButtonPlay", "DialogLevelSelect"}}) {
        SCOPED_TRACE(c.dialog);
        run.Press(c.opener);
        ASSERT_TRUE(Shown(run.Find(c.dialog)));
        // Silences the sound of the opening press, so that what is heard next can come only from
        // the close button.
        sm.StopSE();
        // Pressed without the helper, which would run two frames first. The sound is looked for in
        // the same instant as the click, before a short clip could end.
        run.Find(std::string(c.dialog) + "/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
        EXPECT_TRUE(backSounds());
        run.Frames(30);
        EXPECT_FALSE(Shown(run.Find(c.dialog)));
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    }
}

// Tests both sides of the threshold. At 99 stars the banner must stay hidden even after the title
// has settled; at 100 its fade is followed frame by frame.
TEST(TitleBanner, TheSiblingGameBannerFadesInFromAHundredStarsAndOpensItsLink) {
    for (const int stars : {99, 100}) {
        SCOPED_TRACE(stars);
        TitleLaunch run;
        // Courses 0 to 32 with three stars each make 99, and course 33 adds stars - 99, which is 0
        // or 1. The totals are therefore 99 and 100, confirmed by the assertion that follows.
        for (int c = 0; c < 33; ++c) run.data().SetCourseStarData(c, 3);
        run.data().SetCourseStarData(33, stars - 99);
        ASSERT_EQ(run.data().GetStarCountAll(), stars);
        run.ToTitle();
        ASSERT_NE(run.title()->canvGpKelvarinPlus, nullptr);
        engine::GameObject* banner = &run.title()->canvGpKelvarinPlus->gameObject();
        if (stars < 100) {
            run.Settle();
            EXPECT_FALSE(Shown(banner));
            continue;
        }
        // There is no Settle on this path, because the frame counts below are measured from the
        // title's first frame.
        const auto* group = banner->GetComponent<engine::CanvasGroup>();
        run.Frames(1);
        EXPECT_TRUE(Shown(banner));
        EXPECT_FLOAT_EQ(group->alpha, 0);
        run.Frames(9);  // 0.17 s: still waiting
        EXPECT_FLOAT_EQ(group->alpha, 0);
        run.Frames(30);  // 0.67 s: half way
        EXPECT_GT(group->alpha, 0.3f);
        EXPECT_LT(group->alpha, 0.7f);
        // Eighty frames after the title appeared, about 1.33 s, the fade has run its full length.
        run.Frames(40);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        run.Frames(40);  // the launch fade is over
        run.Press("TitleDecoration/BannerKelvarinPlus");
        // The whole list is compared, so one press must open exactly one link.
        EXPECT_EQ(run.openedLinks, (std::vector<std::string>{game::PlaySession::Of(run.world).siblingGameURL}));
    }
}

TEST(TitleRewardTicket, TheButtonFollowsTheRewardedSwitchAndAWatchedVideoAddsThreeTickets) {
    TitleLaunch run;
    auto* ads = Oskerby::AdsManager::Instance(run.world);
    ASSERT_NE(ads, nullptr);
    auto networks = std::make_unique<adstest::FakeRewardNetworks>();
    // The reference is taken before ownership moves to the ads manager. Moving the unique_ptr does
    // not move the object, so the test can go on steering it for as long as the manager keeps it.
    adstest::FakeRewardNetworks& fake = *networks;
    ads->SetNetworks(std::move(networks));
    // Networks and consent are both in place before the title starts, since the title decides
    // about its reward button from them.
    ads->SetIsConsent(true);
    run.ToTitle();
    run.Settle();
    game::TitleController& tc = *run.title();
    ASSERT_NE(tc.objRewardTicketButton, nullptr);
    EXPECT_TRUE(Shown(tc.objRewardTicketButton));
    auto& reward = *tc.objRewardTicketButton->GetComponent<game::RewardTicketButton>();
    EXPECT_FALSE(reward.buttonRewardTicket->interactable) << "no video ready yet";
    fake.ready = true;
    // The button does not react at once to a video becoming ready; it is given some frames to
    // notice.
    run.Frames(20);
    ASSERT_TRUE(reward.buttonRewardTicket->interactable);
    // The reward is measured against this count, so the test does not depend on how many tickets a
    // new player starts with.
    const int before = run.data().ticketCount();
    const engine::Text* counter = run.Find("TitleDecoration/Tickets")->GetComponentInChildren<engine::Text>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, std::to_string(before));
    run.Press("TitleDecoration/RewardTicketButton/Button");
    ASSERT_TRUE(fake.playing());
    // The video is ended as watched. The tickets must reach both the player data and the counter
    // on the title without the title being reopened.
    fake.Finish(true);
    run.Frames(2);
    EXPECT_EQ(run.data().ticketCount(), before + 3);
    EXPECT_EQ(counter->text, std::to_string(before + 3)) << "the title's counter follows";
    EXPECT_FALSE(reward.buttonRewardTicket->interactable) << "the charge starts again";

    // The settings button is a toggle: the first click turns rewarded videos off and hides the
    // ticket button, the second brings it back. The title follows straight away, with no frame run
    // in between.
    tc.buttonAdsRewardSetting->OnClickButton();
    EXPECT_FALSE(Shown(tc.objRewardTicketButton));
    tc.buttonAdsRewardSetting->OnClickButton();
    EXPECT_TRUE(Shown(tc.objRewardTicketButton));
}

TEST(TitleRewardTicket, WithRewardedVideosOffTheTitleShowsNoRewardButton) {
    TitleLaunch run;
    // The switch is off before the title starts, so this covers the title's opening state, while
    // the test above covers switching it while the title is up.
    run.data().SetRewardAdsOnOff(false);
    run.ToTitle();
    run.Settle();
    EXPECT_FALSE(Shown(run.title()->objRewardTicketButton));
}

TEST(TitlePlayGate, WithTheNullConsentSlotPlayOpensTheLevelSelectAndNoConsentButtonShows) {
    TitleLaunch run;
    run.ToTitle();
    run.Settle();
    // Needed before the next check, because Shown also returns false for null and would pass if
    // the title had no consent button at all.
    ASSERT_NE(run.title()->objAdsConfirmButton, nullptr);
    EXPECT_FALSE(Shown(run.title()->objAdsConfirmButton));
    run.Press("TitleDecoration/ButtonPlay");
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
    EXPECT_TRUE(Shown(run.Find("DialogLevelSelect")));
    EXPECT_FALSE(Shown(run.Find("DialogCannotPlay")));
}

// The double refuses ads from the start, so Play must lead to the refusal dialog. The second half
// goes through the consent form, ends it with ads allowed and checks that the same button then
// opens the level select.
TEST(TitlePlayGate, AGateThatRefusesPlayShowsTheRefusalAndLoadsNoCourse) {
    TitleLaunch run;
    ConsentDouble& consent = run.PutConsentDouble();
    run.ToTitle();
    run.Settle();
    EXPECT_TRUE(Shown(run.Find("TitleDecoration/ButtonAdsConsent"))) << "the slot asks for its button";
    run.Press("TitleDecoration/ButtonPlay");
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::CannotPlay);
    EXPECT_TRUE(Shown(run.Find("DialogCannotPlay")));
    EXPECT_TRUE(run.title()->dialogCannotPlay->IsShown());
    EXPECT_FALSE(Shown(run.Find("DialogLevelSelect")));
    // Two seconds is ample time for a course load that was wrongly started to show itself. The
    // scene list is then searched as well, so that a short visit to the course and back would also
    // be caught.
    run.Frames(120);
    EXPECT_EQ(run.world.activeSceneName(), "Title");
    EXPECT_EQ(std::count(run.scenesBuilt.begin(), run.scenesBuilt.end(), "Game"), 0);

    // The consent form from the dialog, asked for twice, opens once; its end closes the dialog.
    run.Press("DialogCannotPlay/Card/ButtonAdsConsent");
    run.Press("DialogCannotPlay/Card/ButtonAdsConsent");
    EXPECT_EQ(consent.formsShown, 1);
    // The answer is set before the form's end is reported, because the callback reads it: here it
    // leaves the ads manager with consent, while in the consent button test below, where ads stay
    // refused, it does not.
    consent.canShowAds = true;
    ASSERT_TRUE(consent.callbackConsentFormEnd);
    consent.callbackConsentFormEnd();
    // IsShown turns false at once, while the object stays active until its fade is done. That is
    // why the visible state is checked only after more frames.
    EXPECT_FALSE(run.title()->dialogCannotPlay->IsShown()) << "no touch from the start of the hide";
    run.Frames(20);
    EXPECT_FALSE(Shown(run.Find("DialogCannotPlay")));
    EXPECT_TRUE(Oskerby::AdsManager::Instance(run.world)->IsConsent);
    run.Press("TitleDecoration/ButtonPlay");
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
}

// The double goes on refusing ads throughout, so it is the ads-free flag alone that lets the
// player through.
TEST(TitlePlayGate, AnAdsFreePlayerPlaysWhateverTheConsent) {
    TitleLaunch run;
    run.PutConsentDouble();
    run.data().SetAdsFree();
    run.ToTitle();
    run.Settle();
    run.Press("TitleDecoration/ButtonPlay");
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
    EXPECT_FALSE(Shown(run.Find("DialogCannotPlay")));
}

TEST(TitleConsentButton, TwoQuickTapsOpenTheFormOnceAndTheTitleGetsTheFormsEnd) {
    TitleLaunch run;
    ConsentDouble& consent = run.PutConsentDouble();
    run.ToTitle();
    run.Settle();
    run.Press("TitleDecoration/ButtonAdsConsent");
    // The form of the first tap is still open, so this tap must be ignored. The title's
    // isClickedAdsConsentButton holds it back and is cleared by the callback at the form's end.
    run.Press("TitleDecoration/ButtonAdsConsent");
    EXPECT_EQ(consent.formsShown, 1);
    EXPECT_TRUE(run.title()->isClickedAdsConsentButton);
    consent.callbackConsentFormEnd();
    EXPECT_FALSE(run.title()->isClickedAdsConsentButton);
    EXPECT_FALSE(Oskerby::AdsManager::Instance(run.world)->IsConsent) << "the regulation applies and ads are refused";
    // Leaving the title while a form runs gives the callback back to the manager.
    run.Press("TitleDecoration/ButtonAdsConsent");
    ASSERT_TRUE(run.world.LoadSceneImmediate("Empty"));
    // Lets the old scene's objects finish going away before the form ends, so that the callback
    // can no longer be the title's.
    run.Frames(2);
    int inits = 0;
    // Replaces the SDK start with a counter. One call shows that the form's end reached the
    // manager, and that it did so only once.
    AppManager::Instance(run.world)->initializeAdSDKs = [&inits] { ++inits; };
    consent.callbackConsentFormEnd();
    EXPECT_EQ(inits, 1);
}

// Follows the refusal dialog through a whole cycle: partly faded in, fully shown, a link opened,
// fading out, gone, and shown a second time.
TEST(TitlePlayGate, TheRefusalAnimatesInAndOutAndLinksToTheNonPersonalisedAdsPage) {
    TitleLaunch run;
    run.PutConsentDouble();
    run.ToTitle();
    run.Settle();
    game::DialogCannotPlayController& dialog = *run.title()->dialogCannotPlay;
    const auto* group = dialog.canvasGroup;
    run.Press("TitleDecoration/ButtonPlay");  // two frames into the show clip
    const engine::GameObject* card = run.Find("DialogCannotPlay/Card");
    ASSERT_NE(card, nullptr);
    // Strictly between the two ends: the clip is moving, neither finished at once nor still
    // waiting to start.
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_LT(card->transform().localScale().x, 1.0f);
    run.Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.0f);

    run.Press("DialogCannotPlay/Card/ButtonNonPersonalInfo");
    const std::string& url = game::PlaySession::Of(run.world).privacyNonPersonalAdsURL;
    // Only the end of the address is fixed here; the complete link comes from the session and must
    // be what was opened.
    EXPECT_NE(url.find("/privacypolicy/policynpaen.html"), std::string::npos) << url;
    EXPECT_EQ(run.openedLinks, (std::vector<std::string>{url}));
    // Reading about the ads is no answer to the refusal, so the dialog stays open behind the link.
    EXPECT_TRUE(dialog.IsShown());

    run.Press("DialogCannotPlay/Card/ButtonClose");
    // Touch is taken away while the card can still be seen, so a second tap during the fade finds
    // no button to press.
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(Shown(run.Find("DialogCannotPlay"))) << "still fading out";
    run.Frames(20);
    EXPECT_FALSE(Shown(run.Find("DialogCannotPlay")));
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    // Shown again, it plays from its rest state once more.
    run.Press("TitleDecoration/ButtonPlay");
    EXPECT_EQ(dialog.animator->currentClip(), "Show");
    run.Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST(TitleVersion, TheTenthTapOnTheVersionLineClearsTheAdsFreeFlagAndTheCountStartsAgain) {
    TitleLaunch run;
    run.data().SetAdsFree();
    run.ToTitle();
    run.Settle();
    // One short of the limit. The flag must survive, and the count must stand at nine, ready for
    // the tap that tips it.
    for (int i = 0; i < 9; ++i) run.Press("TitleDecoration/Version");
    EXPECT_TRUE(run.data().CheckAdsFreeFlag()) << "nine taps do nothing";
    EXPECT_EQ(run.title()->cntClickVersion, 9);
    run.Press("TitleDecoration/Version");
    EXPECT_FALSE(run.data().CheckAdsFreeFlag());
    EXPECT_EQ(run.title()->cntClickVersion, 0);
    // Stored and flushed at once.
    EXPECT_EQ(run.app.prefs().GetInt(game::Data::KeyAdsFree, -1), 0);
    // The read above falls back to -1, so its 0 proves the key was really written. Preferences
    // that are not dirty have nothing left to save, so the change would survive the game being
    // closed right now.
    EXPECT_FALSE(run.app.prefs().dirty());
    run.data().SetAdsFree();
    // Nine more taps after the reset. Had the count gone on from the first round, the flag would
    // already be cleared by now.
    for (int i = 0; i < 9; ++i) run.Press("TitleDecoration/Version");
    EXPECT_TRUE(run.data().CheckAdsFreeFlag());
}

// Records the calls that reach the ad networks.
class RecordingNetworks : public Oskerby::AdNetworks {
public:
    // Keeps a reference, because the object itself moves into the ads manager while the test goes
    // on reading and emptying the same list.
    explicit RecordingNetworks(std::vector<std::string>& calls) : calls_(calls) {}
    void HideBanner() override { calls_.push_back("HideBanner"); }
    void LoadBanner() override { calls_.push_back("LoadBanner"); }
    // Noted even though it reports failure, so the lists hold what was asked for, not what was
    // shown.
    bool ShowBanner() override {
        calls_.push_back("ShowBanner");
        return false;
    }
    void LoadRect() override { calls_.push_back("LoadRect"); }
    bool ShowRect() override { return false; }
    // Interstitials are not recorded, and neither is showing the rectangle, so the expected lists
    // say nothing about them.
    void LoadInterstitial() override {}
    bool ShowInterstitial(std::function<void()>) override { return false; }
    void LoadReward() override { calls_.push_back("LoadReward"); }
    bool IsRewardReady() const override { return false; }
    void LoadOpenAd() override { calls_.push_back("LoadOpenAd"); }

private:
    std::vector<std::string>& calls_;
};

TEST(TitleAds, TheTitleLoadsShowsAndHidesTheBannerAroundItsListDialogs) {
    using V = std::vector<std::string>;
    // `start` holds the calls up to the settled title, `play` those on opening the level select,
    // `back` those on closing either dialog and `balls` those on opening the ball selection. They
    // are compared as sequences, so the order counts as well.
    struct Case {
        const char* name;
        bool adsFree, consent;
        V start, play, back, balls;
    };
    // The two flags act separately. Opening the level select with consent hides, shows and loads
    // the banner and loads the rectangle; without consent only the two loads are left; for an
    // ads-free player nothing is called.
    const Case cases[] = {
        {"consent", false, true, V{"LoadBanner", "LoadOpenAd", "LoadReward"},
         V{"HideBanner", "ShowBanner", "LoadBanner", "LoadRect"}, V{"HideBanner"}, V{"HideBanner", "ShowBanner"}},
        // An ads-free player still gets rewarded videos; hiding is never gated.
        {"ads-free", true, true, V{"LoadReward"}, V{}, V{"HideBanner"}, V{}},
        // Loading waits for no consent (the networks hold it back themselves); showing does.
        {"no consent", false, false, V{"LoadBanner"}, V{"LoadBanner", "LoadRect"}, V{"HideBanner"}, V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleLaunch run;
        if (c.adsFree) run.data().SetAdsFree();
        std::vector<std::string> calls;
        auto* ads = Oskerby::AdsManager::Instance(run.world);
        // Installed after the game has started but before "Base" is loaded, so everything the way
        // to the title asks of the networks is recorded.
        ads->SetNetworks(std::make_unique<RecordingNetworks>(calls));
        ads->SetIsConsent(c.consent);
        // Hands over the list and empties it in one step, so each check sees only the calls made
        // since the one before.
        const auto take = [&calls] { return std::exchange(calls, {}); };
        run.ToTitle();
        run.Settle();
        V start = take();
        std::erase(start, "HideBanner");  // the launch's own calls before the title are not the title's
        EXPECT_EQ(start, c.start);
        run.Press("TitleDecoration/ButtonPlay");
        EXPECT_EQ(take(), c.play);
        run.Press("DialogLevelSelect/Card/ButtonClose");
        EXPECT_EQ(take(), c.back);
        run.Press("TitleDecoration/BallCollection");
        EXPECT_EQ(take(), c.balls);
        run.Press("DialogBallSelect/Card/ButtonClose");
        EXPECT_EQ(take(), c.back);
    }
}

// The rank request as the game server would answer it, held until the test answers.
struct RankServer {
    // The score sent with each request, in order. Its length is also the number of requests made.
    std::vector<int> asked;
    std::function<void(const game::WebRequestData*)> pending;
    // The returned function keeps a pointer to this server, so the server must stay alive and in
    // place while the title may still ask.
    game::TitleController::RankRequest Request() {
        return [this](int score, std::function<void(const game::WebRequestData*)> answer) {
            asked.push_back(score);
            pending = std::move(answer);
        };
    }
    // The result lives only for the length of the call, so a receiver must copy what it needs.
    // `pending` is emptied before the call, so a receiver that asks again at once would not have
    // its new request wiped. There must be a pending request, since calling an empty std::function
    // throws.
    void Answer(int errcd, int rank) {
        game::WebRequestData d;
        d.errcd = errcd;
        d.userrank = rank;
        std::exchange(pending, {})(&d);
    }
};

// Each case says whether a request should go out and what the line then reads. An unsent score and
// a score of zero must ask nothing; a refused answer and a rank of zero must leave the
// placeholder.
TEST(TitleRank, TheRankIsAskedForOnceTheScoreIsSentAndRememberedUntilTheScoreGrows) {
    struct Case {
        const char* name;
        bool sent;
        int score;
        int errcd, rank;
        std::vector<int> asked;
        const char* line;
    };
    const Case cases[] = {
        {"answered", true, 50, 0, 7, {50}, "Rank: 7"},   {"refused", true, 50, 3, 7, {50}, "Rank: ----"},
        {"no rank", true, 50, 0, 0, {50}, "Rank: ----"}, {"not sent", false, 50, 0, 7, {}, "Rank: ----"},
        {"no score", true, 0, 0, 7, {}, "Rank: ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleLaunch run;
        run.data().SetUserIDPW("4242", "0007");
        run.data().SetSendingScore(c.score);
        run.data().SetSentScoreFlag(c.sent);
        run.ToTitle();
        run.Settle();
        RankServer server;
        game::TitleController& tc = *run.title();
        // Put in once the title has settled, so `asked` holds only the scores from the calls this
        // test makes itself.
        tc.requestRank = server.Request();
        tc.GetRank();
        EXPECT_EQ(server.asked, c.asked);
        // Nothing was asked, so there is no answer to give; the line must already show its final
        // text.
        if (!server.pending) {
            EXPECT_EQ(run.TextAt("TitleDecoration/Rank/TextRank"), c.line);
            continue;
        }
        EXPECT_EQ(run.data().currentRankScore, c.score) << "noted as soon as it is asked";
        // A rank is shown only if the error code is 0 and the rank is above 0. The refused case
        // carries rank 7 with code 3, and that 7 must not appear.
        server.Answer(c.errcd, c.rank);
        EXPECT_EQ(run.TextAt("TitleDecoration/Rank/TextRank"), c.line);
        // Asked again for the same score, the known rank (if any) is shown without a request.
        tc.GetRank();
        // Only the answered case, with code 0 and rank 7, stays at one request. The refused and
        // the rankless ones know no rank yet, so they ask a second time.
        EXPECT_EQ(server.asked.size(), c.rank > 0 && c.errcd == 0 ? 1u : 2u);
    }
}

TEST(TitleRank, AnAnswerAfterTheTitleHasGoneOnlyUpdatesThePlayerData) {
    TitleLaunch run;
    run.data().SetUserIDPW("4242", "0007");
    run.data().SetSendingScore(80);
    run.data().SetSentScoreFlag(true);
    run.ToTitle();
    run.Settle();
    RankServer server;
    run.title()->requestRank = server.Request();
    run.title()->GetRank();
    ASSERT_TRUE(server.pending);
    // Only the controller's object goes; the scene and the player data stay, and the server still
    // holds the callback. The frame that follows lets the destruction take effect.
    run.world.Destroy(run.title()->gameObject());
    run.Frames(1);
    ASSERT_EQ(run.title(), nullptr);
    // The callback has outlived its title, so it must not reach for the rank text and may only
    // store the rank.
    server.Answer(0, 12);
    EXPECT_EQ(run.data().currentRank, 12);
}

}  // namespace
