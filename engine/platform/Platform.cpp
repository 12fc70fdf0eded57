/*
 * Gathers what the game needs to know of its Linux host (folders, language, device, screen,
 * network) and passes links and clipboard text to the desktop. Construction settles paths,
 * language and device text, with explicit options taking precedence over the environment; folders
 * are made only when EnsureFolders runs. Outgoing desktop calls go through two replaceable
 * functions, set to the SDL versions at first and swapped for recorders by RecordDesktopCalls. The
 * text parsers return nullopt on malformed input.
 */
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// An unset HOME and an empty one are treated alike: both fall back to the system's temporary
// folder.
std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path XdgDir(const char* var, const char* fallbackUnderHome) {
    const char* v = std::getenv(var);
    // The XDG rules say a relative value is invalid and must be ignored.
    if (v && *v == '/') return std::filesystem::path(v);
    return HomeDir() / fallbackUnderHome;
}

// A file that cannot be opened gives an empty string, since getline then leaves the line
// untouched; DetectDeviceModel relies on that for its fallback.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

std::string DetectDeviceModel() {
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    utsname u{};
    const std::string machine = uname(&u) == 0 ? u.machine : "unknown";
    if (product.empty()) return "Linux " + machine;
    return product + " (Linux " + machine + ")";
}

// Reads exactly count unsigned decimal numbers split by sep. On false, out may already hold the
// earlier numbers, so callers must discard it.
bool ParseInts(const std::string& text, char sep, int* out, int count) {
    std::istringstream in(text);
    for (int i = 0; i < count; ++i) {
        std::string part;
        // The last field runs to the end of the line, not to the next separator, so a surplus
        // field ends up inside it and fails the digit check: "1280x720x3" yields "720x3" and is
        // refused.
        if (!std::getline(in, part, i + 1 < count ? sep : '\n')) return false;
        // Six digits at most keeps std::stoi within int, so it cannot throw. Signs fail the digit
        // check below, so parsed values are never negative.
        if (part.empty() || part.size() > 6) return false;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
        }
        out[i] = std::stoi(part);
    }
    std::string rest;
    // One trailing newline is accepted, but text on a second line is not.
    return !std::getline(in, rest) || rest.empty();
}

}  // namespace

// Zero parses as a number but is refused as a size, so "0x720" gives nullopt; safe-area insets may
// be zero.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    int v[2];
    if (!ParseInts(text, 'x', v, 2) || v[0] <= 0 || v[1] <= 0) return std::nullopt;
    return std::make_pair(v[0], v[1]);
}

std::optional<std::array<int, 4>> ParseSafeArea(const std::string& text) {
    int v[4];
    if (!ParseInts(text, ',', v, 4)) return std::nullopt;
    return std::array<int, 4>{v[0], v[1], v[2], v[3]};
}

SystemLanguage LanguageFromEnvironment() {
    // The first variable that is set and not empty decides alone, in the order POSIX gives them.
    // With LC_ALL=fr_FR and LANG=ja_JP the answer is Other, not Japanese.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string s(v);
        if (s.rfind("ja", 0) == 0) return SystemLanguage::Japanese;
        if (s.rfind("en", 0) == 0 || s == "C" || s.rfind("C.", 0) == 0 || s == "POSIX") return SystemLanguage::English;
        return SystemLanguage::Other;
    }
    return SystemLanguage::English;
}

Platform::Platform(PlatformOptions o)
    : screenWidth_(o.screenWidth), screenHeight_(o.screenHeight), safeInsets_(o.safeArea), network_(o.network) {
    if (o.dataDir) {
        dataPath_ = *o.dataDir;
        cachePath_ = *o.dataDir / "cache";
    } else {
        dataPath_ = XdgDir("XDG_DATA_HOME", ".local/share") / "kelvarin";
        cachePath_ = XdgDir("XDG_CACHE_HOME", ".cache") / "kelvarin";
    }
    // Values other than "ja" and "en", including an empty one, leave the choice to the
    // environment.
    if (o.lang == "ja") {
        language_ = SystemLanguage::Japanese;
    } else if (o.lang == "en") {
        language_ = SystemLanguage::English;
    } else {
        language_ = LanguageFromEnvironment();
    }
    deviceModel_ = DetectDeviceModel();
    opener_ = OpenWithSdl;
    clipboard_ = WriteSdlClipboard;
}

