// An AdMob SDK the test drives by hand: banner views and full-screen ads are
// numbered handles; loads wait until the test fills or fails them; the adapter's
// event handlers are kept so the test can raise the SDK's events, and a destroyed
// view or ad raises nothing more.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/ads/AdMobSdk.h"

namespace adstest {

class ScriptedAdMobSdk : public sdk::AdMobSdk {
public:
    struct View {
        std::string unit;
        Size size;
        Position position;
        BannerEvents events;
        int loads = 0;
        bool visible = false;
    };
    struct Ad {
        Format format;
        std::string unit;
        FullScreenEvents events;
        bool canShow = true;
        int shows = 0;
        std::function<void()> onReward;
    };
    struct PendingLoad {
        Format format;
        std::string unit;
        Request request;
        LoadDone done;
    };

    int initializeCalls = 0;
    bool mainThreadAsked = false;
    std::function<void()> onInitialized;
    std::vector<std::string> testDevices;
    std::map<Handle, View> views;
    std::map<Handle, Ad> ads;
    std::vector<PendingLoad> pending;
    std::vector<Request> viewRequests;
    std::function<void(AppState)> appState;
    int destroyedViews = 0;

    void RaiseAdEventsOnMainThread() override { mainThreadAsked = true; }
    void Initialize(std::function<void()> done) override {
        ++initializeCalls;
        onInitialized = std::move(done);
    }
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDevices = ids; }
    Size AnchoredAdaptiveBannerSize() override { return {360, 56}; }
    Handle CreateBannerView(const std::string& unit, Size size, Position position, BannerEvents events) override {
        const Handle h = next_++;
        views[h] = View{unit, size, position, std::move(events)};
        return h;
    }
    void LoadBannerView(Handle view, const Request& request) override {
        ++views.at(view).loads;
        viewRequests.push_back(request);
    }
    void ShowBannerView(Handle view) override { views.at(view).visible = true; }
    void HideBannerView(Handle view) override { views.at(view).visible = false; }
    void DestroyBannerView(Handle view) override {
        views.erase(view);
        ++destroyedViews;
    }
    void LoadFullScreen(Format format, const std::string& unit, const Request& request, LoadDone done) override {
        pending.push_back({format, unit, request, std::move(done)});
    }
    bool CanShowAd(Handle ad) const override {
        const auto it = ads.find(ad);
        return it != ads.end() && it->second.canShow;
    }
    void SetFullScreenEvents(Handle ad, FullScreenEvents events) override { ads.at(ad).events = std::move(events); }
    void ShowFullScreen(Handle ad, std::function<void()> onReward) override {
        ++ads.at(ad).shows;
        ads.at(ad).onReward = std::move(onReward);
    }
    void DestroyFullScreen(Handle ad) override { ads.erase(ad); }
    void SetAppStateListener(std::function<void(AppState)> listener) override { appState = std::move(listener); }

    /// Answers the oldest pending load of `format` with a fresh ad (`fill`) or an error; the ad's handle or 0.
    Handle Answer(Format format, bool fill) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->format != format) continue;
            PendingLoad load = std::move(*it);
            pending.erase(it);
            if (!fill) {
                load.done(0, "no fill");
                return 0;
            }
            const Handle h = next_++;
            Ad& ad = ads[h];
            ad.format = format;
            ad.unit = load.unit;
            load.done(h, {});
            return h;
        }
        return 0;
    }
    /// Pending loads of `format`.
    int Pending(Format format) const {
        int n = 0;
        for (const auto& p : pending) n += p.format == format;
        return n;
    }
    /// Raises one event of an ad, if it still exists (copied first: the handler may destroy it).
    void Opened(Handle ad) {
        Raise(ad, [](FullScreenEvents& e) {
            if (e.opened) e.opened();
        });
    }
    void Closed(Handle ad) {
        Raise(ad, [](FullScreenEvents& e) {
            if (e.closed) e.closed();
        });
    }
    void FailedToOpen(Handle ad) {
        Raise(ad, [](FullScreenEvents& e) {
            if (e.failedToOpen) e.failedToOpen("broken");
        });
    }
    void Reward(Handle ad) {
        const auto it = ads.find(ad);
        if (it != ads.end() && it->second.onReward) it->second.onReward();
    }
    /// The only banner view of `unit`, or 0.
    Handle ViewOf(const std::string& unit) const {
        for (const auto& [h, v] : views)
            if (v.unit == unit) return h;
        return 0;
    }

private:
    template <class F>
    void Raise(Handle ad, F f) {
        const auto it = ads.find(ad);
        if (it == ads.end()) return;
        FullScreenEvents copy = it->second.events;
        f(copy);
    }
    Handle next_ = 1;
};

}  // namespace adstest
