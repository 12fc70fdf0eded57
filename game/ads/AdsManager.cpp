/*
 * Decides whether an advert may go ahead and passes permitted requests to the networks behind it.
 * Start picks up the adapters and may install the rotation, InitializeAdSDKs starts them and opens
 * the consent gate, and the load and show methods then check player data and consent before
 * calling networks_. Those calls share IsConsent, data and DtInsteEndTime, the moment from which
 * the interval test passes again. ShowInste and ShowReward wrap the caller's callback so that
 * repeated reports from a network reach it once. The due tests are separate questions: ShowInste
 * does not ask them, so its caller must.
 */
#include "game/ads/AdsManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdsAdMob.h"
#include "game/ads/AdsAppLovin.h"
#include "game/ads/AdsRotation.h"
#include "game/ads/AdsVideoNet.h"
#include "game/ads/NullAdNetworks.h"
#include "game/online/WebConfig.h"
#include "game/player/Data.h"

namespace Oskerby {

namespace {
using game::WebConfig;
// The configuration's own built-in lists, for a World that has no configuration.
const std::vector<int> kDefaultBannerIDs{WebConfig::kAdMob, WebConfig::kAppLovinMax};
// Used by RectNetworkIDs when there is no configuration; with a single entry, a failed show has no
// other network to fall back on.
const std::vector<int> kDefaultRectIDs{WebConfig::kAdMob};
const std::vector<int> kDefaultFullScreenIDs{WebConfig::kAdMob, WebConfig::kAppLovinMax, WebConfig::kVideoNetwork};
}  // namespace

AdsManager::AdsManager()
    : networks_(std::make_unique<NullAdNetworks>()), clock_([] { return std::chrono::system_clock::now(); }) {
    // Done in the body because Now() calls clock_, which is declared after DtInsteEndTime and
    // would not exist yet in that member's initialiser.
    DtInsteEndTime = Now() + std::chrono::seconds(1);
}

AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance(const engine::World& world) { return world.GetService<AdsManager>(); }

void AdsManager::Awake() {
    if (AdsManager* first = Instance(world()); first != nullptr && first != this) {
        // The first manager stays; one brought in by a later scene leaves at once.
        world().Destroy(gameObject());
        return;
    }
    world().SetService<AdsManager>(this);
    world().DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    adsVideoNet = gameObject().GetComponent<AdsVideoNet>();
    adsAdMob = gameObject().GetComponent<AdsAdMob>();
    adsAppLovin = gameObject().GetComponent<AdsAppLovin>();
    const bool anyAdapter = adsVideoNet != nullptr || adsAdMob != nullptr || adsAppLovin != nullptr;
    // The rotation receives this manager by reference. Networks set earlier through SetNetworks
    // win, even when adapters are present.
    if (anyAdapter && !networksChosen_) networks_ = std::make_unique<AdsRotation>(*this);
}

void AdsManager::OnDestroy() {
    // A duplicate that Awake sent away is destroyed too; without this test it would unregister the
    // first manager.
    if (Instance(world()) == this) world().SetService<AdsManager>(nullptr);
}

void AdsManager::SetNetworks(std::unique_ptr<AdNetworks> networks) {
    // networks_ is never left null, so the other methods call it unchecked. Passing nullptr also
    // counts as a choice and keeps Start from installing the rotation.
    networks_ = networks ? std::move(networks) : std::make_unique<NullAdNetworks>();
    networksChosen_ = true;
}

void AdsManager::SetClock(std::function<TimePoint()> clock) {
    clock_ = clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); };
    // The old end time was taken from the previous clock and may mean nothing on the new one, so
    // it is worked out afresh.
    DtInsteEndTime = Now() + std::chrono::seconds(1);
}

AdsManager::TimePoint AdsManager::Now() const { return clock_(); }

// Call this after Start, which fills in the adapter pointers; a null adapter is skipped, yet
// IsConsent is still set. Rewarded videos alone are reason enough to start the SDKs, so an
// ads-free player with that setting on gets them as well.
void AdsManager::InitializeAdSDKs() {
    if (data == nullptr) {
        engine::Log::Line("ads", "InitializeAdSDKs: skipped, no player data");
        return;
    }
    const bool adsOn = !data->CheckAdsFreeFlag();
    const bool rewardOn = data->RewardAdsOn();
    const bool consentAllows = consent == nullptr || !consent->IsGDPR() || consent->CanShowAds();
    if (!consentAllows || !(adsOn || rewardOn)) {
        engine::Log::Line("ads", "InitializeAdSDKs: skipped, consent ", consentAllows, " ads ", adsOn, " rewarded ",
                          rewardOn);
        return;
    }
    if (adsVideoNet) adsVideoNet->InitializeAds();
    if (adsAdMob) adsAdMob->InitializeAdMobAds();
    if (adsAppLovin) adsAppLovin->InitializeAds();
    IsConsent = true;
}

