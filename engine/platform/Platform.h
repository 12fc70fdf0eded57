// What the device tells the game: where its files live, its language, model,
// screen and safe area, whether the network is reachable, and a way to open a
// link in the browser. Values come from the environment (XDG folders, LANG) and
// can be overridden from the command line so tests run in their own folders.
// The desktop's helpers (the browser for links, the file manager for a folder,
// the clipboard) go through SDL; tests and headless runs record those calls
// instead of making them, so no run without a player opens anything.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

enum class SystemLanguage { English, Japanese, Other };

/// 0 not reachable, 1 through a carrier's data network, 2 through a local network.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;  ///< --data-dir: data and cache both live under it
    std::optional<std::string> lang;               ///< --lang ja|en
    int screenWidth = 540;                         ///< --screen WxH
    int screenHeight = 960;
    std::optional<std::array<int, 4>> safeArea;  ///< --safe-area L,T,R,B insets in pixels
    std::optional<int> network;                  ///< --network 0|1|2 forces reachability
};

/// Parses "WxH" ("540x960"); nullopt when malformed or not positive.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);
/// Parses "L,T,R,B" insets; nullopt when malformed or negative.
std::optional<std::array<int, 4>> ParseSafeArea(const std::string& text);

class Platform {
public:
    /// Opens a link; returns false when it could not be handed to the system.
    using LinkOpener = std::function<bool(const std::string& url)>;
    /// Puts text on the clipboard; returns false when there is no clipboard to write.
    using ClipboardWriter = std::function<bool(const std::string& text)>;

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

    /// Opens an http(s) link in the desktop's browser (SDL_OpenURL); any other address is
    /// refused with a log line. False when refused or not handed on.
    bool OpenURL(const std::string& url) const;
    /// Opens an existing local folder in the file manager, as a file:// address through the
    /// same opener as links; false (and a log line) when it is not a folder.
    bool OpenFolder(const std::filesystem::path& folder) const;
    /// Puts text on the system clipboard (SDL); false when there is none (no window).
    bool SetClipboardText(const std::string& text) const;
    /// The system clipboard's text (SDL); nullopt when there is no clipboard or no text on it.
    /// While desktop calls are recorded: the last recorded text, so a copy can be pasted back.
    std::optional<std::string> GetClipboardText() const;
    /// Replaces how links are opened.
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    /// Replaces how the clipboard is written.
    void SetClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    /// From now on links, folders and clipboard texts are recorded and never reach the system.
    void RecordDesktopCalls();
    /// Addresses handed to the opener since RecordDesktopCalls, in order.
    std::vector<std::string> recordedLinks() const;
    /// Clipboard texts written since RecordDesktopCalls, in order.
    std::vector<std::string> recordedClipboard() const;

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
    ClipboardWriter clipboard_;
    struct Record {
        std::vector<std::string> links;
        std::vector<std::string> clipboard;
    };
    std::shared_ptr<Record> record_;
};

/// The language named by LC_ALL, LC_MESSAGES or LANG ("ja_JP.UTF-8" is Japanese).
SystemLanguage LanguageFromEnvironment();
/// Opens a link with SDL_OpenURL (the desktop's handler for it, without a shell); false on failure.
bool OpenWithSdl(const std::string& url);
/// Writes the SDL clipboard; false (and a log line) when SDL has no video to hold one.
bool WriteSdlClipboard(const std::string& text);
/// True for an address starting "http://" or "https://".
bool IsWebLink(const std::string& url);
/// "file://" and the absolute path, with every byte but letters, digits, "-._~/" percent-encoded.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace engine
