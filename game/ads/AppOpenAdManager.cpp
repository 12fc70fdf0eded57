/*
 * Holds at most one SDK ad handle and follows it from loading to release. LoadAd drops an expired
 * handle, checks the limits and stores the new handle with its load time when the SDK answers.
 * ShowAdIfAvailable attaches the events that record the opening and release the handle on closing
 * or failure. The interval limits loading only; an ad already held is shown without checking it.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Log.h"
#include "game/ads/AdsAdMob.h"
#include "game/ads/AdsManager.h"

namespace Oskerby {

namespace {
constexpr const char* kLog = "AppOpenAdManager";

// Gives fractional minutes, so 90 seconds are 1.5. The "never" case returns before the
// subtraction, which would overflow the clock's tick count.
double MinutesSince(AppOpenAdManager::TimePoint then, AppOpenAdManager::TimePoint now) {
    // The earliest representable time means "never": as long ago as it gets.
    if (then == AppOpenAdManager::TimePoint::min()) return 1e9;
    return std::chrono::duration<double, std::ratio<60>>(now - then).count();
}
}  // namespace

// The comparison is strict: an ad exactly 4 hours old has expired.
bool AppOpenAdManager::IsAdAvailable() const { return appOpenAd != 0 && owner_.Now() - loadTime < kAdValidity; }

bool AppOpenAdManager::CanLoadOpenAds() const {
    if (owner_.IsAdsFree()) return false;
    const AdsManager* m = owner_.manager();
    const int interval = m ? m->GetLaunchAdIntervalMin() : AdsManager::kDefaultLaunchAdIntervalMin;
    const int judge = m ? m->GetLaunchAdSleepJudgeMin() : AdsManager::kDefaultLaunchAdSleepJudgeMin;
    // Zero in either setting turns app-open ads off; an interval of 0 does not mean "no wait".
    if (interval == 0 || judge == 0) return false;
    return MinutesSince(lastShownTime, owner_.Now()) >= interval;
}

void AppOpenAdManager::Forget() {
    if (appOpenAd != 0 && owner_.sdkOrNull()) owner_.sdkOrNull()->DestroyFullScreen(appOpenAd);
    appOpenAd = 0;
}

void AppOpenAdManager::LoadAd() {
    sdk::AdMobSdk* sdk = owner_.sdkOrNull();
    if (sdk == nullptr || isLoadingAd || IsAdAvailable()) return;
    // A handle still held at this point has expired, so it is released before a new one can
    // overwrite it.
    Forget();
    if (!CanLoadOpenAds()) {
        isShowingAd = false;
        return;
    }
    // Set before the request, so an answer that arrives during the call clears the flag and is not
    // overwritten.
    isLoadingAd = true;
    sdk->LoadFullScreen(sdk::AdMobSdk::Format::AppOpen, AD_UNIT_ID, {},
                        [this](sdk::AdMobSdk::Handle ad, const std::string& error) {
                            isLoadingAd = false;
                            if (ad == 0) {
                                engine::Log::Line(kLog, "load failed: ", error);
                                return;
                            }
                            appOpenAd = ad;
                            loadTime = owner_.Now();
                        });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    sdk::AdMobSdk* sdk = owner_.sdkOrNull();
    if (sdk == nullptr || !IsAdAvailable() || isShowingAd) {
        engine::Log::Line(kLog, "no app-open ad to show");
        return;
    }
    sdk::AdMobSdk::FullScreenEvents events;
    events.opened = [this] {
        isShowingAd = true;
        lastShownTime = owner_.Now();
    };
    events.impression = [] { engine::Log::Line(kLog, "impression"); };
    events.closed = [this] {
        Forget();
        isShowingAd = false;
    };
    events.failedToOpen = [this](const std::string& why) {
        engine::Log::Line(kLog, "failed to open: ", why);
        Forget();
        isShowingAd = false;
        // Only the opened event moves lastShownTime, so an ad that never opened does not start the
        // interval and a replacement may load at once.
        LoadAd();
    };
    sdk->SetFullScreenEvents(appOpenAd, std::move(events));
    sdk->ShowFullScreen(appOpenAd, nullptr);
}

}  // namespace Oskerby