// Both counters belong to the caller. reCnt is not reset here, so it must start at 0 for a full
// round. With three ids, counter 4 and no network able to show, positions 1, 2 and 0 are tried,
// leaving counter 7 and reCnt 3. A success leaves counter on the network that showed, so moving on
// to the next one is up to the caller. An empty list never enters the loop, which avoids a modulo
// by zero.
bool AdsManager::CallSelectedAdNetworkFunction(int& counter, const std::vector<int>& list, const ShowTable& table,
                                               int& reCnt) {
    const int size = static_cast<int>(list.size());
    while (reCnt < size) {
        // The counter only grows, but a stored one may be negative after a damaged save.
        const int position = ((counter % size) + size) % size;
        const auto op = table.find(list[position]);
        if (op != table.end() && op->second && op->second()) return true;
        ++reCnt;
        ++counter;
    }
    return false;
}

// The configuration is looked up on every call here and in the getters below, so one that appears
// or changes later takes effect without a restart.
std::vector<int> AdsManager::BannerNetworkIDs() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->AdBannerNetworkIDs() : kDefaultBannerIDs;
}

std::vector<int> AdsManager::RectNetworkIDs() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->AdRectNetworkIDs() : kDefaultRectIDs;
}

std::vector<int> AdsManager::InsteNetworkIDs() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->AdInsteNetworkIDs() : kDefaultFullScreenIDs;
}

std::vector<int> AdsManager::RewardNetworkIDs() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->AdRewardNetworkIDs() : kDefaultFullScreenIDs;
}

int AdsManager::GetIntervalSecInste() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->GetIntervalSecInste() : kDefaultIntervalSecInste;
}

int AdsManager::GetLaunchAdSleepJudgeMin() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->GetLaunchAdSleepJudgeMin() : kDefaultLaunchAdSleepJudgeMin;
}

int AdsManager::GetLaunchAdIntervalMin() const {
    const WebConfig* c = WebConfig::Instance(world());
    return c ? c->GetLaunchAdIntervalMin() : kDefaultLaunchAdIntervalMin;
}

bool AdsManager::IsHitInterstitialDisplay() const {
    if (data == nullptr || data->CheckAdsFreeFlag() || !IsConsent) return false;
    // Interval 0 switches these interstitials off. Without this line it would mean no waiting at
    // all, since the end time would equal the moment it was set.
    if (GetIntervalSecInste() == 0) return false;
    return Now() >= DtInsteEndTime;
}

// ShowInste calls this when a show starts, so the interval includes the time the advert is open.
// With 180 seconds, a show at 12:00:00 makes the next one due at 12:03:00.
void AdsManager::SetInsteEndTime() { DtInsteEndTime = Now() + std::chrono::seconds(GetIntervalSecInste()); }

void AdsManager::ShowNotReadyVideoMessage() {
    const std::string text = isJapanese ? "動画が在庫切れです。 しばらく待ってから もう一度お試しください。"
                                        : "Videos are out of stock. Please wait for a while and try again.";
    if (messageSink_) {
        messageSink_(text);
    } else {
        engine::Log::Line("ads", "ShowNotReadyVideoMessage: no message dialog: ", text);
    }
}

AdRect AdsManager::GetRectAdsSizeAndPos(const std::array<engine::Vec2, 4>& corners, float screenHeight, bool dp,
                                        float scale, float fallbackScale) {
    // Corners come as bottom left, bottom right, top right, top left.
    const engine::Vec2 bottomLeft = corners[0], topRight = corners[2], topLeft = corners[3];
    // Turns the y axis over and assumes an upright rectangle, as the bottom right corner is not
    // read. On a screen 2000 high, bottom left (100, 200) and top right (400, 450) give x 100, y
    // 1550, width 300, height 250; with dp and scale 2 that becomes 50, 775, 150, 125.
    AdRect r{topLeft.x, screenHeight - topLeft.y, topRight.x - topLeft.x, topLeft.y - bottomLeft.y};
    if (!dp) return r;
    // The finite test also stops an infinite scale, which passes s > 0 but would shrink the
    // rectangle to nothing.
    const auto usable = [](float s) { return std::isfinite(s) && s > 0; };
    // An unknown density (0 before the native check answers, or a screen reporting 0 dpi) must
    // not turn the rectangle into infinities the ad network would reject.
    const float by = usable(scale) ? scale : usable(fallbackScale) ? fallbackScale : 1.0f;
    return {r.x / by, r.y / by, r.width / by, r.height / by};
}

AdRect AdsManager::GetRectAdsSizeAndPos(const engine::RectTransform* rt, bool dp) const {
    if (rt == nullptr) return {};
    const engine::UISystem* ui = world().GetSystem<engine::UISystem>();
    const float screenHeight = ui ? ui->screenSize().y : 0;
    return GetRectAdsSizeAndPos(rt->GetScreenCorners(), screenHeight, dp, screenDensityScale, rt->pixelsPerUnit());
}

