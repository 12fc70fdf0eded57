// The application's one long-lived object: the phase and chosen course that cross
// scene changes, the player data and server requests beside it, scene changes
// behind a fade, the common message dialog, ticket counter refresh, share texts
// and the screenshot share through the share sheet, and the links it opens.
//
// It sits on a persistent object with its sibling components (Data, and when
// present MyWebRequest, the remote configuration loader, the user-id slot and the
// consent slot); it owns the fade overlay and the common message dialog as children
// of that object, so both survive scene changes. A second manager destroys itself
// at creation. When it wakes it hands the consent slot its end-of-form callback,
// loads the player data and binds the data's ticket redraw to DrawTickets.
//
// When the base scene "Base" starts (StartBaseScene), it starts the remote
// configuration load, waits a bounded time for it and loads "Title", sets the
// target frame rate, and asks for a server user id (first launch) or sends the
// login log (later launches). An empty slot acts as its null form.
//
// Links and the share sheet's helpers go through the platform given with
// SetPlatform (its calls are records in tests and headless runs); without one,
// nothing is opened or copied, with a log line.
//
// A scene change drops the engine's cached templates (its memory clean-up) at the
// fully covered point, so nothing that outlives a scene may keep a Prefab pointer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/shell/GamePhase.h"
#include "game/shell/LinkSettings.h"
#include "game/shell/ShareSheet.h"

namespace engine {
struct Bitmap;
class CanvasGroup;
class Platform;
class Text;
}  // namespace engine

namespace game {

class ConsentGate;
class Data;
class DialogScript;
class MyWebRequest;
class RemoteConfigLoader;
class UserIdentity;
struct WebRequestData;

/// What crosses scene changes in one World, with or without a manager: the World keeps one
/// (engine::World::State), so two Worlds in one process each have their own.
struct AppState {
    GamePhase currentGamePhase = GamePhase::Launch;  ///< starts at Launch
    int currentSelectLevel = 0;                      ///< course index 0..99 to play
};

class AppManager : public engine::Component {
public:
    /// Name of the share image in the temporary cache folder.
    static constexpr const char* kShareImageName = "Kelvarin_Screenshot.jpg";
    /// The fade overlay draws above every other canvas, the common dialog above the scenes' UI.
    static constexpr int kFadeSortingOrder = 30000;
    static constexpr int kDialogSortingOrder = 29000;
    /// Seconds between two checks for the remote configuration before the title.
    static constexpr float kWebConfigCheckInterval = 0.3f;
    /// Checks that find no configuration and wait again; the next one loads the title regardless.
    static constexpr int kWebConfigCheckMax = 21;
    /// Upper bound of the remote configuration retry delay, seconds.
    static constexpr float kWebConfigRetryMaxSec = 300;

    /// The World's manager, or nullptr when it has none (registered when the first one wakes,
    /// cleared when it goes).
    static AppManager* Instance(const engine::World& world);
    /// The World's game phase (AppState); starts at Launch.
    static GamePhase& currentGamePhase(const engine::World& world);
    /// The World's chosen course index 0..99 (AppState).
    static int& currentSelectLevel(const engine::World& world);

    game::Data* Data = nullptr;             ///< sibling component; valid after creation
    MyWebRequest* WebRequest = nullptr;     ///< sibling component; nullptr when absent
    RemoteConfigLoader* WebConf = nullptr;  ///< sibling component; nullptr when absent
    UserIdentity* userIdentity = nullptr;   ///< sibling component; nullptr when absent
    ConsentGate* UmpMng = nullptr;          ///< sibling component; nullptr when absent
    /// Starts the ad networks once consent allows ads; empty until they are connected.
    std::function<void()> initializeAdSDKs;
    engine::CanvasGroup* fadeCanvas = nullptr;  ///< full-screen fade; active while a change runs
    DialogScript* dialogCommonMessage = nullptr;
    engine::Text* textDialogMessage = nullptr;
    LinkSettings links;                 ///< the review, KelvarinPlus and privacy pages (settings/links.json)
    int cntWaitingWebConfigLoaded = 0;  ///< checks for the configuration spent before the title
    float retryWebConfigDelaySec = 3;   ///< seconds before the next configuration retry
    bool isLoginLogSent = false;        ///< the login log went out during this run

