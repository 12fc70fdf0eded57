// The launch flow of the base scene: the start order, the bounded wait for the remote
// configuration before the title, the configuration retries, the user id or login log
// and the consent callback, with test doubles (or the null forms) in the slots beside
// the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/online/MyWebRequest.h"
#include "game/online/RemoteConfigLoader.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/BaseScene.h"
#include "game/shell/ConsentGate.h"
#include "game/shell/NullConsentGate.h"
#include "game/shell/NullUserIdentity.h"
#include "game/shell/UserIdentity.h"

namespace {

using game::AppManager;
using game::GamePhase;

// A loader whose attempts end when the test says: never (default), after a delay with a
// file, or after a delay with an error. Every attempt's start time is kept.
class ConfigLoaderDouble : public game::RemoteConfigLoader {
public:
    enum class Outcome { Never, Loads, Fails };
    Outcome outcome = Outcome::Never;
    double attemptSeconds = 0;
    std::vector<double> attempts;
    bool loaded = false;
    bool error = false;
    bool canConnect = true;
    std::string shareURL;

    std::vector<std::string>* events = nullptr;

    bool Loaded() const override { return loaded; }
    bool Error() const override { return error; }
    bool CanConnect() const override { return canConnect; }
    std::string GetShareURL() const override { return shareURL; }
    engine::Coroutine ConnectConfigFile(std::function<void()> callback) override {
        attempts.push_back(world().time().time());
        if (events) events->push_back("config");
        if (outcome == Outcome::Never) {
            co_await engine::WaitUntil([] { return false; });
        }
        co_await engine::WaitForSeconds(static_cast<float>(attemptSeconds));
        loaded = outcome == Outcome::Loads;
        error = outcome == Outcome::Fails;
        if (callback) callback();
    }
};

// A user-id slot that keeps the request's callback for the test to answer and records
// every login log, with the target frame rate in force when it was asked.
class IdentityDouble : public game::UserIdentity {
public:
    std::vector<std::string>* events = nullptr;
    NewUserCallback pending;
    std::vector<std::string> loginLogs;

    void GetNewUserID(NewUserCallback callback) override {
        events->push_back("newuid fps=" + std::to_string(world().time().targetFrameRate()));
        pending = std::move(callback);
    }
    void SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) override {
        events->push_back("loginlog fps=" + std::to_string(world().time().targetFrameRate()));
        loginLogs.push_back(uid + " " + std::to_string(playCnt) + " " + std::to_string(tickets) + " " +
                            std::to_string(lvClear) + " " + std::to_string(stars));
    }
};

class ConsentDouble : public game::ConsentGate {
public:
    bool canRequestAds = false;
    bool IsGDPR() const override { return true; }
    bool CanShowAds() const override { return canRequestAds; }
    bool CanRequestAds() const override { return canRequestAds; }
    bool IsDisplayConsentButton() const override { return true; }
    void ShowForm() override {}
};

void WebRequestDataAnswer(IdentityDouble& identity, int errcd, const std::string& userid) {
    game::WebRequestData answer;
    answer.errcd = errcd;
    answer.userid = userid;
    auto callback = std::move(identity.pending);
    callback(&answer);
}

struct LaunchFlow : ::testing::Test {
    engine::PlayerPrefs prefs;
    engine::World world;
    ConfigLoaderDouble* loader = nullptr;
    AppManager* app = nullptr;
    std::vector<GamePhase> phases;
    double titleBuiltAt = -1;
    double beforeTitleAt = -1;
    std::vector<std::string> events;
    // Put on the manager's object before the manager, as the start-up does.
    std::function<void(engine::GameObject&)> addSlots;

