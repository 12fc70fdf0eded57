// A stand-in for the ad networks that holds a rewarded video when told to and lets
// the test end it, with or without the reward, as a real network would report it.
// Everything else behaves as with no network connected.
#pragma once

#include <functional>
#include <utility>

#include "game/ads/AdNetworks.h"

namespace adstest {

class FakeRewardNetworks : public Oskerby::AdNetworks {
public:
    /// A rewarded video is loaded.
    bool ready = false;
    /// Videos started so far.
    int shown = 0;

    void HideBanner() override {}
    void LoadRect() override {}
    bool ShowRect() override { return false; }
    void LoadInterstitial() override {}
    bool ShowInterstitial(std::function<void()>) override { return false; }
    void LoadReward() override {}
    bool IsRewardReady() const override { return ready; }
    void LoadOpenAd() override {}
    bool ShowReward(std::function<void(bool)> onEnd) override {
        if (!ready) return false;
        ++shown;
        ready = false;
        onEnd_ = std::move(onEnd);
        return true;
    }

    /// A video is on screen and has not ended yet.
    bool playing() const { return static_cast<bool>(onEnd_); }
    /// Ends the video on screen; `rewarded` tells whether it was watched to the end.
    void Finish(bool rewarded) {
        if (!onEnd_) return;
        auto end = std::move(onEnd_);
        onEnd_ = nullptr;
        end(rewarded);
    }
    /// Reports the end once more, as a faulty network might.
    void ReportAgain(bool rewarded) {
        if (last_) last_(rewarded);
    }
    /// Keeps the callback of the video on screen for ReportAgain.
    void KeepForReportAgain() { last_ = onEnd_; }

private:
    std::function<void(bool)> onEnd_;
    std::function<void(bool)> last_;
};

}  // namespace adstest
