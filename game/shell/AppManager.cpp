#include "game/shell/AppManager.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/online/MyWebRequest.h"
#include "game/online/RemoteConfigLoader.h"
#include "game/player/Data.h"
#include "game/player/WebRequestData.h"
#include "game/shell/ConsentGate.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogBuilder.h"
#include "game/shell/DialogConfirmKey.h"
#include "game/shell/DialogScript.h"
#include "game/shell/TicketButton.h"
#include "game/shell/UserIdentity.h"

namespace game {

namespace {
constexpr const char* kLog = "AppManager";
constexpr const char* kHashtagsJP = "#パターゴルフ #Kelvarin ";
constexpr const char* kHashtagsEN = "#puttgolf #golf #minigolf #kelvarin ";
}  // namespace

AppManager* AppManager::Instance(const engine::World& world) { return world.GetService<AppManager>(); }

GamePhase& AppManager::currentGamePhase(const engine::World& world) { return world.State<AppState>().currentGamePhase; }

int& AppManager::currentSelectLevel(const engine::World& world) { return world.State<AppState>().currentSelectLevel; }

void AppManager::Awake() {
    if (AppManager* first = Instance(world()); first != nullptr && first != this) {
        // A second base scene never replaces the first manager.
        world().Destroy(gameObject());
        return;
    }
    world().SetService<AppManager>(this);
    world().DontDestroyOnLoad(gameObject());
    currentGamePhase(world()) = GamePhase::Launch;
    Data = gameObject().GetComponent<game::Data>();
    WebRequest = gameObject().GetComponent<MyWebRequest>();
    WebConf = gameObject().GetComponent<RemoteConfigLoader>();
    userIdentity = gameObject().GetComponent<UserIdentity>();
    UmpMng = gameObject().GetComponent<ConsentGate>();
    ReclaimConsentCallback();
    BuildFadeCanvas();
    BuildCommonMessageDialog();
    // On this object, Enter confirms dialogs in every scene.
    gameObject().AddComponent<DialogConfirmKey>();
    if (Data) {
        Data->SetDrawTicketsHook([this](bool withAnime) { DrawTickets(withAnime); });
        Data->LoadData();
    } else {
        engine::Log::Line(kLog, "no Data beside the manager; the player data is not loaded");
    }
}

void AppManager::OnDestroy() {
    if (Instance(world()) != this) return;
    if (Data) Data->SetDrawTicketsHook(nullptr);
    if (UmpMng) UmpMng->SetCallbackConsentFormEnd(nullptr);
    world().SetService<AppManager>(nullptr);
}

void AppManager::BuildFadeCanvas() {
    engine::GameObject& canvas =
        engine::CreateCanvas(world(), "FadeCanvas", DialogBuilder::kReference, 0.5f, kFadeSortingOrder);
    canvas.transform().SetParent(&transform(), false);
    fadeCanvas = &canvas.AddComponent<engine::CanvasGroup>();
    fadeCanvas->alpha = 0;
    // The overlay takes the pointer while it is up, so nothing behind it is tapped mid-change.
    engine::GameObject& cover = engine::CreateStretchedUiObject(world(), "FadeImage", canvas);
    cover.AddComponent<engine::Image>().color = engine::Vec4(0, 0, 0, 1);
    canvas.SetActive(false);
}

void AppManager::BuildCommonMessageDialog() {
    engine::GameObject& canvas =
        engine::CreateCanvas(world(), "CommonMessageCanvas", DialogBuilder::kReference, 0.5f, kDialogSortingOrder);
    canvas.transform().SetParent(&transform(), false);
    dialogCommonMessage = &DialogBuilder::CreateDialogScript(world(), canvas, "DialogCommonMessage", "");
    for (engine::Text* t : dialogCommonMessage->gameObject().GetComponentsInChildren<engine::Text>(true)) {
        if (t->gameObject().name() == "Message") textDialogMessage = t;
    }
}

void AppManager::StartBaseScene() {
    engine::Log::Line(kLog, "Start AppManager");
    LoadWebConfig();
    DoLoadScene();
    SetTargetFrameRateHigh();
    CreateUserIDorSendLoginLog();
}

void AppManager::CreateUserIDorSendLoginLog() {
    if (!Data) return;
    if (!Data->userID().empty()) {
        SendLoginLog();
        return;
    }
    if (!userIdentity) return;
    userIdentity->GetNewUserID([this](const WebRequestData* webdata) { CallbackCreateUserID(webdata); });
}

// The four-digit code stays in the player data and is sent nowhere. No login log goes
// out in the launch that made the id; the first one follows on the next launch.
void AppManager::CallbackCreateUserID(const WebRequestData* webdata) {
    if (!Data || webdata == nullptr) return;
    const std::string userid = webdata->userid.value_or("");
    engine::Log::Line(kLog, "errcd:", webdata->errcd, " userid:", userid);
    if (webdata->errcd != 0) return;
    // A success without an id would store an empty one, which reads as "no id yet" anyway.
    if (userid.empty()) return;
    char pw[8];
    std::snprintf(pw, sizeof pw, "%04d", world().random().Range(0, 10000));
    Data->SetUserIDPW(userid, pw);
}

void AppManager::SendLoginLog() {
    if (isLoginLogSent || !Data) return;
    isLoginLogSent = true;
    if (Data->userID().empty()) engine::Log::Line(kLog, "userID IsNullOrEmpty");
    const std::string uid = Data->userID().empty() ? std::string(1, '0') : Data->userID();
    if (!userIdentity) return;
    userIdentity->SendLoginLog(uid, Data->playCount(), Data->ticketCount(), Data->UnlockCourseMax(),
                               Data->GetStarCountAll());
}

void AppManager::ReclaimConsentCallback() {
    if (UmpMng) UmpMng->SetCallbackConsentFormEnd([this] { CallbackConsentFormEnd(); });
}

void AppManager::CallbackConsentFormEnd() {
    engine::Log::Line(kLog, "UmpManager  callback AppManager.CallbackConsentFormEnd()");
    if (!UmpMng || !UmpMng->CanRequestAds()) {
        engine::Log::Line(kLog, "UmpMng.CanRequestAds() is FALSE");
        return;
    }
    if (initializeAdSDKs) initializeAdSDKs();
}

void AppManager::LoadWebConfig() {
    // A run with no configuration host has nothing to load and nothing to retry.
    if (!WebConf || !WebConf->CanConnect()) return;
    if (WebConf->Loaded() && !WebConf->Error()) {
        CallbackWebConfigLoaded();
        return;
    }
    StartCoroutine(WebConf->ConnectConfigFile([this] { CallbackWebConfigLoaded(); }));
}

// The retries never stop while the configuration keeps failing, and the delay is
// never reset within a run: 3, 6, 12 ... up to 300 seconds apart.
void AppManager::CallbackWebConfigLoaded() {
    const bool error = WebConf && WebConf->Error();
    engine::Log::Line(kLog, " CallbackWebConfigLoaded (AppManager) error:", error);
    if (!error) {
        engine::Log::Line(kLog, "NO ERROR");
        return;
    }
    StartCoroutine(RetryWebConfigAfter(retryWebConfigDelaySec));
    retryWebConfigDelaySec = std::min(retryWebConfigDelaySec * 2, kWebConfigRetryMaxSec);
}

engine::Coroutine AppManager::RetryWebConfigAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    LoadWebConfig();
}