    void Launch(bool withLoader, ConfigLoaderDouble::Outcome outcome = ConfigLoaderDouble::Outcome::Never,
                double attemptSeconds = 0) {
        game::BaseScene::Register(world);
        world.RegisterScene("Title", [this](engine::World& w) {
            titleBuiltAt = w.time().time();
            w.CreateGameObject("TitleMarker");
        });
        world.time().SetTargetFrameRate(30);
        engine::GameObject& go = world.CreateGameObject("AppManager");
        go.AddComponent<game::Data>(prefs);
        if (withLoader) {
            loader = &go.AddComponent<ConfigLoaderDouble>();
            loader->outcome = outcome;
            loader->attemptSeconds = attemptSeconds;
            loader->events = &events;
        }
        if (addSlots) addSlots(go);
        app = &go.AddComponent<AppManager>();
        phases.push_back(AppManager::currentGamePhase(world));
        ASSERT_TRUE(world.LoadSceneImmediate("Base"));
    }
    // Frames of `dt` (1 ms unless said: each check resumes on the first frame past its
    // 0.3 s, so the 22 checks drift by at most a frame each), recording each new phase and
    // when the title load began.
    void RunFor(double seconds, double dt = 0.001) {
        const double end = world.time().time() + seconds;
        while (world.time().time() < end - 1e-9) {
            world.Tick(dt);
            if (AppManager::currentGamePhase(world) != phases.back())
                phases.push_back(AppManager::currentGamePhase(world));
            if (beforeTitleAt < 0 && AppManager::currentGamePhase(world) == GamePhase::BeforeTitle)
                beforeTitleAt = world.time().time();
        }
    }
};

TEST_F(LaunchFlow, WithoutAConfigurationLoaderTheTitleLoadStartsAtTheFirstCheck) {
    Launch(false);
    EXPECT_EQ(app->WebConf, nullptr);
    EXPECT_EQ(world.time().targetFrameRate(), 60);
    RunFor(0.25);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::Launch);
    EXPECT_TRUE(app->IsFading() == false);
    RunFor(0.1);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    EXPECT_NEAR(beforeTitleAt, 0.3, 0.015);
    EXPECT_TRUE(app->IsFading());
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 0);
    RunFor(1.5);
    // The title is built behind the cover, about half a second after the fade began.
    EXPECT_NEAR(titleBuiltAt, 0.8, 0.02);
    EXPECT_NE(world.Find("TitleMarker"), nullptr);
    EXPECT_NE(world.Find("AppManager"), nullptr);
    EXPECT_FALSE(app->IsFading());
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle}));
}

TEST_F(LaunchFlow, ALoaderThatNeverFinishesHoldsTheTitleForTwentyTwoChecks) {
    Launch(true);
    EXPECT_EQ(app->WebConf, loader);
    RunFor(6.55);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::Launch);
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 21);
    RunFor(0.1);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    EXPECT_NEAR(beforeTitleAt, 6.6, 0.025);
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 21);
    RunFor(1);
    EXPECT_NE(world.Find("TitleMarker"), nullptr);
    EXPECT_EQ(loader->attempts.size(), 1u);
}

TEST_F(LaunchFlow, AConfigurationThatLoadsEndsTheWaitAtTheNextCheck) {
    Launch(true, ConfigLoaderDouble::Outcome::Loads, 1.0);
    RunFor(1.25);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    // Loaded at 1.0 s: the checks at 0.3, 0.6 and 0.9 s waited, the one at 1.2 s goes on.
    EXPECT_NEAR(beforeTitleAt, 1.2, 0.02);
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 3);
    RunFor(60);
    EXPECT_EQ(loader->attempts.size(), 1u);
}

// A configuration kept from an earlier run is there before the wait begins: the first check
// runs at once, so the fade to the title starts with the launch, not 0.3 s later, and the
// title is built about half a second after the start. Nothing is fetched for it.
TEST_F(LaunchFlow, ACachedConfigurationStartsTheFirstCheckAtOnce) {
    addSlots = [this](engine::GameObject&) { loader->loaded = true; };
    Launch(true);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    EXPECT_TRUE(app->IsFading());
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 0);
    RunFor(1.5);
    EXPECT_NEAR(titleBuiltAt, 0.5, 0.02);
    EXPECT_NE(world.Find("TitleMarker"), nullptr);
    EXPECT_TRUE(loader->attempts.empty());
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle}));
}

