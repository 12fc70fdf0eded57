/*
 * Drives the SDK for two placements and turns its notifications into one loaded flag and one
 * single-use end callback per placement. The order is start, load, show: loads wait for
 * isInitComplete, and shows wait for the flag that OnAdLoaded raises. Notifications are matched by
 * comparing the placement id with unitIDInste and unitIDReward, so an unknown id changes no state.
 */
#include "game/ads/AdsVideoNet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdsManager.h"

namespace Oskerby {

namespace {
constexpr const char* kLog = "AdsVideoNet";
}

AdsVideoNet::AdsVideoNet() = default;
AdsVideoNet::~AdsVideoNet() = default;

void AdsVideoNet::InitializeAds() {
    if (isInitComplete) return;
    if (!sdk_) {
        engine::Log::Line(kLog, "InitializeAds: no SDK");
        return;
    }
    const AdsManager* manager = gameObject().GetComponent<AdsManager>();
    const AdConsent* consent = manager ? manager->consent : nullptr;
    // Only a player under GDPR who has not allowed personalised ads counts as refusing; a player
    // outside GDPR is reported as "true".
    const bool refused = consent && consent->IsGDPR() && !consent->CanShowPersonalizedAds();
    sdk_->SetMetaData("gdpr", "consent", refused ? "false" : "true");
    // Only a completed start stops a repeat, so a call while one runs starts it again.
    sdk_->Initialize(videoNetGameID, isVideoNetTestMode, this);
}

void AdsVideoNet::LoadVideoNetInste() {
    // isInitComplete also stands in for a null check on sdk_, since it is raised only in
    // OnInitializationComplete, which the SDK calls.
    if (isInitComplete && !isLoadedVideoNetInste) sdk_->Load(unitIDInste, this);
}

void AdsVideoNet::LoadVideoNetReward() {
    if (isInitComplete && !isLoadedVideoNetReward) sdk_->Load(unitIDReward, this);
}

// True means the SDK was asked to show, not that the ad appeared. A later failure arrives in
// OnShowFailure, which still runs the end callback.
bool AdsVideoNet::ShowVideoNetInste() {
    if (!isLoadedVideoNetInste || !sdk_) return false;
    sdk_->Show(unitIDInste, this);
    return true;
}

bool AdsVideoNet::ShowVideoNetReward() {
    if (!isLoadedVideoNetReward || !sdk_) return false;
    sdk_->Show(unitIDReward, this);
    return true;
}

void AdsVideoNet::OnInitializationComplete() { isInitComplete = true; }

void AdsVideoNet::OnInitializationFailed(const std::string& error, const std::string& message) {
    // Leaving this false lets a later InitializeAds call try again.
    isInitComplete = false;
    engine::Log::Line(kLog, "initialisation failed: ", error, " ", message);
}

void AdsVideoNet::OnAdLoaded(const std::string& placementId) {
    if (placementId == unitIDInste) isLoadedVideoNetInste = true;
    if (placementId == unitIDReward) isLoadedVideoNetReward = true;
}

void AdsVideoNet::OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                                   const std::string& message) {
    if (placementId == unitIDInste) isLoadedVideoNetInste = false;
    if (placementId == unitIDReward) isLoadedVideoNetReward = false;
    engine::Log::Line(kLog, "load failed: ", placementId, " ", error, " ", message);
}

void AdsVideoNet::OnShowStart(const std::string& placementId) {
    // The ad is used up; the next load request fetches a new one.
    if (placementId == unitIDInste) isLoadedVideoNetInste = false;
    if (placementId == unitIDReward) isLoadedVideoNetReward = false;
}

void AdsVideoNet::OnShowClick(const std::string& placementId) { engine::Log::Line(kLog, "clicked: ", placementId); }

void AdsVideoNet::OnShowComplete(const std::string& placementId, CompletionState state) {
    if (placementId == unitIDInste) {
        // Cleared before the callback runs, so a callback that asks for the next load is not
        // turned away by the old flag.
        isLoadedVideoNetInste = false;
        EndInste();
    } else if (placementId == unitIDReward) {
        isLoadedVideoNetReward = false;
        // Every state other than Completed reports false, but the callback still runs, so the
        // caller is not left waiting.
        EndReward(state == CompletionState::Completed);
    }
}

void AdsVideoNet::OnShowFailure(const std::string& placementId, const std::string& error, const std::string& message) {
    engine::Log::Line(kLog, "show failed: ", placementId, " ", error, " ", message);
    if (placementId == unitIDInste) {
        isLoadedVideoNetInste = false;
        // The show method has already returned true by now, so this is how the caller learns that
        // it can go on.
        EndInste();
    } else if (placementId == unitIDReward) {
        isLoadedVideoNetReward = false;
        EndReward(false);
    }
}

// The callback is taken out before it runs, so a callback that starts the next show (and
// stores a new one) keeps it.
void AdsVideoNet::EndInste() {
    if (!callbackInsteEnd) return;
    auto callback = std::move(callbackInsteEnd);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; the check
    // above relies on empty meaning nothing to run.
    callbackInsteEnd = nullptr;
    callback();
}

void AdsVideoNet::EndReward(bool rewarded) {
    if (!callbackRewardEnd) return;
    auto callback = std::move(callbackRewardEnd);
    callbackRewardEnd = nullptr;
    callback(rewarded);
}

}  // namespace Oskerby
