#include "game/ads/AdsManager.h"

namespace Oskerby {

namespace {
AdsManager* g_instance = nullptr;
}

AdsManager* AdsManager::Instance() { return g_instance; }

void AdsManager::HideBanner() {}
void AdsManager::LoadInste() {}
void AdsManager::ShowRect() {}
void AdsManager::LoadRect() {}
void AdsManager::LoadOpenAd() {}
void AdsManager::LoadReward() {}
bool AdsManager::IsHitGameEndInterstitialDisplay() const { return false; }
bool AdsManager::ShowInste(std::function<void()> /*onClosed*/) { return false; }
bool AdsManager::IsReadyReward() const { return false; }

}  // namespace Oskerby