// An offline run, or settings whose host can never answer: nothing is asked, nothing is
// retried, and the title does not wait 6.6 s for a file that cannot come.
TEST_F(LaunchFlow, ALoaderWithNoHostToAskIsNeitherWaitedForNorRetried) {
    addSlots = [this](engine::GameObject&) {
        loader->canConnect = false;
        loader->error = true;
    };
    Launch(true, ConfigLoaderDouble::Outcome::Fails, 0.0);
    RunFor(0.35);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    EXPECT_NEAR(beforeTitleAt, 0.3, 0.015);
    EXPECT_EQ(app->cntWaitingWebConfigLoaded, 0);
    app->LoadWebConfig();
    RunFor(400, 0.05);
    EXPECT_TRUE(loader->attempts.empty());
    EXPECT_FLOAT_EQ(app->retryWebConfigDelaySec, 3);
}

TEST_F(LaunchFlow, TheShareLinkIsTheConfigurationsOrTheStorePageWithoutOne) {
    Launch(true);
    app->links.reviewURL = "https://store.example/kelvarin";
    EXPECT_EQ(app->GetShareURL(), "https://store.example/kelvarin");
    loader->shareURL = "https://share.example/k";
    EXPECT_EQ(app->GetShareURL(), "https://share.example/k");
    app->WebConf = nullptr;
    EXPECT_EQ(app->GetShareURL(), "https://store.example/kelvarin");
}

TEST_F(LaunchFlow, AFailingConfigurationIsRetriedWithADoublingDelayCappedAtFiveMinutes) {
    Launch(true, ConfigLoaderDouble::Outcome::Fails, 0.0);
    RunFor(6.7);
    EXPECT_EQ(AppManager::currentGamePhase(world), GamePhase::BeforeTitle);
    // Frames of 0.05 s: each gap may run two frames long (the failing attempt takes one).
    RunFor(1800, 0.05);
    std::vector<double> gaps;
    for (size_t i = 1; i < loader->attempts.size(); ++i) gaps.push_back(loader->attempts[i] - loader->attempts[i - 1]);
    const std::vector<double> expected{3, 6, 12, 24, 48, 96, 192, 300, 300, 300, 300};
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.11) << "retry " << i + 1;
    EXPECT_FLOAT_EQ(app->retryWebConfigDelaySec, 300);
}

TEST_F(LaunchFlow, TheNullSlotsStoreNoUserIdSendNothingAndChangeNoPhase) {
    addSlots = [](engine::GameObject& go) {
        go.AddComponent<game::NullUserIdentity>();
        go.AddComponent<game::NullConsentGate>();
    };
    Launch(false);
    ASSERT_NE(app->userIdentity, nullptr);
    ASSERT_NE(app->UmpMng, nullptr);
    EXPECT_TRUE(app->UmpMng->callbackConsentFormEnd) << "the manager's callback goes into the consent slot";
    RunFor(2);
    EXPECT_TRUE(app->Data->userID().empty());
    EXPECT_TRUE(app->Data->userPW().empty());
    EXPECT_FALSE(app->isLoginLogSent);
    EXPECT_NE(world.Find("TitleMarker"), nullptr);
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle}));
}

TEST_F(LaunchFlow, AFirstLaunchAsksForAUserIdAfterTheConfigurationAndTheFrameRateAndSendsNoLoginLog) {
    IdentityDouble* identity = nullptr;
    addSlots = [&](engine::GameObject& go) {
        identity = &go.AddComponent<IdentityDouble>();
        identity->events = &events;
    };
    Launch(true, ConfigLoaderDouble::Outcome::Loads, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"config", "newuid fps=60"}));
    ASSERT_TRUE(identity->pending);
    WebRequestDataAnswer(*identity, 0, "12345");
    EXPECT_EQ(app->Data->userID(), "12345");
    ASSERT_EQ(app->Data->userPW().size(), 4u);
    EXPECT_EQ(app->Data->userPW().find_first_not_of("0123456789"), std::string::npos);
    RunFor(2);
    EXPECT_TRUE(identity->loginLogs.empty());
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle}));
}