// This engine opens one scene at a time, so "Base" is always the only one open here
// and the title follows the configuration wait.
void AppManager::DoLoadScene() { LoadTitleScene(); }

void AppManager::LoadTitleScene() { StartCoroutine(WaitForWebConfigThenTitle()); }

// Without a loader, or with one that has no host to ask, there is nothing to wait for, so
// the first check goes on at once; a player never waits 6.6 s for a configuration that
// cannot come. A configuration that is already at hand when the wait begins needs no first
// 0.3 s either: that check runs at once and the title's fade starts in the launch's first frame.
engine::Coroutine AppManager::WaitForWebConfigThenTitle() {
    auto nothingToWaitFor = [this] { return WebConf == nullptr || !WebConf->CanConnect(); };
    for (bool first = true;; first = false) {
        if (!first || nothingToWaitFor() || !WebConf->Loaded())
            co_await engine::WaitForSeconds(kWebConfigCheckInterval);
        engine::Log::Line(kLog, "cntWaitingWebConfigLoaded:", cntWaitingWebConfigLoaded);
        if (nothingToWaitFor() || WebConf->Loaded() || cntWaitingWebConfigLoaded >= kWebConfigCheckMax) break;
        ++cntWaitingWebConfigLoaded;
    }
    LoadScene("Title");
    currentGamePhase(world()) = GamePhase::BeforeTitle;
}

void AppManager::SetTargetFrameRateHigh() {
    engine::Log::Line(kLog, "SetTargetFrameRate(60)");
    SetTargetFrameRate(60);
}

void AppManager::SetTargetFrameRateLow() {
    engine::Log::Line(kLog, "SetTargetFrameRate(30)");
    SetTargetFrameRate(30);
}

void AppManager::SetTargetFrameRateVeryLow() {
    engine::Log::Line(kLog, "SetTargetFrameRate(15)");
    SetTargetFrameRate(15);
}

