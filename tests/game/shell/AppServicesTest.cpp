// Start-up creation of the long-lived services: what exists, how it is wired,
// and that it all survives a scene load.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/online/MyWebRequest.h"
#include "game/online/WebConfig.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/shell/NullConsentGate.h"
#include "game/shell/NullUserIdentity.h"
#include "game/shell/TicketButton.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

TEST(AppServices, CreatesTheManagerWithItsSiblingsTheSoundAndTheAdsAllPersistent) {
    // Declared first and so destroyed last: the world goes before the preferences and the
    // platform, and the directory outlives them all.
    testutil::TempDir dir;
    engine::PlatformOptions po;
    po.dataDir = dir.path();
    engine::Platform platform(po);
    engine::PlayerPrefs prefs;
    // The values are stored before the services are created, because creation is what loads and
    // applies them. They differ from a new player's where it matters: 7 tickets instead of 3 shows
    // that the stored data was read.
    prefs.SetInt(Data::KeyDataSaved, 1);
    prefs.SetInt(Data::KeyBGMOff, 1);
    prefs.SetFloat(Data::KeyBGMVolume, 0.0f);
    prefs.SetFloat(Data::KeySEVolume, 0.25f);
    prefs.SetInt(Data::KeyTicketCount, 7);
    engine::World world;
    // The scene builds nothing, so whatever is found after loading it was carried over.
    world.RegisterScene("Empty", [](engine::World&) {});

    const AppServices services = CreateAppServices(world, prefs, platform);
    AppManager& app = services.app;
    EXPECT_EQ(AppManager::Instance(world), &app);
    EXPECT_EQ(app.gameObject().name(), "AppManager");
    ASSERT_NE(app.Data, nullptr);
    EXPECT_EQ(app.Data->ticketCount(), 7) << "the player's data is loaded";
    // Addresses are compared to show that both components sit on one object; the manager takes its
    // data and request layer from its own siblings.
    EXPECT_EQ(&app.gameObject(), &app.Data->gameObject());
    ASSERT_NE(app.WebRequest, nullptr);
    EXPECT_EQ(&app.WebRequest->gameObject(), &app.gameObject());
    // The casts show that the slots are filled with the null forms, not left empty.
    EXPECT_NE(dynamic_cast<NullUserIdentity*>(app.userIdentity), nullptr);
    EXPECT_NE(dynamic_cast<NullConsentGate*>(app.UmpMng), nullptr);
    EXPECT_EQ(app.GetPathForSaveShareImage(), (platform.temporaryCachePath() / "Kelvarin_Screenshot.jpg").string());

    ASSERT_NE(services.sound, nullptr);
    EXPECT_EQ(services.sound->gameObject().tag(), "SoundManager");
    EXPECT_TRUE(services.sound->isBGMOff) << "the player's music setting is applied";
    EXPECT_FLOAT_EQ(services.sound->volume.SE, 0.25f);

    ASSERT_NE(services.ads, nullptr);
    EXPECT_EQ(Oskerby::AdsManager::Instance(world), services.ads);
    EXPECT_EQ(services.ads->data, app.Data);

    // The ticket redraw of the data reaches the counters through the manager.
    engine::GameObject& counterObject = world.CreateGameObject("Counter");
    // The counter is put together by hand, so the tag has to be set here for the redraw to find
    // it. The label is assigned after the component is added and no frame runs before the check,
    // so the 9, from 7 + 2, can come from the redraw alone.
    counterObject.SetTag(TicketButton::kTag);
    engine::GameObject& label = world.CreateGameObject("Text", &counterObject.transform());
    TicketButton& counter = counterObject.AddComponent<TicketButton>();
    counter.textTicket = &label.AddComponent<engine::Text>();
    app.Data->AddSwingRetryTicket(2);
    EXPECT_EQ(counter.textTicket->text, "9");

    world.LoadSceneImmediate("Empty");
    world.Tick(1.0 / 60);
    EXPECT_EQ(AppManager::Instance(world), &app);
    EXPECT_EQ(SoundManager::Instance(world), services.sound);
    EXPECT_EQ(Oskerby::AdsManager::Instance(world), services.ads);

    // A second call must hand back the running manager. The tick gives any duplicate the chance to
    // remove itself before the three types are counted.
    const AppServices again = CreateAppServices(world, prefs, platform);
    EXPECT_EQ(&again.app, &app);
    world.Tick(1.0 / 60);
    EXPECT_EQ(world.FindObjectsOfType<AppManager>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Oskerby::AdsManager>().size(), 1u);
}

// Answers every file request at once with one body.
class OneFileTransport : public WebTransport {
public:
    explicit OneFileTransport(std::string body) : body_(std::move(body)) {}
    WebRequestHandle PostForm(const std::string&, const std::string&, double) override { return {}; }
    // The handle is non-default, unlike the empty one PostForm returns. Poll ignores it and
    // reports success with the same body on each call, so the order and number of polls do not
    // matter.
    WebRequestHandle GetFile(const std::string&, double) override { return {0, 1}; }
    std::optional<WebResponse> Poll(WebRequestHandle) override { return WebResponse{true, body_, {}}; }
    void Cancel(WebRequestHandle) override {}

private:
    std::string body_;
};

// The test reads the values in force before the file arrives, loads it, and reads them again
// through the same calls. The ads and the share link therefore follow the configuration as it
// stands, not a copy taken at creation.
TEST(AppServices, TheRemoteConfigurationSitsBesideTheManagerAndSteersTheAdsAndTheShareLink) {
    testutil::TempDir dir;
    engine::PlatformOptions po;
    po.dataDir = dir.path();
    engine::Platform platform(po);
    engine::PlayerPrefs prefs;
    engine::World world;
    const AppServices services = CreateAppServices(world, prefs, platform);
    AppManager& app = services.app;
    WebConfig* config = WebConfig::Instance(world);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(app.WebConf, config);
    EXPECT_EQ(&config->gameObject(), &app.gameObject());
    EXPECT_FALSE(config->CanConnect()) << "an offline run has no host to ask";
    ASSERT_NE(services.ads, nullptr);
    // The built-in rate is 3 and the file below says 5, so the later check cannot pass by default.
    EXPECT_EQ(services.ads->GetInsteRateGameEnd(), 3);

    // Settings and transport go in before the load is asked for, because a loader with no host to
    // ask is left alone by the manager.
    config->SetSettings(WebRequestSettings{"https://cfg.test", "hd01", "tl234567"});
    config->SetTransport(
        std::make_unique<OneFileTransport>(R"({"insteRateGameEnd": [5], "shareURL": ["https://share.example/k"]})"));
    // With a host set but no file loaded, the link is built on that host. The file's own link
    // takes over once it has arrived.
    EXPECT_EQ(app.GetShareURL(), "https://cfg.test/s/?u=24");
    app.LoadWebConfig();
    // The load runs as a coroutine over frames. The transport answers at once, so a few ticks are
    // enough.
    for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60);
    ASSERT_TRUE(config->Loaded());
    EXPECT_EQ(services.ads->GetInsteRateGameEnd(), 5);
    EXPECT_EQ(app.GetShareURL(), "https://share.example/k");
}

}  // namespace
}  // namespace game
