/*
 * Runs a button that trades a watched video for tickets, and builds its interface. Update calls
 * Refresh at a fixed interval, which derives what is shown from the player data and the ads
 * manager. A tap passes through PushedRewardButton to the ads manager, whose answer comes back to
 * RewardCallBack, or straight to GrantReward if the component has gone by then. The shared flag
 * alive_ decides between the two, and isPushedRewardButton stays set from the request to the
 * answer.
 */
#include "game/shell/RewardTicketButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/ads/AdsManager.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Null when there is no AppManager or it holds no player data; callers check before use.
Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}

bool VideoReady(const engine::World& world) {
    const Oskerby::AdsManager* ads = Oskerby::AdsManager::Instance(world);
    return ads != nullptr && ads->IsRewardAdsReady();
}

// Asks whether a video could ever come, where VideoReady asks whether one can be shown now.
// Refresh treats the two differently: no network hides the slider, no ready video may raise the
// notice.
bool VideosServed(const engine::World& world) {
    const Oskerby::AdsManager* ads = Oskerby::AdsManager::Instance(world);
    return ads != nullptr && ads->HasRewardNetwork();
}

// The reward itself: it belongs to the player, not to the button that asked for it.
void GrantReward(const engine::World& world, bool isSuccess) {
    engine::Log::Line("RewardTicketButton", "RewardCallBack:", isSuccess ? "True" : "False");
    if (!isSuccess) return;
    // Looked up when the video ends, not when it was requested, since the scene may have changed
    // in between.
    Data* data = PlayerData(world);
    if (data == nullptr) {
        engine::Log::Line("RewardTicketButton", "no player data to add the reward tickets to");
        return;
    }
    // The tickets and the new reward time belong together: without the second, the charge would
    // stay full and another video could be asked for at once.
    data->AddSwingRetryTicket(RewardTicketButton::kRewardTickets);
    data->SetLastRewardedTime();
}

}  // namespace

// The flag lives on the heap and the ads callback holds its own share, so it can still be read
// after this component is gone.
RewardTicketButton::RewardTicketButton() : alive_(std::make_shared<bool>(true)) {}

RewardTicketButton::~RewardTicketButton() { *alive_ = false; }

void RewardTicketButton::OnDestroy() { *alive_ = false; }

// Back on screen (its panel slid in), it shows the charge as it is now, not as it was.
void RewardTicketButton::OnEnable() {
    fCountTime = 0;
    Refresh();
}

// Both parts must be wired before this runs, as neither pointer is checked. The button stays
// unpressable until the next Refresh decides.
void RewardTicketButton::Start() {
    buttonRewardTicket->interactable = false;
    canvasGpOutOfStock->alpha = 0;
}

void RewardTicketButton::Update() {
    fCountTime += static_cast<float>(world().time().deltaTime());
    // With frames of 0.1 s and the default 0.25 s interval, the sum goes 0.1, 0.2, 0.3 and the
    // third frame refreshes. The surplus 0.05 s is dropped by the reset to 0, so a long frame
    // causes one refresh, not several.
    if (fCountTime < fIntervalTime) return;
    Refresh();
    fCountTime = 0;
}

