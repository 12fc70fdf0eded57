// What the AdMob adapter needs from the AdMob SDK, and nothing more: start-up,
// test devices, banner views (adaptive at the bottom, or custom size and place),
// full-screen ads (interstitial, rewarded, app-open) loaded by unit id, and the
// application's background/foreground notices. A phone build puts the vendor SDK
// behind this; the desktop serves house adverts through it. Every callback runs on
// the engine's main thread, never from inside the call that registered it unless
// the call says so.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class AdMobSdk {
public:
    /// A load request; the adapter's own loads carry the keyword "game".
    struct Request {
        std::vector<std::string> keywords;
    };
    /// Banner size in density-independent units.
    struct Size {
        int width = 0;
        int height = 0;
    };
    /// Where a banner view goes: the bottom of the screen, or (x, y) in density-independent
    /// units from the top-left.
    struct Position {
        bool bottom = true;
        int x = 0;
        int y = 0;
    };
    /// Events of one banner view.
    struct BannerEvents {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> loadFailed;
        std::function<void()> impression;
        std::function<void()> clicked;
    };
    /// Events of one full-screen ad.
    struct FullScreenEvents {
        std::function<void()> opened;
        std::function<void()> closed;
        std::function<void(const std::string& error)> failedToOpen;
        std::function<void()> impression;
        /// Rewarded ads only: the revenue of a show.
        std::function<void(double value, const std::string& currency)> paid;
    };
    /// The kinds of full-screen ad.
    enum class Format { Interstitial, Rewarded, AppOpen };
    /// Where the application went.
    enum class AppState { Background, Foreground };
    /// A banner view or a loaded full-screen ad; 0 is none.
    using Handle = int;
    /// The ad, or 0 and the error.
    using LoadDone = std::function<void(Handle ad, const std::string& error)>;

    virtual ~AdMobSdk() = default;

    /// Asks for every later event on the engine's main thread.
    virtual void RaiseAdEventsOnMainThread() = 0;
    /// Starts the SDK; `onComplete` runs once it has started (whatever its adapters report).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Devices that get test adverts.
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    /// The anchored adaptive banner size at the full screen width in the current orientation.
    virtual Size AnchoredAdaptiveBannerSize() = 0;

    /// Creates a hidden banner view; events arrive on `events`.
    virtual Handle CreateBannerView(const std::string& unitId, Size size, Position position, BannerEvents events) = 0;
    /// Loads, shows and hides a banner view.
    virtual void LoadBannerView(Handle view, const Request& request) = 0;
    virtual void ShowBannerView(Handle view) = 0;
    virtual void HideBannerView(Handle view) = 0;
    /// The view and its events are gone; no event of it arrives after this. May be called from
    /// inside one of the view's own events.
    virtual void DestroyBannerView(Handle view) = 0;

    /// Loads a full-screen ad of `format`; `done` runs once.
    virtual void LoadFullScreen(Format format, const std::string& unitId, const Request& request, LoadDone done) = 0;
    /// True when the loaded ad may be shown now.
    virtual bool CanShowAd(Handle ad) const = 0;
    /// Replaces the ad's event handlers.
    virtual void SetFullScreenEvents(Handle ad, FullScreenEvents events) = 0;
    /// Shows the ad; `onReward` (rewarded ads) runs when the SDK grants the reward.
    virtual void ShowFullScreen(Handle ad, std::function<void()> onReward) = 0;
    /// The ad and its events are gone; no event of it arrives after this. May be called from
    /// inside one of the ad's own events.
    virtual void DestroyFullScreen(Handle ad) = 0;

    /// `listener` hears every move of the application to the background and back.
    virtual void SetAppStateListener(std::function<void(AppState)> listener) = 0;
};

}  // namespace sdk