bool Platform::EnsureFolders() const {
    // The data folder must come first: the cache may lie inside it, and creating the cache first
    // would make the data folder as a mere parent, which would then count as existing and not be
    // narrowed.
    for (const auto& dir : {dataPath_, cachePath_}) {
        std::error_code ec;
        // Only a folder made here is narrowed to 0700; an existing one given with
        // --data-dir keeps the mode its owner chose.
        if (std::filesystem::create_directories(dir, ec)) {
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                         ec);
        }
        if (ec || !std::filesystem::is_directory(dir)) {
            Log::Line("platform", "cannot create folder ", dir.string(), ": ", ec.message());
            return false;
        }
    }
    return true;
}

void Platform::SetScreenSize(int w, int h) {
    if (w > 0 && h > 0) {
        screenWidth_ = w;
        screenHeight_ = h;
    }
}

Rect Platform::safeArea() const {
    if (!safeInsets_) return Rect{0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    // Insets are in the order left, top, right, bottom, while the Rect starts at the bottom inset,
    // so y counts upward from the lower edge. A 1000x500 screen with insets 10,20,30,40 gives x
    // 10, y 40, width 960, height 440. Insets larger than the screen give a size of zero, not a
    // negative one.
    const auto [l, t, r, b] = *safeInsets_;
    const float w = static_cast<float>(std::max(0, screenWidth_ - l - r));
    const float h = static_cast<float>(std::max(0, screenHeight_ - t - b));
    return Rect{static_cast<float>(l), static_cast<float>(b), w, h};
}

NetworkReachability Platform::internetReachability() const {
    // An override skips the interface scan and is clamped to a valid value first: 7 becomes 2, -1
    // becomes 0.
    if (network_) return static_cast<NetworkReachability>(std::clamp(*network_, 0, 2));
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Interfaces may be listed without an address, so the pointer is tested before its family
        // is read. Loopback is skipped because it is up even on a machine with no network.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool IsWebLink(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

std::string FileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    // Escapes byte by byte, so a UTF-8 character becomes several escapes and a space becomes %20.
    // The byte must be unsigned, or a high one would give a negative index into kHex.
    for (unsigned char c : abs) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool Platform::OpenURL(const std::string& url) const {
    // Links come from settings and data the game downloads; only web links are handed
    // on, so a configuration file cannot make the desktop open local files or programs.
    if (!IsWebLink(url)) {
        Log::Line("platform", "refused to open a link that is not http(s): ", url);
        return false;
    }
    return opener_ ? opener_(url) : false;
}

// The folder is one the game chose itself (the share image's), never an address from
// outside, so it may go to the opener as a file:// address.
bool Platform::OpenFolder(const std::filesystem::path& folder) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Line("platform", "cannot open ", folder.string(), ": not a folder");
        return false;
    }
    return opener_ ? opener_(FileUrl(folder)) : false;
}

bool Platform::SetClipboardText(const std::string& text) const { return clipboard_ ? clipboard_(text) : false; }

std::optional<std::string> Platform::GetClipboardText() const {
    // While recording, the latest recorded text stands in for the desktop clipboard and SDL is not
    // asked.
    if (record_) {
        if (record_->clipboard.empty()) return std::nullopt;
        return record_->clipboard.back();
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string out(text);
    // SDL allocated this text, so it is released with SDL_free, after the copy is made.
    SDL_free(text);
    if (out.empty()) return std::nullopt;
    return out;
}

void Platform::RecordDesktopCalls() {
    record_ = std::make_shared<Record>();
    // Each lambda holds its own shared reference to the record, so it stays alive as long as they
    // do. OpenURL checks the link before calling the opener, so refused links are not recorded.
    opener_ = [r = record_](const std::string& url) {
        r->links.push_back(url);
        return true;
    };
    clipboard_ = [r = record_](const std::string& text) {
        r->clipboard.push_back(text);
        return true;
    };
}

std::vector<std::string> Platform::recordedLinks() const {
    return record_ ? record_->links : std::vector<std::string>{};
}

std::vector<std::string> Platform::recordedClipboard() const {
    return record_ ? record_->clipboard : std::vector<std::string>{};
}

bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Line("platform", "could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

bool WriteSdlClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem, so without video the call is not attempted.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Line("platform", "no clipboard to copy to: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
