/*
 * Turns each request into calls on whichever adapters are connected. Loads and hides go straight
 * to the adapters, while a show builds a table from network id to a bound show method and hands
 * it, with the saved counter and the configured id list, to
 * AdsManager::CallSelectedAdNetworkFunction. The counter lives in the player data, so without that
 * data a show returns false before anything else happens. Full-screen shows also place the
 * caller's end callback in the adapters before the walk and take it out again when the walk fails.
 */
#include "game/ads/AdsRotation.h"

#include "game/ads/AdsAdMob.h"
#include "game/ads/AdsAppLovin.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsVideoNet.h"
#include "game/online/WebConfig.h"
#include "game/player/Data.h"

namespace Oskerby {

namespace {
using Table = AdsManager::ShowTable;
// These ids key the show tables and must equal the ids in the configuration's order lists; an id
// with no table entry has no show method to run.
constexpr int kAdMob = game::WebConfig::kAdMob;
constexpr int kAppLovin = game::WebConfig::kAppLovinMax;
constexpr int kVideoNet = game::WebConfig::kVideoNetwork;

// Adds `id` → `show` on `adapter` when the adapter is there.
template <class A>
void Add(Table& table, int id, A* adapter, bool (A::*show)()) {
    // A missing adapter leaves its id out of the table instead of adding an entry that would call
    // through null. The lambda keeps a raw adapter pointer, and each table is a local of one show
    // request.
    if (adapter != nullptr) table[id] = [adapter, show] { return (adapter->*show)(); };
}
}  // namespace

// Hides on both networks because the rotation may have shown the current advert on either, and
// nothing here records which one did.
void AdsRotation::HideBanner() {
    if (manager_.adsAdMob) manager_.adsAdMob->HideAdMobAds();
    if (manager_.adsAppLovin) {
        manager_.adsAppLovin->HideAppLovinBanner();
        manager_.adsAppLovin->HideAppLovinMREC();
    }
}

void AdsRotation::LoadBanner() {
    if (manager_.adsAdMob) manager_.adsAdMob->LoadAdMobBanner();
}

void AdsRotation::LoadRect() {
    if (manager_.adsAdMob) manager_.adsAdMob->LoadAdMobRect();
}

bool AdsRotation::ShowBanner() {
    game::Data* data = manager_.data;
    if (data == nullptr) return false;
    Table table;
    // The video network gets no entry here or in ShowRect, since its adapter offers only
    // interstitial and rewarded shows.
    Add(table, kAdMob, manager_.adsAdMob, &AdsAdMob::ShowAdMobBanner);
    Add(table, kAppLovin, manager_.adsAppLovin, &AdsAppLovin::ShowAppLovinBanner);
    // The walk moves this local copy on as it falls through. With a saved count of 4, if position
    // 4 cannot show and position 5 can, the value saved below is 6.
    int counter = data->BannerCount(), reCnt = 0;
    const bool shown = AdsManager::CallSelectedAdNetworkFunction(counter, manager_.BannerNetworkIDs(), table, reCnt);
    data->SetBannerCount(counter + 1);
    return shown;
}

bool AdsRotation::ShowRect() {
    game::Data* data = manager_.data;
    if (data == nullptr) return false;
    Table table;
    Add(table, kAdMob, manager_.adsAdMob, &AdsAdMob::ShowAdMobRect);
    Add(table, kAppLovin, manager_.adsAppLovin, &AdsAppLovin::ShowAppLovinMREC);
    // Rectangles have a counter of their own, so showing banners does not shift whose turn it is
    // here.
    int counter = data->RectCount(), reCnt = 0;
    const bool shown = AdsManager::CallSelectedAdNetworkFunction(counter, manager_.RectNetworkIDs(), table, reCnt);
    data->SetRectCount(counter + 1);
    return shown;
}

// Loads on all adapters, not just the one whose turn is next, so that the fall-through in
// ShowInterstitial finds other networks with an ad in hand.
void AdsRotation::LoadInterstitial() {
    if (manager_.adsVideoNet) manager_.adsVideoNet->LoadVideoNetInste();
    if (manager_.adsAdMob) manager_.adsAdMob->LoadAdMobInste();
    if (manager_.adsAppLovin) manager_.adsAppLovin->RequestAppLovinInterstitial();
}

bool AdsRotation::ShowInterstitial(std::function<void()> onClosed) {
    game::Data* data = manager_.data;
    if (data == nullptr) return false;
    const auto store = [this](const std::function<void()>& callback) {
        if (manager_.adsVideoNet) manager_.adsVideoNet->SetInsteCallback(callback);
        if (manager_.adsAdMob) manager_.adsAdMob->SetInsteCallback(callback);
        if (manager_.adsAppLovin) manager_.adsAppLovin->SetInsteCallback(callback);
    };
    // Stored before the walk, because which adapter will show is not yet known and the ad's end
    // must find its callback already in place.
    store(onClosed);
    Table table;
    Add(table, kAdMob, manager_.adsAdMob, &AdsAdMob::ShowAdMobInste);
    Add(table, kAppLovin, manager_.adsAppLovin, &AdsAppLovin::ShowAppLovinInterstitial);
    Add(table, kVideoNet, manager_.adsVideoNet, &AdsVideoNet::ShowVideoNetInste);
    int counter = data->InsteCount(), reCnt = 0;
    const bool shown = AdsManager::CallSelectedAdNetworkFunction(counter, manager_.InsteNetworkIDs(), table, reCnt);
    // Saved even after a failed walk, so the next request does not start again from the same
    // position.
    data->SetInsteCount(counter + 1);
    // Nothing shown: the caller goes on at once, and no late event of an earlier ad may call it.
    if (!shown) store(nullptr);
    return shown;
}

void AdsRotation::LoadReward() {
    if (manager_.adsVideoNet) manager_.adsVideoNet->LoadVideoNetReward();
    if (manager_.adsAdMob) manager_.adsAdMob->LoadAdMobReward();
    if (manager_.adsAppLovin) manager_.adsAppLovin->RequestAppLovinRewardedAd();
}

// One ready adapter is enough, whatever its place in the order, because ShowReward falls through
// to it.
bool AdsRotation::IsRewardReady() const {
    return (manager_.adsVideoNet && manager_.adsVideoNet->isLoadedVideoNetReward) ||
           (manager_.adsAppLovin && manager_.adsAppLovin->IsAppLovinRewardAdsReady()) ||
           (manager_.adsAdMob && manager_.adsAdMob->IsAdMobRewardAdsReady());
}

// Asks only whether an SDK is present, so it stays true while videos are still loading, when
// IsRewardReady is false.
bool AdsRotation::ServesRewards() const {
    return (manager_.adsVideoNet && manager_.adsVideoNet->HasSdk()) ||
           (manager_.adsAppLovin && manager_.adsAppLovin->HasSdk()) ||
           (manager_.adsAdMob && manager_.adsAdMob->sdkOrNull() != nullptr);
}

bool AdsRotation::ShowReward(std::function<void(bool)> onEnd) {
    game::Data* data = manager_.data;
    if (data == nullptr) return false;
    const auto store = [this](const std::function<void(bool)>& callback) {
        if (manager_.adsVideoNet) manager_.adsVideoNet->SetCalbackRewardEnd(callback);
        if (manager_.adsAdMob) manager_.adsAdMob->SetCalbackRewardEnd(callback);
        if (manager_.adsAppLovin) manager_.adsAppLovin->SetCalbackRewardEnd(callback);
    };
    store(onEnd);
    Table table;
    Add(table, kAdMob, manager_.adsAdMob, &AdsAdMob::ShowAdMobReward);
    Add(table, kAppLovin, manager_.adsAppLovin, &AdsAppLovin::PlayAppLovinRewardVideo);
    Add(table, kVideoNet, manager_.adsVideoNet, &AdsVideoNet::ShowVideoNetReward);
    int counter = data->CountAdReward(), reCnt = 0;
    const bool shown = AdsManager::CallSelectedAdNetworkFunction(counter, manager_.RewardNetworkIDs(), table, reCnt);
    data->SetRewardCount(counter + 1);
    // The false result is already the caller's answer, so onEnd must not run later as a second
    // one.
    if (!shown) store(nullptr);
    return shown;
}

void AdsRotation::LoadOpenAd() {
    if (manager_.adsAdMob) manager_.adsAdMob->LoadAdMobOpenAd();
}

}  // namespace Oskerby
