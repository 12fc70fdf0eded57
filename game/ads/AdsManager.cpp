#include "game/ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/NullAdNetworks.h"
#include "game/player/Data.h"

namespace Oskerby {

AdsManager::AdsManager() : networks_(std::make_unique<NullAdNetworks>()) {}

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

void AdsManager::OnDestroy() {
    if (Instance(world()) == this) world().SetService<AdsManager>(nullptr);
}

void AdsManager::SetNetworks(std::unique_ptr<AdNetworks> networks) {
    networks_ = networks ? std::move(networks) : std::make_unique<NullAdNetworks>();
}

void AdsManager::SetInsteRateGameEndSource(std::function<int()> source) { insteRateGameEnd_ = std::move(source); }

int AdsManager::GetInsteRateGameEnd() const {
    return insteRateGameEnd_ ? insteRateGameEnd_() : kDefaultInsteRateGameEnd;
}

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
    if (rate == 0) return false;
    return data->playCount() % rate == 0;
}

bool AdsManager::ShowInste(std::function<void()> onClosed) {
    if (!AdsAllowed("ShowInste", true)) return false;
    return networks_->ShowInterstitial(std::move(onClosed));
}

bool AdsManager::IsRewardAdsReady() const { return networks_->IsRewardReady(); }

bool AdsManager::HasRewardNetwork() const { return networks_->ServesRewards(); }

bool AdsManager::ShowReward(std::function<void(bool)> onEnd) {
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
    onEnd = std::move(*pending);
    return fail("no network could show a video");
}

}  // namespace Oskerby