void RewardTicketButton::Refresh() {
    const Data* data = PlayerData(world());
    if (data == nullptr) return;
    // Without a network that could ever have a video, a full charge beside a daily "no videos"
    // notice would only look broken: the button says what is so instead.
    const bool served = VideosServed(world());
    // Compared first, so SetActive is called only when the state really changes.
    if (sliderChargeTime != nullptr && sliderChargeTime->gameObject().activeSelf() != served)
        sliderChargeTime->gameObject().SetActive(served);
    if (!served) {
        if (buttonRewardTicket != nullptr) buttonRewardTicket->interactable = false;
        if (textRewardChargeTime != nullptr) textRewardChargeTime->text = textNoVideos;
        // Cleared here too, because an earlier refresh may have left the notice showing while a
        // network was still connected.
        if (canvasGpOutOfStock != nullptr) canvasGpOutOfStock->alpha = 0;
        return;
    }
    float progress = 0;
    // Also fills progress, which the lines below depend on.
    const std::string left = data->TimeStringOfRewardChargeTime(progress);
    const bool ready = VideoReady(world());
    // The margin lets a charge that rounds to just under 1 count as full: 0.999995 passes, 0.9999
    // does not.
    const bool charged = progress > kChargedProgress;
    // The first refresh comes from OnEnable inside Create's AddComponent, before its parts are wired.
    if (buttonRewardTicket != nullptr) buttonRewardTicket->interactable = charged && ready;
    // Set without notifying, so a redraw does not look like a change made by the player.
    if (sliderChargeTime != nullptr) sliderChargeTime->SetValueWithoutNotify(progress);
    if (textRewardChargeTime != nullptr) textRewardChargeTime->text = left;
    if (canvasGpOutOfStock != nullptr) {
        // Charged with no video ready at 8 s of running time shows nothing; the same state at 12 s
        // shows the notice.
        const bool outOfStock = charged && !ready && world().time().unscaledTime() >= kStockNoticeAfterSeconds;
        canvasGpOutOfStock->alpha = outOfStock ? 1.0f : 0.0f;
    }
}

void RewardTicketButton::PushedRewardButton() {
    if (isPushedRewardButton) return;
    isPushedRewardButton = true;
    Oskerby::AdsManager* ads = Oskerby::AdsManager::Instance(world());
    if (ads == nullptr || !ads->IsRewardAdsReady()) {
        // Nothing was asked for, so nothing will answer: a later tap may try again.
        isPushedRewardButton = false;
        return;
    }
    SoundManager* sound = SoundManager::Instance(world());
    if (sound != nullptr) {
        sound->PlaySE(SEID::ButtonOn);
        sound->PauseBGM();
    }
    // Taken now because world() needs a living component, and the callback may run after this one
    // is destroyed.
    engine::World& w = world();
    ads->ShowReward([this, alive = alive_, &w](bool isSuccess) {
        // Nothing of this component may be touched until the flag has been read; the captured
        // pointer may be stale.
        if (*alive) {
            RewardCallBack(isSuccess);
            return;
        }
        // No coroutine can run on a destroyed component, so the ButtonUp sound is left out and the
        // music resumes without delay.
        GrantReward(w, isSuccess);
        if (SoundManager* s = SoundManager::Instance(w)) s->ResumeBGM();
    });
}

// The grant comes first so that Refresh already sees the new reward time and disables the button.
// The tap guard is released at once and does not wait for the sounds.
void RewardTicketButton::RewardCallBack(bool isSuccess) {
    GrantReward(world(), isSuccess);
    StartCoroutine(AfterVideo());
    isPushedRewardButton = false;
    Refresh();
}

// Real time: the video may have ended while the game was paused, and the music must come back.
engine::Coroutine RewardTicketButton::AfterVideo() {
    co_await engine::WaitForSecondsRealtime(kButtonUpDelay);
    if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::ButtonUp);
    // Counted from the ButtonUp sound, so the music returns about 0.4 s after the answer. The
    // sound manager is looked up again after each wait, as it may have changed meanwhile.
    co_await engine::WaitForSecondsRealtime(kMusicDelay);
    if (SoundManager* s = SoundManager::Instance(world())) s->ResumeBGM();
}

