// What the device tells the game: where its files live, its language, model,
// screen and safe area, whether the network is reachable, and a way to open a
// link in the browser. Values come from the environment (XDG folders, LANG) and
// can be overridden from the command line so tests run in their own folders.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

enum class SystemLanguage { English, Japanese, Other };

/// 0 not reachable, 1 through a carrier's data network, 2 through a local network.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;  ///< --data-dir: data and cache both live under it
    std::optional<std::string> lang;                ///< --lang ja|en
    int screenWidth = 540;                          ///< --screen WxH
    int screenHeight = 960;
    std::optional<std::array<int, 4>> safeArea;     ///< --safe-area L,T,R,B insets in pixels
    std::optional<int> network;                     ///< --network 0|1|2 forces reachability
};

/// Parses "WxH" ("540x960"); nullopt when malformed or not positive.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);
/// Parses "L,T,R,B" insets; nullopt when malformed or negative.
std::optional<std::array<int, 4>> ParseSafeArea(const std::string& text);

class Platform {
public:
    /// Opens a link; returns false when it could not be handed to the system.
    using LinkOpener = std::function<bool(const std::string& url)>;

    explicit Platform(PlatformOptions options = {});

    /// Persistent folder for the player's data (created on first use).
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }
    /// Folder for files that may be thrown away (share images).
    const std::filesystem::path& temporaryCachePath() const { return cachePath_; }
    /// Creates both folders with mode 0700; false (and a log line) if that fails.
    bool EnsureFolders() const;

    SystemLanguage systemLanguage() const { return language_; }
    std::string deviceModel() const { return deviceModel_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    /// Updated by the window when it is resized.
    void SetScreenSize(int w, int h);
    /// Safe area in pixels, origin at the bottom left as the engine reports it.
    Rect safeArea() const;

    NetworkReachability internetReachability() const;

    /// Opens the link in the desktop's browser (xdg-open, the link as one argument).
    bool OpenURL(const std::string& url) const;
    /// Replaces how links are opened (tests and headless runs record them instead).
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

private:
    std::filesystem::path dataPath_;
    std::filesystem::path cachePath_;
    SystemLanguage language_ = SystemLanguage::English;
    std::string deviceModel_;
    int screenWidth_;
    int screenHeight_;
    std::optional<std::array<int, 4>> safeInsets_;
    std::optional<int> network_;
    LinkOpener opener_;
};

/// The language named by LC_ALL, LC_MESSAGES or LANG ("ja_JP.UTF-8" is Japanese).
SystemLanguage LanguageFromEnvironment();
/// Opens a link with xdg-open in a child process, without a shell; false if it cannot start.
bool OpenWithXdgOpen(const std::string& url);

}  // namespace engine
