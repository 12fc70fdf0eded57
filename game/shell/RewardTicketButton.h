// The reward-ticket button: watching a rewarded video grants 3 tickets, at most once
// every 30 minutes. Four times a second it redraws the time left until the next
// reward (from the stored last-reward time, so the charge runs on across scenes and
// restarts), the charge slider, whether the button can be pressed (charged and a
// video ready) and the out-of-stock notice (charged, no video, and the application
// has run for 10 s, so a network still loading at launch is not reported as empty).
// A tap guard keeps a second video from being requested while one is open. With no
// network connected that serves videos, the button stays disabled and says so in place
// of the countdown, its slider and the notice hidden.
//
// The grant does not depend on this button surviving: a video that ends after its
// scene has gone still adds its tickets to the player data.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Slider;
class Text;
class World;
}  // namespace engine

namespace game {

class RewardTicketButton : public engine::Component {
public:
    static constexpr int kRewardTickets = 3;                ///< tickets per watched video
    static constexpr double kStockNoticeAfterSeconds = 10;  ///< running time before "out of stock" may show
    static constexpr float kChargedProgress = 0.99999f;     ///< progress above this counts as charged
    static constexpr double kButtonUpDelay = 0.3;           ///< seconds after the video to the ButtonUp sound
    static constexpr double kMusicDelay = 0.1;              ///< seconds after that to resume the music

    engine::Button* buttonRewardTicket = nullptr;       ///< the reward button; not owned
    engine::Text* textRewardChargeTime = nullptr;       ///< "HH:MM:SS" left until the next reward
    engine::Slider* sliderChargeTime = nullptr;         ///< charge progress 0..1
    engine::CanvasGroup* canvasGpOutOfStock = nullptr;  ///< the notice, shown by alpha
    std::string textNoVideos = "Videos unavailable";    ///< the countdown line while no network serves videos
    float fIntervalTime = 0.25f;                        ///< seconds between refreshes
    float fCountTime = 0;                               ///< seconds since the last refresh
    bool isPushedRewardButton = false;                  ///< a video was asked for and has not answered yet

    /// Unwired; Create builds one with its button, texts, slider and notice.
    RewardTicketButton();
    ~RewardTicketButton() override;

    /// Bound to the button: asks for a rewarded video when one is ready (guarded against a second tap).
    void PushedRewardButton();
    /// Switches the rendering of the camera tagged "MainCamera" (its CameraController) on or off.
    void SetMainCameraEnabled(bool on);
    /// Redraws the text, slider, button and notice from the charge and the ads manager now.
    void Refresh();
    /// The video's answer: 3 tickets and a new charge on success; in both cases the ButtonUp
    /// sound 0.3 s later, the music 0.1 s after that, and the tap guard released.
    void RewardCallBack(bool isSuccess);

    /// Look of the built button: a nine-slice frame and the colours of the scene's interface.
    struct Style {
        engine::Sprite frame;  ///< sliced background of the button and the notice; none: plain
        float framePixelsPerUnit = 1;
        engine::Vec4 face{0.95f, 0.62f, 0.18f, 1};        ///< the button
        engine::Vec4 ink{1, 1, 1, 1};                     ///< its texts
        engine::Vec4 track{0.05f, 0.08f, 0.16f, 0.55f};   ///< the slider's empty part
        engine::Vec4 fill{0.35f, 0.85f, 0.45f, 1};        ///< the slider's charged part
        engine::Vec4 notice{0.93f, 0.38f, 0.33f, 0.95f};  ///< the out-of-stock notice
    };
    /// A reward button of `size` under `parent` ("RewardTicketButton": the button with its caption,
    /// the countdown and the charge slider, and the out-of-stock notice below it), wired to
    /// PushedRewardButton.
    static RewardTicketButton& Create(engine::World& world, engine::GameObject& parent, engine::Vec2 anchor,
                                      engine::Vec2 position, engine::Vec2 size, bool isJP, const Style& style);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Coroutine AfterVideo();

    std::shared_ptr<bool> alive_;  // false once destroyed; the ads manager's callback checks it
};

}  // namespace game