// The camera controller belongs to the play layer above this one; what its switch does is
// turn the Camera on its object on or off, so that is done here directly.
void RewardTicketButton::SetMainCameraEnabled(bool on) {
    engine::GameObject* go = world().FindWithTag("MainCamera");
    if (go == nullptr || go->GetComponentByName("CameraController") == nullptr) return;
    if (auto* cam = go->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

// ---- building -------------------------------------------------------------------------

namespace {

engine::GameObject& Rect(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size) {
    return engine::CreateUiObject(w, name, parent, anchor, pos, size);
}

engine::Image& Frame(engine::GameObject& go, const RewardTicketButton::Style& style, engine::Vec4 color) {
    auto& img = go.AddComponent<engine::Image>();
    img.color = color;
    if (style.frame.texture != nullptr) {
        img.sprite = style.frame;
        // Must follow the sprite assignment, which would otherwise overwrite it with the frame's
        // own value.
        img.sprite.pixelsPerUnit = style.framePixelsPerUnit;
        img.type = engine::Image::Type::Sliced;
    }
    return img;
}

engine::Text& Label(engine::World& w, engine::GameObject& parent, const char* name, const std::string& text, int size,
                    engine::Vec4 color) {
    engine::GameObject& go = engine::CreateStretchedUiObject(w, name, parent);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.wrap = false;
    // The label lies over the button, so it must not catch taps meant for it.
    t.raycastTarget = false;
    t.effect = engine::TextStyle::Effect::Shadow;
    t.effectColor = engine::Vec4(0, 0, 0, 0.35f);
    t.effectDistance = engine::Vec2(0, -2);
    return t;
}

}  // namespace

RewardTicketButton& RewardTicketButton::Create(engine::World& w, engine::GameObject& parent, engine::Vec2 anchor,
                                               engine::Vec2 position, engine::Vec2 size, bool isJP,
                                               const Style& style) {
    using engine::Vec2;
    engine::GameObject& root = Rect(w, "RewardTicketButton", parent, anchor, position, size);
    auto& reward = root.AddComponent<RewardTicketButton>();
    reward.textNoVideos = isJP ? "動画は利用できません" : "Videos unavailable";

    engine::GameObject& buttonGo = engine::CreateStretchedUiObject(w, "Button", root);
    Frame(buttonGo, style, style.face);
    auto& button = buttonGo.AddComponent<engine::Button>();
    button.transition = engine::Selectable::Transition::ColorTint;
    button.onClick.AddListener([&reward] { reward.PushedRewardButton(); });
    reward.buttonRewardTicket = &button;

    const float h = size.y;
    engine::GameObject& caption =
        Rect(w, "Caption", buttonGo, Vec2(0.5f, 1), Vec2(0, -h * 0.27f), Vec2(size.x, h * 0.4f));
    // The smaller of a height and a width limit, so the unwrapped caption fits narrow buttons: at
    // height 120 the first gives 31.2; a width of 230 gives 20, which wins, while 460 gives 40 and
    // the size is 31.
    const int captionSize = int(std::min(h * 0.26f, size.x / 11.5f));
    Label(w, caption, "Text", isJP ? "▶ 動画で +3 チケット" : "▶ Video: +3 tickets", captionSize, style.ink);

    engine::GameObject& time =
        Rect(w, "ChargeTime", buttonGo, Vec2(0.5f, 0), Vec2(0, h * 0.38f), Vec2(size.x, h * 0.3f));
    reward.textRewardChargeTime = &Label(w, time, "TextRewardChargeTime", "00:00:00", int(h * 0.2f), style.ink);

    engine::GameObject& sliderGo =
        Rect(w, "SliderChargeTime", buttonGo, Vec2(0.5f, 0), Vec2(0, h * 0.13f), Vec2(size.x - 36, h * 0.1f));
    // A default Style has no frame texture, so the track and the fill are drawn as plain
    // rectangles.
    Frame(sliderGo, Style{}, style.track).raycastTarget = false;
    engine::GameObject& fillGo = engine::CreateStretchedUiObject(w, "Fill", sliderGo);
    Frame(fillGo, Style{}, style.fill).raycastTarget = false;
    auto& slider = sliderGo.AddComponent<engine::Slider>();
    slider.fillRect = fillGo.GetComponent<engine::RectTransform>();
    slider.interactable = false;  // a gauge, not a control
    slider.transition = engine::Selectable::Transition::None;
    reward.sliderChargeTime = &slider;

    engine::GameObject& notice =
        Rect(w, "OutOfStock", root, Vec2(0.5f, 0), Vec2(0, -h * 0.3f), Vec2(size.x, h * 0.42f));
    Frame(notice, style, style.notice).raycastTarget = false;
    Label(w, notice, "Text", isJP ? "動画が在庫切れです" : "No videos right now", int(h * 0.2f), style.ink);
    auto& group = notice.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    // Alpha 0 only makes the notice invisible; this keeps it from taking taps whether shown or
    // not.
    group.blocksRaycasts = false;
    group.interactable = false;
    reward.canvasGpOutOfStock = &group;
    reward.Refresh();  // the first frame already shows the state, not the placeholders
    return reward;
}

}  // namespace game
