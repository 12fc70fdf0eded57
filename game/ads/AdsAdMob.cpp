/*
 * Keeps one banner view, one rectangle view, one interstitial and one rewarded ad, each as an SDK
 * handle plus flags that the SDK's callbacks update. InitializeAdMobAds has to succeed first:
 * until its answer sets the start flag, loads, shows and hides return at once. Banner and
 * rectangle share the view helpers, which prepare, load, hide and replace a view; the full-screen
 * ads are loaded, shown once and destroyed when they close or fail to open, after which the stored
 * end callback runs. Notices of leaving and returning to the application decide separately whether
 * the app-open ad is tried.
 */
#include "game/ads/AdsAdMob.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/player/Data.h"

namespace Oskerby {

namespace {
constexpr const char* kLog = "AdsAdMob";
}

AdsAdMob::AdsAdMob() = default;
// Members are destroyed in reverse order of declaration: the app-open manager, which holds a
// reference to this adapter, goes first, then the SDK, and only then the handles and flags that
// the SDK's callbacks write to.
AdsAdMob::~AdsAdMob() = default;

void AdsAdMob::SetSdk(std::unique_ptr<sdk::AdMobSdk> sdk) {
    sdk_ = std::move(sdk);
    // The listener captures a bare pointer to this adapter, which is why OnDestroy has to clear
    // it.
    if (sdk_) sdk_->SetAppStateListener([this](sdk::AdMobSdk::AppState state) { OnAppStateChanged(state); });
}

void AdsAdMob::OnDestroy() {
    // The SDK goes with the adapter; what it holds goes first, so nothing it reports can reach
    // a half-destroyed adapter.
    if (!sdk_) return;
    sdk_->SetAppStateListener(nullptr);
    callbackInsteEnd = nullptr;
    callbackRewardEnd = nullptr;
}

AdsManager* AdsAdMob::manager() const { return gameObject().GetComponent<AdsManager>(); }

AdsAdMob::TimePoint AdsAdMob::Now() const {
    const AdsManager* m = manager();
    return m ? m->Now() : std::chrono::system_clock::now();
}

bool AdsAdMob::IsAdsFree() const {
    const AdsManager* m = manager();
    // Without a manager or its player data the player counts as not ads-free.
    return m && m->data && m->data->CheckAdsFreeFlag();
}

void AdsAdMob::InitializeAdMobAds() {
    if (inisializedAdMob) return;
    // Nothing is marked here, so a later call can still start an SDK plugged in meanwhile.
    if (!sdk_) {
        engine::Log::Line(kLog, "InitializeAdMobAds: no SDK");
        return;
    }
    // The callbacks write plain fields without a lock, so they rely on running on the same thread
    // as the rest of the adapter.
    sdk_->RaiseAdEventsOnMainThread();
    // A call before the SDK has answered starts it again; the first answer to come wins.
    sdk_->Initialize([this] {
        if (inisializedAdMob) return;
        inisializedAdMob = true;
        sdk_->SetTestDeviceIds(testDeviceIds);
        // The banner is the only kind loaded from here; the others wait for their own load calls.
        if (!IsAdsFree()) LoadAdMobBanner();
    });
}

// View holds references, so passing it by value still changes the adapter's own fields. True means
// that any old view has been destroyed and LoadView may follow.
bool AdsAdMob::PrepareViewLoad(View view) {
    if (!inisializedAdMob || view.loading) return false;
    // A banner not seen yet stays for the next show.
    if (view.loaded && !view.shown) return false;
    DestroyView(view);
    return true;
}

// Leaves the loading flag alone: PrepareViewLoad gets here only when it is false, and the failure
// callback clears it itself.
void AdsAdMob::DestroyView(View view) {
    if (view.handle != 0) sdk_->DestroyBannerView(view.handle);
    view.handle = 0;
    view.loaded = false;
    view.shown = false;
}

void AdsAdMob::LoadView(View view, const std::string& unitId, sdk::AdMobSdk::Size size,
                        sdk::AdMobSdk::Position position) {
    sdk::AdMobSdk::BannerEvents events;
    // The captured copy of the view refers to the adapter's fields, not to the parameter, so it
    // stays valid after LoadView returns.
    events.loaded = [view] {
        view.loaded = true;
        view.loading = false;
    };
    events.loadFailed = [this, view](const std::string& error) {
        engine::Log::Line(kLog, "banner view load failed: ", error);
        DestroyView(view);
        view.loading = false;
    };
    // Only a recorded impression marks the view as seen; showing it does not. This flag decides
    // whether the next hide replaces it.
    events.impression = [view] { view.shown = true; };
    events.clicked = [] { engine::Log::Line(kLog, "banner view clicked"); };
    view.handle = sdk_->CreateBannerView(unitId, size, position, std::move(events));
    // Set before the load is requested, so an answer arriving during that call would not have its
    // cleared flag overwritten.
    view.loading = true;
    sdk_->LoadBannerView(view.handle, GetAdMobAdRequest());
    sdk_->HideBannerView(view.handle);
}

void AdsAdMob::LoadAdMobBanner() {
    if (!PrepareViewLoad(BannerView())) return;
    LoadView(BannerView(), admobUnitIDBanner, sdk_->AnchoredAdaptiveBannerSize(), {true, 0, 0});
}

void AdsAdMob::LoadAdMobRect() {
    // Makes the same tests as PrepareViewLoad, but before the area is measured.
    if (!inisializedAdMob || isLoadingAdMobRect || (isLoadedAdmobRect && !isShownAdMobRect)) return;
    const AdsManager* m = manager();
    const AdRect area = m ? m->GetRectAdsSizeAndPosAdMob() : AdRect{};
    // Halves to the even neighbour, as the SDK's own rounding of layout sizes does.
    const auto even = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; a side of 0.5 becomes 0 and is
    // refused below.
    const int width = even(area.width), height = even(area.height);
    if (width <= 0 || height <= 0) {
        // No marked area laid out yet: a view of no size would never fill.
        engine::Log::Line(kLog, "LoadAdMobRect: no marked area");
        return;
    }
    // The result can be ignored because the tests above have already passed; the call is here to
    // destroy a rectangle that has been seen. It comes after the size check, so a missing area
    // leaves the old view in place.
    PrepareViewLoad(RectView());
    LoadView(RectView(), admobUnitIDRect, {width, height}, {false, even(area.x), even(area.y)});
}

bool AdsAdMob::ShowAdMobBanner() {
    if (!inisializedAdMob || !isLoadedAdmobBanner || admobBannerViewBanner == 0) return false;
    sdk_->ShowBannerView(admobBannerViewBanner);
    return true;
}

bool AdsAdMob::ShowAdMobRect() {
    if (!inisializedAdMob || !isLoadedAdmobRect || admobBannerViewRect == 0) return false;
    sdk_->ShowBannerView(admobBannerViewRect);
    return true;
}

void AdsAdMob::HideView(View view, void (AdsAdMob::*reload)()) {
    if (view.handle == 0) return;
    sdk_->HideBannerView(view.handle);
    // A seen view has loaded and shown both true, so the reload gets past PrepareViewLoad,
    // destroys it and requests a new one. An unseen view is just hidden and keeps its handle for
    // the next show.
    if (view.shown) (this->*reload)();
}

void AdsAdMob::HideAdMobAds() {
    if (!inisializedAdMob) return;
    HideView(BannerView(), &AdsAdMob::LoadAdMobBanner);
    HideView(RectView(), &AdsAdMob::LoadAdMobRect);
}

void AdsAdMob::DestroyAdMobInste() {
    if (admobInste != 0) sdk_->DestroyFullScreen(admobInste);
    admobInste = 0;
    isAdMobInsteOpened = false;
}

void AdsAdMob::DestroyAdMobReward() {
    if (admobReward != 0) sdk_->DestroyFullScreen(admobReward);
    admobReward = 0;
    isAdMobRewardOpened = false;
}

void AdsAdMob::EndInste() {
    if (!callbackInsteEnd) return;
    // The callback is moved out and the field emptied before the call, so it runs once, and a new
    // callback stored from inside it is not wiped.
    auto callback = std::move(callbackInsteEnd);
    callbackInsteEnd = nullptr;
    callback();
}

void AdsAdMob::EndReward(bool rewarded) {
    if (!callbackRewardEnd) return;
    auto callback = std::move(callbackRewardEnd);
    callbackRewardEnd = nullptr;
    callback(rewarded);
}

void AdsAdMob::LoadAdMobInste() {
    if (!inisializedAdMob) return;
    // An ad that has opened counts as used up. One that is held but can no longer be shown stays
    // until a new ad arrives to replace it.
    if (isAdMobInsteOpened) DestroyAdMobInste();
    if (admobInste != 0 && sdk_->CanShowAd(admobInste)) return;
    sdk_->LoadFullScreen(sdk::AdMobSdk::Format::Interstitial, admobUnitIDInste, GetAdMobAdRequest(),
                         [this](sdk::AdMobSdk::Handle ad, const std::string& error) {
                             // A failed load leaves the held ad and the end callback untouched.
                             if (ad == 0) {
                                 engine::Log::Line(kLog, "interstitial load failed: ", error);
                                 return;
                             }
                             // Several loads may be pending at once; the last to answer takes the
                             // place of the ad held before it, which is freed here.
                             if (admobInste != 0 && admobInste != ad) sdk_->DestroyFullScreen(admobInste);
                             admobInste = ad;
                             isAdMobInsteOpened = false;
                             sdk::AdMobSdk::FullScreenEvents events;
                             events.opened = [this] { isAdMobInsteOpened = true; };
                             events.closed = [this] {
                                 // Freed before the end callback runs, so a callback that loads
                                 // the next interstitial starts with none held.
                                 DestroyAdMobInste();
                                 EndInste();
                             };
                             events.failedToOpen = [this](const std::string& why) {
                                 engine::Log::Line(kLog, "interstitial failed to open: ", why);
                                 DestroyAdMobInste();
                                 EndInste();
                             };
                             sdk_->SetFullScreenEvents(ad, std::move(events));
                         });
}

bool AdsAdMob::ShowAdMobInste() {
    // On false the stored end callback is neither run nor cleared; it runs only from the closed
    // and failed events.
    if (!inisializedAdMob || admobInste == 0 || isAdMobInsteOpened || !sdk_->CanShowAd(admobInste)) return false;
    sdk_->ShowFullScreen(admobInste, nullptr);
    return true;
}

void AdsAdMob::LoadAdMobReward() {
    if (!inisializedAdMob) return;
    if (isAdMobRewardOpened) DestroyAdMobReward();
    if (admobReward != 0 && sdk_->CanShowAd(admobReward)) return;
    sdk_->LoadFullScreen(sdk::AdMobSdk::Format::Rewarded, admobUnitIDReward, GetAdMobAdRequest(),
                         [this](sdk::AdMobSdk::Handle ad, const std::string& error) {
                             if (ad == 0) {
                                 engine::Log::Line(kLog, "rewarded load failed: ", error);
                                 return;
                             }
                             if (admobReward != 0 && admobReward != ad) sdk_->DestroyFullScreen(admobReward);
                             admobReward = ad;
                             isAdMobRewardOpened = false;
                             sdk::AdMobSdk::FullScreenEvents events;
                             events.paid = [](double value, const std::string& currency) {
                                 engine::Log::Line(kLog, "rewarded paid: ", value, " ", currency);
                             };
                             events.opened = [this] { isAdMobRewardOpened = true; };
                             events.closed = [this] {
                                 // The reward callback given to ShowFullScreen must have run by
                                 // now; a reward reported after the close is not counted.
                                 const bool earned = isSuccessAdMobReward;
                                 EndReward(earned);
                                 DestroyAdMobReward();
                             };
                             events.failedToOpen = [this](const std::string& why) {
                                 engine::Log::Line(kLog, "rewarded failed to open: ", why);
                                 DestroyAdMobReward();
                                 EndReward(false);
                             };
                             sdk_->SetFullScreenEvents(ad, std::move(events));
                         });
}

bool AdsAdMob::IsAdMobRewardAdsReady() const {
    return inisializedAdMob && admobReward != 0 && !isAdMobRewardOpened && sdk_->CanShowAd(admobReward);
}

bool AdsAdMob::ShowAdMobReward() {
    if (!IsAdMobRewardAdsReady()) return false;
    // Reset for each show, or a reward earned from an earlier ad would count for this one.
    isSuccessAdMobReward = false;
    sdk_->ShowFullScreen(admobReward, [this] { isSuccessAdMobReward = true; });
    return true;
}

void AdsAdMob::LoadAdMobOpenAd() {
    if (inisializedAdMob) appOpenAdManager().LoadAd();
}

AppOpenAdManager& AdsAdMob::appOpenAdManager() {
    if (!appOpen_) appOpen_ = std::make_unique<AppOpenAdManager>(*this);
    return *appOpen_;
}

void AdsAdMob::OnAppStateChanged(sdk::AdMobSdk::AppState state) {
    if (!inisializedAdMob) return;
    if (state == sdk::AdMobSdk::AppState::Background) {
        sleepingTime = Now();
        return;
    }
    // With no background notice in this run the absence counts as long (sleepingTime starts at
    // the earliest time); the difference is taken in minutes so it cannot overflow.
    const double minutes = sleepingTime == TimePoint::min()
                               ? 1e9
                               : std::chrono::duration<double, std::ratio<60>>(Now() - sleepingTime).count();
    const AdsManager* m = manager();
    const int judge = m ? m->GetLaunchAdSleepJudgeMin() : AdsManager::kDefaultLaunchAdSleepJudgeMin;
    // Minutes keep their fraction and the limit itself passes: with a limit of 30, an absence of
    // 29.5 minutes stops here and one of exactly 30 goes on.
    if (minutes < judge) {
        engine::Log::Line(kLog, "sleepMin:", minutes);
        return;
    }
    // Never over a full-screen ad of this network that is on screen.
    if (isAdMobInsteOpened || isAdMobRewardOpened) {
        engine::Log::Line(kLog, "app-open ad skipped: a full-screen ad is on screen");
        return;
    }
    appOpenAdManager().ShowAdIfAvailable();
}

}  // namespace Oskerby