TEST_F(LaunchFlow, AFailedUserIdAnswerStoresNothing) {
    IdentityDouble* identity = nullptr;
    addSlots = [&](engine::GameObject& go) {
        identity = &go.AddComponent<IdentityDouble>();
        identity->events = &events;
    };
    Launch(false);
    ASSERT_TRUE(identity->pending);
    game::WebRequestData refused;
    refused.errcd = 3;
    refused.userid = "777";
    game::WebRequestData noId;
    const struct {
        const char* name;
        const game::WebRequestData* answer;
    } cases[] = {{"no record", nullptr}, {"server error", &refused}, {"success without an id", &noId}};
    for (const auto& c : cases) {
        identity->pending(c.answer);
        EXPECT_TRUE(app->Data->userID().empty()) << c.name;
        game::Data stored(prefs);
        stored.LoadData();
        EXPECT_TRUE(stored.userID().empty()) << c.name;
        EXPECT_TRUE(stored.userPW().empty()) << c.name;
    }
}

TEST_F(LaunchFlow, ALaterLaunchSendsOneLoginLogWithTheProgressAndAsksForNoId) {
    {
        game::Data saved(prefs);
        saved.LoadData();
        saved.SetUserIDPW("4242", "0007");
        saved.SetCourseUnlock(1);
        saved.SetCourseStarData(0, 3);
    }
    IdentityDouble* identity = nullptr;
    addSlots = [&](engine::GameObject& go) {
        identity = &go.AddComponent<IdentityDouble>();
        identity->events = &events;
    };
    Launch(false);
    EXPECT_EQ(events, (std::vector<std::string>{"loginlog fps=60"}));
    app->SendLoginLog();
    RunFor(2);
    // Two leading unlocked courses and three stars; a new player's three tickets.
    EXPECT_EQ(identity->loginLogs, (std::vector<std::string>{"4242 0 3 2 3"}));
}

// The alive check answers once, on a later frame, through the request layer when there is
// one; the null transport and a missing request layer both answer no record.
TEST_F(LaunchFlow, TheAliveCheckAnswersOnceAndTheNetworkCheckFollowsThePlatform) {
    for (const bool withRequestLayer : {false, true}) {
        SCOPED_TRACE(withRequestLayer ? "request layer" : "none");
        engine::World w;
        engine::PlayerPrefs p;
        engine::GameObject& go = w.CreateGameObject("AppManager");
        go.AddComponent<game::Data>(p);
        if (withRequestLayer) go.AddComponent<game::MyWebRequest>();
        AppManager& manager = go.AddComponent<AppManager>();
        EXPECT_EQ(manager.WebRequest != nullptr, withRequestLayer);
        int calls = 0;
        bool record = true;
        manager.CheckAliveServer([&](const game::WebRequestData* d) {
            ++calls;
            record = d != nullptr;
        });
        EXPECT_EQ(calls, 0);
        for (int i = 0; i < 5; ++i) w.Tick(1.0 / 60);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(record);
    }
    Launch(false);
    EXPECT_EQ(app->CheckNetwork(), 0) << "no platform";
    for (int forced : {0, 1, 2}) {
        engine::PlatformOptions options;
        options.network = forced;
        const engine::Platform platform(options);
        app->SetPlatform(&platform);
        EXPECT_EQ(app->CheckNetwork(), forced);
        app->SetPlatform(nullptr);
    }
}

TEST_F(LaunchFlow, TheConsentCallbackStartsTheAdNetworksOnlyWhenAdsMayBeRequested) {
    ConsentDouble* consent = nullptr;
    addSlots = [&](engine::GameObject& go) { consent = &go.AddComponent<ConsentDouble>(); };
    Launch(false);
    int inits = 0;
    app->initializeAdSDKs = [&inits] { ++inits; };
    ASSERT_TRUE(consent->callbackConsentFormEnd);
    consent->callbackConsentFormEnd();
    EXPECT_EQ(inits, 0);
    consent->canRequestAds = true;
    consent->callbackConsentFormEnd();
    EXPECT_EQ(inits, 1);
}

}  // namespace
