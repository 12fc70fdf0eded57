#include "game/shell/AppServices.h"

#include <sys/utsname.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/online/CurlWebTransport.h"
#include "game/online/MyWebRequest.h"
#include "game/online/WebConfig.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/NullConsentGate.h"
#include "game/shell/NullUserIdentity.h"
#include "game/shell/WebUserIdentity.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSettings.h"

namespace game {

namespace {

std::string OperatingSystemText() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace

AppServices CreateAppServices(engine::World& world, engine::PlayerPrefs& prefs, const engine::Platform& platform,
                              const OnlineOptions& online) {
    if (AppManager* existing = AppManager::Instance(world); existing && &existing->world() == &world) {
        engine::Log::Line("AppManager", "the application services exist already");
        return {*existing, SoundManager::Instance(world), Oskerby::AdsManager::Instance(world)};
    }
    // The manager finds its siblings when it wakes, so they go on first.
    engine::GameObject& go = world.CreateGameObject("AppManager");
    go.AddComponent<Data>(prefs);
    MyWebRequest& web = go.AddComponent<MyWebRequest>();
    const std::optional<WebRequestSettings> settings = WebRequestSettings::Load(world.resources(), online.server);
    web.SetSettings(settings);
    web.SetDevice(
        {OperatingSystemText(), platform.deviceModel(), platform.systemLanguage() == engine::SystemLanguage::Japanese});
    if (online.network) web.SetTransport(std::make_unique<CurlWebTransport>());
    // The configuration is fetched from the game server's host unless the settings name one
    // of their own. Without the network it keeps its defaults and the launch does not wait.
    WebConfig& config = go.AddComponent<WebConfig>();
    config.SetSettings(settings);
    config.SetJapanese(platform.systemLanguage() == engine::SystemLanguage::Japanese);
    if (online.network) config.SetTransport(std::make_unique<CurlWebTransport>());
    // Offline runs keep the null user-id slot, so they send nothing and store no id; the
    // consent flow comes later, its slot holds the null form.
    if (online.network) {
        go.AddComponent<WebUserIdentity>();
    } else {
        go.AddComponent<NullUserIdentity>();
    }
    go.AddComponent<NullConsentGate>();
    AppManager& app = go.AddComponent<AppManager>();
    app.SetTemporaryCachePath(platform.temporaryCachePath());
    app.SetPlatform(&platform);
    app.links = LinkSettings::Load(world.resources());

    SoundManager* sound = &SoundManager::Create(world);
    if (sound->isDuplicate()) {
        sound = nullptr;
    } else {
        sound->LoadClips(world.resources().root() / "sound");
        if (app.Data) sound->ApplySettings(SoundSettings::FromData(*app.Data));
    }

    Oskerby::AdsManager* ads = &world.CreateGameObject("AdsManager").AddComponent<Oskerby::AdsManager>();
    if (Oskerby::AdsManager::Instance(world) != ads) ads = Oskerby::AdsManager::Instance(world);
    if (ads) {
        ads->data = app.Data;
        // Looked up at each ask: the configuration's object may go before the ads manager's.
        ads->SetInsteRateGameEndSource([&world] {
            const WebConfig* c = WebConfig::Instance(world);
            return c ? c->GetInsteRateGameEnd() : Oskerby::AdsManager::kDefaultInsteRateGameEnd;
        });
    }
    return {app, sound, ads};
}

}  // namespace game
