/*
 * Answers requests with a log line and, for the show calls, with false, which AdsManager turns
 * into its own failure result.
 */
#include "game/ads/NullAdNetworks.h"

#include "engine/core/Log.h"

namespace Oskerby {

namespace {
// The text passed in names the dropped action and starts the message under the "ads" tag.
void NotConnected(const char* what) { engine::Log::Line("ads", what, ": no network connected"); }
}  // namespace

void NullAdNetworks::HideBanner() { NotConnected("hide banner and rectangle adverts"); }
void NullAdNetworks::LoadBanner() { NotConnected("load a banner advert"); }

bool NullAdNetworks::ShowBanner() {
    NotConnected("show a banner advert");
    return false;
}

void NullAdNetworks::LoadRect() { NotConnected("load a rectangle advert"); }

bool NullAdNetworks::ShowRect() {
    NotConnected("show a rectangle advert");
    return false;
}

void NullAdNetworks::LoadInterstitial() { NotConnected("load interstitials"); }

bool NullAdNetworks::ShowInterstitial(std::function<void()> /*onClosed*/) {
    NotConnected("show an interstitial");
    // Returning false promises that the callback will not run, so AdsManager::ShowInste can pass
    // the result straight on.
    return false;
}

bool NullAdNetworks::ShowReward(std::function<void(bool)> /*onEnd*/) {
    NotConnected("show a rewarded video");
    // AdsManager::ShowReward still holds the callback and answers it with false itself.
    return false;
}

void NullAdNetworks::LoadReward() { NotConnected("load rewarded videos"); }
void NullAdNetworks::LoadOpenAd() { NotConnected("load the app-open advert"); }

}  // namespace Oskerby