void AppManager::SetTargetFrameRate(int fps) { world().time().SetTargetFrameRate(fps); }

bool AppManager::IsJP() const { return DeviceInfo::Of(world()).isJP; }

int AppManager::CheckNetwork() const { return platform_ ? static_cast<int>(platform_->internetReachability()) : 0; }

void AppManager::CheckAliveServer(std::function<void(const WebRequestData*)> callback) {
    if (WebRequest) {
        // The request layer sits on this object, so its answer never outlives the manager.
        WebRequest->CheckAlive(std::move(callback));
        return;
    }
    engine::Log::Line(kLog, "CheckAliveServer: no request layer");
    StartCoroutine(AnswerNoRecordNextFrame(std::move(callback)));
}

engine::Coroutine AppManager::AnswerNoRecordNextFrame(std::function<void(const WebRequestData*)> callback) {
    co_await engine::NextFrame();
    if (callback) callback(nullptr);
}

bool AppManager::IsFading() const { return fadeCanvas && fadeCanvas->gameObject().activeSelf(); }

void AppManager::LoadScene(const std::string& name) {
    if (!world().HasScene(name)) {
        engine::Log::Line(kLog, "LoadScene: no scene named '", name, "'");
        return;
    }
    if (IsFading()) {
        engine::Log::Line(kLog, "LoadScene(", name, ") ignored: a scene change is running");
        return;
    }
    FadeInAction([this, name] {
        // The engine has no collector to force; its clean-up is dropping the cached templates
        // that the outgoing scene was built from.
        world().resources().UnloadUnusedAssets();
        world().LoadScene(name);
    });
}

void AppManager::FadeInAction(std::function<void()> action) {
    if (!fadeCanvas || IsFading()) return;
    StartCoroutine(FadeSequence(std::move(action)));
}

// The fade advances by the scaled frame time, so the time scale goes back to 1
// first: a course left from its pause (time scale 0) would otherwise never fade.
// Each half adds or removes twice the frame time per frame, about half a second
// at any frame rate; the action runs at the fully covered point, so a scene load
// it asks for is built behind the cover at the end of that frame.
engine::Coroutine AppManager::FadeSequence(std::function<void()> action) {
    engine::Time& time = world().time();
    time.SetTimeScale(1);
    fadeCanvas->gameObject().SetActive(true);
    while (fadeCanvas->alpha < 1) {
        fadeCanvas->alpha += 2.0f * static_cast<float>(time.deltaTime());
        co_await engine::WaitForEndOfFrame();
    }
    fadeCanvas->alpha = 1;
    if (action) action();
    while (fadeCanvas->alpha > 0) {
        fadeCanvas->alpha -= 2.0f * static_cast<float>(time.deltaTime());
        co_await engine::WaitForEndOfFrame();
    }
    fadeCanvas->alpha = 0;
    fadeCanvas->gameObject().SetActive(false);
}

void AppManager::ShowCommonMessageDialog(const std::string& text) {
    if (!dialogCommonMessage) return;
    if (!dialogCommonMessage->gameObject().activeSelf()) dialogCommonMessage->gameObject().SetActive(true);
    if (textDialogMessage) textDialogMessage->text = text;
    dialogCommonMessage->OpenDialog();
}

void AppManager::DrawTickets(bool withAnime) {
    for (engine::GameObject* go : world().FindGameObjectsWithTag(TicketButton::kTag)) {
        TicketButton* counter = go->GetComponent<TicketButton>();
        if (!counter) continue;
        if (withAnime) {
            counter->DrawTicketsWithAnime();
        } else {
            counter->DrawTickets();
        }
    }
}

std::string AppManager::MsgShareAtLevelClear() const {
    const int stars = Data ? Data->GetStarCountAll() : 0;
    if (IsJP()) return " 合計★ " + std::to_string(stars) + "コ 獲得！ ";
    return " total: " + std::to_string(stars) + " stars! ";
}

std::string AppManager::MsgShareAtBallGet() const { return IsJP() ? " 新しいボール獲得！ " : " New Ball! "; }

std::string AppManager::GetShareURL() const {
    std::string url = WebConf ? WebConf->GetShareURL() : std::string();
    return url.empty() ? links.reviewURL : url;
}

std::string AppManager::GetPathForSaveShareImage() const {
    if (temporaryCachePath_.empty()) return {};
    return (temporaryCachePath_ / kShareImageName).string();
}

bool AppManager::OpenURL(const std::string& url) const {
    if (url.empty()) {
        engine::Log::Line(kLog, "no link configured");
        return false;
    }
    if (platform_ == nullptr) {
        engine::Log::Line(kLog, "no platform to open ", url);
        return false;
    }
    return platform_->OpenURL(url);
}

