/*
 * Drives one ad SDK from start-up to showing, and turns its events into flags and end callbacks.
 * InitializeAds hands over the key and privacy flags and starts the SDK, whose answer runs
 * OnInitialized to create the banner and MREC, hook up the events and load the first rewarded ad.
 * After that the show methods consult a loaded flag or ask the SDK for readiness, and their bool
 * tells the caller whether a show was started. isInitComplete gates the SDK calls in those later
 * methods, which is why they do not test sdk_ themselves.
 */
#include "game/ads/AdsAppLovin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdsManager.h"

namespace Oskerby {

namespace {
constexpr const char* kLog = "AdsAppLovin";
}

AdsAppLovin::AdsAppLovin() = default;
AdsAppLovin::~AdsAppLovin() = default;

void AdsAppLovin::InitializeAds() {
    if (isInitCalled || isInitComplete) return;
    if (!sdk_) {
        engine::Log::Line(kLog, "InitializeAds: no SDK");
        return;
    }
    // Set only after the SDK check, so a call made without an SDK can be repeated once SetSdk has
    // supplied one.
    isInitCalled = true;
    sdk_->SetSdkKey(sdkKey);
    sdk_->SetDoNotSell(true);
    // The manager is looked up on this adapter's own object; without it, or without its consent
    // pointer, the user counts as having consented. In the regulated region the SDK can still
    // start with false here, because InitializeAdSDKs asks CanShowAds while this flag follows
    // CanShowPersonalizedAds.
    const AdsManager* manager = gameObject().GetComponent<AdsManager>();
    const AdConsent* consent = manager ? manager->consent : nullptr;
    // Outside the regulated region consent is implied, whatever the form holds.
    sdk_->SetHasUserConsent(consent == nullptr || !consent->IsGDPR() || consent->CanShowPersonalizedAds());
    sdk_->Initialize([this] { OnInitialized(); });
}

void AdsAppLovin::OnInitialized() {
    // Must come first: RequestAppLovinRewardedAd at the end of this method tests the flag and
    // would otherwise skip the first load.
    isInitComplete = true;
    sdk_->CreateBanner(appLovinBannerAdUnitId, sdk::AppLovinSdk::Position::BottomCenter);
    sdk_->SetBannerBackgroundColor(appLovinBannerAdUnitId, 0, 0, 0, 0);
    sdk_->SetBannerEvents({[this](const std::string&) { isBannerLoaded = true; },
                           [this](const std::string&, const std::string& error) {
                               isBannerLoaded = false;
                               engine::Log::Line(kLog, "banner load failed: ", error);
                           }});
    sdk_->CreateMRec(appLovinMRECUnitID, sdk::AppLovinSdk::Position::BottomCenter);
    sdk_->SetMRecEvents({[this](const std::string&) { isMRecLoaded = true; },
                         [this](const std::string&, const std::string& error) {
                             isMRecLoaded = false;
                             engine::Log::Line(kLog, "MREC load failed: ", error);
                         }});
    // Reads callbackInsteEnd when the event fires, not when it is registered, so a callback stored
    // later is the one that runs. A failed display ends the same way as a close, so the waiting
    // caller is released in both cases.
    const auto insteEnd = [this] {
        if (callbackInsteEnd) callbackInsteEnd();
    };
    sdk_->SetInterstitialEvents({[insteEnd](const std::string&, const std::string& error) {
                                     engine::Log::Line(kLog, "interstitial display failed: ", error);
                                     insteEnd();
                                 },
                                 [insteEnd](const std::string&) { insteEnd(); }});
    // Both endings report first and then load the next video. The close event passes on
    // isRecievedReward as it stands, so a grant counts only if its event came before the close.
    sdk_->SetRewardedEvents({[this](const std::string&, const std::string& error) {
                                 engine::Log::Line(kLog, "rewarded display failed: ", error);
                                 if (callbackRewardEnd) callbackRewardEnd(false);
                                 RequestAppLovinRewardedAd();
                             },
                             [this](const std::string&) {
                                 if (callbackRewardEnd) callbackRewardEnd(isRecievedReward);
                                 RequestAppLovinRewardedAd();
                             },
                             [this](const std::string&) { isRecievedReward = true; }});
    RequestAppLovinRewardedAd();
}

bool AdsAppLovin::ShowAppLovinBanner() {
    if (!isInitComplete || !isBannerLoaded) return false;
    sdk_->ShowBanner(appLovinBannerAdUnitId);
    return true;
}

void AdsAppLovin::HideAppLovinBanner() {
    if (isInitComplete) sdk_->HideBanner(appLovinBannerAdUnitId);
}

bool AdsAppLovin::ShowAppLovinMREC() {
    if (!isInitComplete || !isMRecLoaded) return false;
    sdk_->ShowMRec(appLovinMRECUnitID);
    return true;
}

void AdsAppLovin::HideAppLovinMREC() {
    if (isInitComplete) sdk_->HideMRec(appLovinMRECUnitID);
}

// Interstitials are not loaded again when they close, unlike rewarded ads, so each new one needs a
// call here.
void AdsAppLovin::RequestAppLovinInterstitial() {
    if (isInitComplete && !sdk_->IsInterstitialReady(appLovinInsteAdUnitID))
        sdk_->LoadInterstitial(appLovinInsteAdUnitID);
}

bool AdsAppLovin::ShowAppLovinInterstitial() {
    if (!isInitComplete || !sdk_->IsInterstitialReady(appLovinInsteAdUnitID)) return false;
    sdk_->ShowInterstitial(appLovinInsteAdUnitID);
    return true;
}

void AdsAppLovin::RequestAppLovinRewardedAd() {
    if (isInitComplete) sdk_->LoadRewardedAd(appLovinRewardAdUnitID);
}

bool AdsAppLovin::PlayAppLovinRewardVideo() {
    if (!IsAppLovinRewardAdsReady()) return false;
    // Clears the grant of the previous show. Without this, a video closed early after an earned
    // one would also report true.
    isRecievedReward = false;
    sdk_->ShowRewardedAd(appLovinRewardAdUnitID);
    return true;
}

bool AdsAppLovin::IsAppLovinRewardAdsReady() const {
    return isInitComplete && sdk_->IsRewardedAdReady(appLovinRewardAdUnitID);
}

}  // namespace Oskerby