    /// The base scene's start: log, LoadWebConfig, DoLoadScene, SetTargetFrameRateHigh,
    /// CreateUserIDorSendLoginLog. Called once by the "Base" scene after its objects exist.
    void StartBaseScene();
    /// Loads the remote configuration (at once when it has loaded already); a failure retries
    /// after retryWebConfigDelaySec, which doubles up to kWebConfigRetryMaxSec. No loader, or
    /// one without a host to ask: nothing.
    void LoadWebConfig();
    /// Chooses the first scene after "Base": the title, after the configuration wait.
    void DoLoadScene();
    /// Checks every 0.3 s for the configuration and loads "Title" (phase BeforeTitle) once it
    /// has loaded, there is no loader or host to ask, or on the 22nd check at the latest.
    void LoadTitleScene();
    /// Target frame rate 60.
    void SetTargetFrameRateHigh();
    /// Without a user id asks the user-id slot for one; with one sends the login log.
    void CreateUserIDorSendLoginLog();
    /// A new user id's answer: stores it with a four-digit code unless the answer is missing,
    /// has a non-zero errcd or no id (then nothing is stored and the next launch asks again).
    void CallbackCreateUserID(const WebRequestData* webdata);
    /// Sends the login log once per run: user id (or "0"), play count, tickets, unlocked courses, stars.
    void SendLoginLog();
    /// The consent flow ended without error: starts the ad networks when ads may be requested.
    void CallbackConsentFormEnd();
    /// Puts CallbackConsentFormEnd back into the consent slot (a scene that borrowed it is going).
    void ReclaimConsentCallback();
    /// Target frame rate 30.
    void SetTargetFrameRateLow();
    /// Target frame rate 15.
    void SetTargetFrameRateVeryLow();
    /// Sets the engine's target frame rate, frames per second.
    void SetTargetFrameRate(int fps);

    /// True when the device's system language is Japanese.
    bool IsJP() const;
    /// 0 when the network is unreachable, 1 over a carrier's data network, 2 over Wi-Fi or cable;
    /// 0 without a platform.
    int CheckNetwork() const;
    /// Asks the game server's alive check; `callback` gets the answer, or nullptr when the call
    /// failed or there is no request layer (then on the next frame). It runs once, never after
    /// the manager is gone.
    void CheckAliveServer(std::function<void(const WebRequestData*)> callback);

    /// Fades out, cleans memory, loads `name` in single mode, fades in; ignored during a fade.
    /// A name no scene is registered under logs one line and starts nothing.
    void LoadScene(const std::string& name);
    /// Runs the fade with `action` at the covered point; ignored during a fade.
    void FadeInAction(std::function<void()> action);
    /// True while a fade runs (its overlay is active).
    bool IsFading() const;
    /// Opens the common one-message dialog with `text`.
    void ShowCommonMessageDialog(const std::string& text);
    /// Refreshes every ticket counter on screen (objects tagged "TicketButton").
    void DrawTickets(bool withAnime);
    /// Share text after a clear, with the total star count.
    std::string MsgShareAtLevelClear() const;
    /// Share text after a new ball.
    std::string MsgShareAtBallGet() const;
    /// Captures half the screen (the upper half when `upside`, else the middle half) and shares
    /// it (ShareImage). A window too small to give a picture opens the sheet saying so. Without
    /// a window it logs that there is nothing to capture and ends. A timed sequence the caller runs.
    engine::Coroutine PostShareMediaScreenshot(std::string sMsg, bool upside);
    /// Writes `image` as "Kelvarin_Screenshot.jpg" in the cache folder and opens the share sheet
    /// with it, `sMsg` and the hashtags, and the share link. A folder that cannot be written
    /// opens the sheet with that message instead of the picture. Returns the sheet; while one is
    /// open already, that one, and nothing is written.
    ShareSheet& ShareImage(const engine::Bitmap& image, std::string sMsg);
    /// The address shared with the image: the remote configuration's share link, or the game's
    /// store page when there is no configuration loader or it has no link.
    std::string GetShareURL() const;
    /// Opens an http(s) link in the browser through the platform; false (and a log line) otherwise.
    bool OpenURL(const std::string& url) const;
    /// The platform whose browser, file manager and clipboard the game uses; not owned.
    void SetPlatform(const engine::Platform* platform) { platform_ = platform; }
    /// Where the share sheet's "Save a copy…" writes (default: ShareSheet::DefaultPicturesFolder()).
    void SetPicturesFolder(std::filesystem::path folder) { picturesFolder_ = std::move(folder); }
    /// Number of share sheets whose result has come back, and the last result (tests, logs).
    int shareResults() const { return shareResults_; }
    /// The share image's path; empty until the cache folder is known.
    std::string GetPathForSaveShareImage() const;
    /// The platform's temporary cache folder, where the share image goes.
    void SetTemporaryCachePath(std::filesystem::path folder) { temporaryCachePath_ = std::move(folder); }
    /// The temporary cache folder; empty until it is set.
    const std::filesystem::path& temporaryCachePath() const { return temporaryCachePath_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildFadeCanvas();
    void BuildCommonMessageDialog();
    engine::Coroutine FadeSequence(std::function<void()> action);
    void CallbackWebConfigLoaded();
    engine::Coroutine RetryWebConfigAfter(float seconds);
    engine::Coroutine WaitForWebConfigThenTitle();
    engine::Coroutine AnswerNoRecordNextFrame(std::function<void(const WebRequestData*)> callback);
    ShareSheet& OpenShareSheet(ShareSheet::Request request);
    ShareSheet* OpenSheet() const;

    std::filesystem::path temporaryCachePath_;
    std::filesystem::path picturesFolder_ = ShareSheet::DefaultPicturesFolder();
    const engine::Platform* platform_ = nullptr;
    int shareResults_ = 0;
    // Expires with the manager: a sheet that closes after it has gone finds it so.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