ShareSheet& AppManager::OpenShareSheet(ShareSheet::Request request) {
    ShareSheet::Services services;
    if (platform_ != nullptr) {
        const engine::Platform* platform = platform_;
        services.copyText = [platform](const std::string& text) { return platform->SetClipboardText(text); };
        services.openFolder = [platform](const std::filesystem::path& dir) { return platform->OpenFolder(dir); };
    }
    services.picturesFolder = picturesFolder_;
    // The plug-in's result callback: logged once the sheet has closed. The picture it showed
    // is the sheet's own and goes with it.
    auto done = [this, alive = std::weak_ptr<int>(lifetime_)](bool shared, const std::string& target) {
        engine::Log::Line(kLog, "share result: ", shared ? "shared" : "not shared", " target: ", target);
        if (!alive.expired()) ++shareResults_;
    };
    return ShareSheet::Open(world(), std::move(request), std::move(services), std::move(done), IsJP());
}

ShareSheet* AppManager::OpenSheet() const {
    for (ShareSheet* sheet : world().FindObjectsOfType<ShareSheet>()) {
        if (sheet->isOpen()) return sheet;
    }
    return nullptr;
}

ShareSheet& AppManager::ShareImage(const engine::Bitmap& image, std::string sMsg) {
    // One sheet at a time: a second tap that got through in the same frame shares nothing new.
    if (ShareSheet* open = OpenSheet()) {
        engine::Log::Line(kLog, "PostShareMediaScreenshot: a share sheet is open already");
        return *open;
    }
    sMsg += IsJP() ? kHashtagsJP : kHashtagsEN;
    ShareSheet::Request request;
    request.message = sMsg;
    request.link = GetShareURL();
    const std::string path = GetPathForSaveShareImage();
    std::error_code ec;
    if (!temporaryCachePath_.empty()) std::filesystem::create_directories(temporaryCachePath_, ec);
    const std::vector<uint8_t> jpeg = engine::EncodeJpeg(image);
    if (path.empty() || jpeg.empty() || !engine::WriteFileBytes(path, jpeg)) {
        engine::Log::Line(kLog, "PostShareMediaScreenshot: the share image cannot be written to '", path, "'");
        const std::string folder = temporaryCachePath_.string();
        request.error = IsJP() ? "画像を保存できませんでした。\nこのフォルダに書き込めません：\n" + folder
                               : "The picture could not be saved.\nThis folder cannot be written:\n" + folder;
    } else {
        request.imagePath = path;
    }
    engine::Log::Line(kLog, "share ", path, " with \"", sMsg, "\"");
    return OpenShareSheet(std::move(request));
}

engine::Coroutine AppManager::PostShareMediaScreenshot(std::string sMsg, bool upside) {
    // The finished frame, UI included, is what the player sees and shares.
    co_await engine::WaitForEndOfFrame();
    engine::Log::Line(kLog, "PostShareMediaScreenshot:", sMsg);
    if (OpenSheet() != nullptr) {
        engine::Log::Line(kLog, "PostShareMediaScreenshot: a share sheet is open already");
        co_return;
    }
    engine::RenderSystem* render = world().GetSystem<engine::RenderSystem>();
    if (!render || !render->drawing()) {
        engine::Log::Line(kLog, "PostShareMediaScreenshot: no window, nothing to capture");
        co_return;
    }
    const int width = render->screenWidth();
    const int height = render->screenHeight();
    // Half the screen's height, its lower edge at half height (upper half) or a quarter (middle).
    const engine::PixelRect rect{0, upside ? height / 2 : height / 4, width, height / 2};
    // A window one pixel high has no half to take; the player learns why nothing is shared.
    const bool tooSmall = rect.width <= 0 || rect.height <= 0;
    std::optional<engine::Bitmap> image;
    if (!tooSmall) image = render->CaptureScreen(rect);
    if (!image || image->empty()) {
        engine::Log::Line(kLog, "PostShareMediaScreenshot: no picture from a ", width, "x", height, " screen");
        ShareSheet::Request request;
        request.message = sMsg + (IsJP() ? kHashtagsJP : kHashtagsEN);
        request.link = GetShareURL();
        if (tooSmall) {
            request.error = IsJP() ? "画面が小さすぎるため、画像を撮れませんでした。"
                                   : "The window is too small to take a picture of.";
        } else {
            request.error = IsJP() ? "画面を読み取れませんでした。" : "The screen could not be read.";
        }
        OpenShareSheet(std::move(request));
        co_return;
    }
    ShareImage(*image, std::move(sMsg));
    co_await engine::WaitForSeconds(1);
    engine::Log::Line(kLog, "before destroy tex");
}

}  // namespace game