void AdsManager::SetInsteRateGameEndSource(std::function<int()> source) { insteRateGameEnd_ = std::move(source); }

int AdsManager::GetInsteRateGameEnd() const {
    return insteRateGameEnd_ ? insteRateGameEnd_() : kDefaultInsteRateGameEnd;
}

// The data test must stay first, because the next one dereferences data. The name in `what` only
// goes into the log.
bool AdsManager::AdsAllowed(const char* what, bool needsConsent) const {
    if (data == nullptr) {
        engine::Log::Line("ads", what, ": skipped, no player data");
        return false;
    }
    if (data->CheckAdsFreeFlag()) {
        engine::Log::Line("ads", what, ": skipped, the player is ads-free");
        return false;
    }
    if (needsConsent && !IsConsent) {
        engine::Log::Line("ads", what, ": skipped, no consent");
        return false;
    }
    return true;
}

void AdsManager::HideBanner() { networks_->HideBanner(); }

void AdsManager::LoadBanner() {
    // As with rectangles, the networks ignore this themselves before consent.
    if (AdsAllowed("LoadBanner", false)) networks_->LoadBanner();
}

bool AdsManager::ShowBanner() {
    if (!AdsAllowed("ShowBanner", true)) return false;
    HideBanner();
    return networks_->ShowBanner();
}

void AdsManager::LoadInste() {
    if (AdsAllowed("LoadInste", true)) networks_->LoadInterstitial();
}

void AdsManager::ShowRect() {
    if (!AdsAllowed("ShowRect", true)) return;
    // Showing one rectangle takes down every banner and rectangle of every network first.
    HideBanner();
    networks_->ShowRect();
}

void AdsManager::LoadRect() {
    // Before consent the networks ignore this themselves; only the ads-free flag gates it here.
    if (AdsAllowed("LoadRect", false)) networks_->LoadRect();
}

void AdsManager::LoadOpenAd() {
    if (AdsAllowed("LoadOpenAd", true)) networks_->LoadOpenAd();
}

// Does not use AdsAllowed, whose ads-free test would block these videos; the player's rewarded
// setting decides instead.
void AdsManager::LoadReward() {
    if (data == nullptr || !data->RewardAdsOn()) {
        engine::Log::Line("ads", "LoadReward: skipped, rewarded videos are off");
        return;
    }
    if (!IsConsent) {
        engine::Log::Line("ads", "LoadReward: skipped, no consent");
        return;
    }
    networks_->LoadReward();
}

bool AdsManager::IsHitGameEndInterstitialDisplay() const {
    if (data == nullptr || data->CheckAdsFreeFlag() || !IsConsent) return false;
    const int rate = GetInsteRateGameEnd();
    // Rate 0 means off, and it must be caught before the modulo below. At rate 3, play counts 3, 6
    // and 9 are due, and so is 0. DtInsteEndTime plays no part in this test.
    if (rate == 0) return false;
    return data->playCount() % rate == 0;
}

bool AdsManager::ShowInste(std::function<void()> onClosed) {
    if (!AdsAllowed("ShowInste", true)) return false;
    // One network keeps its callback stored after running it; the end reaches the caller once.
    auto pending = std::make_shared<std::function<void()>>(std::move(onClosed));
    const bool shown = networks_->ShowInterstitial([pending] {
        if (!*pending) return;
        // The callback is taken out and the slot emptied before it runs, so a second report, even
        // one made from inside the callback, finds nothing to call. The explicit nullptr is needed
        // because a moved-from std::function has an unspecified value.
        const auto callback = std::move(*pending);
        *pending = nullptr;
        callback();
    });
    if (shown) SetInsteEndTime();
    return shown;
}

bool AdsManager::IsRewardAdsReady() const { return networks_->IsRewardReady(); }

bool AdsManager::HasRewardNetwork() const { return networks_->ServesRewards(); }

bool AdsManager::ShowReward(std::function<void(bool)> onEnd) {
    // Captures onEnd by reference, so it calls whatever onEnd holds at the time of the failure,
    // including a callback moved back into it further down.
    const auto fail = [&onEnd](const char* why) {
        engine::Log::Line("ads", "ShowReward: ", why);
        if (onEnd) onEnd(false);
        return false;
    };
    if (data == nullptr || !data->RewardAdsOn()) return fail("rewarded videos are off");
    if (!IsConsent) return fail("no consent");
    // The caller grants its reward in the callback, so a network that reports an end twice
    // must not be able to grant it twice.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(onEnd));
    const bool shown = networks_->ShowReward([pending](bool rewarded) {
        if (!*pending) return;
        const auto callback = std::move(*pending);
        *pending = nullptr;
        callback(rewarded);
    });
    if (shown) return true;
    // Nothing was shown, so the callback is taken back for fail to report false. If the network
    // had already reported an end before returning false, the slot is empty and fail does not call
    // the caller again.
    onEnd = std::move(*pending);
    return fail("no network could show a video");
}

}  // namespace Oskerby
