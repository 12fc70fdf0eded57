#include "game/online/WebConfig.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/online/NullWebTransport.h"
#include "game/online/WebConfigDataReader.h"

namespace game {

namespace {

constexpr const char* kLog = "WebConfig";

constexpr int kDefaultInsteRateGameEnd = 3;
constexpr int kDefaultInsteAtStart = 3;
constexpr int kDefaultRatioVideoReward = 20;
constexpr int kDefaultIntervalSecInste = 180;
constexpr int kDefaultLaunchAdSleepJudgeMin = 5;
constexpr int kDefaultLaunchAdIntervalMin = 15;
constexpr int kDefaultReloadSec = 240;

// RFC 6761 reserves ".invalid" for names that never resolve; the shipped settings use one
// to say that no host is set up, so there is nothing to ask and nothing to wait for.
bool ReservedInvalidHost(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/:?#"));
    while (host.ends_with('.')) host.remove_suffix(1);
    std::string lower(host);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "invalid" || lower.ends_with(".invalid");
}

// A piece of an order text as a decimal integer: blanks around it and one leading sign allowed.
std::optional<int> ParseNetworkId(std::string_view piece) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
    // from_chars takes a "-" but not a "+"; either sign, once.
    if (piece.starts_with('+')) {
        piece.remove_prefix(1);
        if (piece.starts_with('-')) return std::nullopt;
    }
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::string IdsText(const std::vector<int>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(ids[i]);
    }
    return text + "]";
}

}  // namespace

WebConfig::WebConfig()
    : transport_(std::make_unique<NullWebTransport>()),
      adBannerNetworkIDs_{kAdMob, kAppLovinMax},
      adRectNetworkIDs_{kAdMob},
      adInsteNetworkIDs_{kAdMob, kAppLovinMax, kVideoNetwork},
      adRewardNetworkIDs_{kAdMob, kAppLovinMax, kVideoNetwork},
      bannerReloadSec_(kDefaultReloadSec),
      rectReloadSec_(kDefaultReloadSec) {}

// The transport goes with the component and cancels what it still holds.
WebConfig::~WebConfig() = default;

WebConfig* WebConfig::Instance(const engine::World& world) { return world.GetService<WebConfig>(); }

void WebConfig::Awake() {
    if (Instance(world()) == nullptr) world().SetService<WebConfig>(this);
}

void WebConfig::OnDestroy() {
    DropRequest();
    lifetime_.reset();
    if (Instance(world()) == this) world().SetService<WebConfig>(nullptr);
}

void WebConfig::Update() { transport_->Pump(); }

std::string WebConfig::ConfigFileName(bool android) { return std::string(SKU) + (android ? "A" : "") + ".txt"; }

void WebConfig::SetSettings(const std::optional<WebRequestSettings>& settings) {
    DropRequest();
    std::string why;
    if (!settings || !settings->Valid(&why)) {
        if (settings) engine::Log::Line(kLog, "configuration host refused: ", why);
        configURL_.clear();
        defaultShareURL_.clear();
        return;
    }
    // This build is the desktop one; an Android build reads the file with the "A".
    configURL_ = settings->ConfigHost() + std::string(URLPath) + ConfigFileName(false);
    // A link on a host that is not set up would lead nowhere; the caller then shares its own.
    defaultShareURL_ =
        ReservedInvalidHost(configURL_) ? std::string() : settings->ConfigHost() + std::string(DefaultSharePath);
}

void WebConfig::SetTransport(std::unique_ptr<WebTransport> transport) {
    DropRequest();
    connected_ = transport != nullptr;
    transport_ = transport ? std::move(transport) : std::make_unique<NullWebTransport>();
}

bool WebConfig::CanConnect() const { return connected_ && !configURL_.empty() && !ReservedInvalidHost(configURL_); }

// A request whose sequence can no longer end it: cancelled, and the component is free to
// load again. Its callback never runs.
void WebConfig::DropRequest() {
    if (request_.IsValid()) transport_->Cancel(request_);
    request_ = {};
    if (loading_) ++attempt_;
    loading_ = false;
}

engine::Coroutine WebConfig::ConnectConfigFile(std::function<void()> callback) {
    engine::Log::Line(kLog, "ConnectConfigFile() :", configURL_);
    callbackConfigLoaded_ = std::move(callback);
    if (loading_) {
        engine::Log::Line(kLog, " skip for now loading .... ");
        co_return;
    }
    loading_ = true;
    loaded_ = false;
    const uint64_t attempt = ++attempt_;
    const std::weak_ptr<int> alive = lifetime_;
    // The caller's sequence may be stopped at any wait (its owner goes); the request then
    // goes too, unless the component went first and took it along.
    struct StopGuard {
        WebConfig* self;
        std::weak_ptr<int> alive;
        uint64_t attempt;
        ~StopGuard() {
            if (!alive.expired() && self->loading_ && self->attempt_ == attempt) self->DropRequest();
        }
    } guard{this, alive, attempt};
    auto current = [&] { return !alive.expired() && attempt_ == attempt; };

    std::optional<WebResponse> response;
    if (configURL_.empty()) {
        response = WebResponse{false, {}, "no configuration host set up"};
    } else {
        request_ = transport_->GetFile(configURL_, WWWRequestTimeOut);
        if (!request_.IsValid()) response = WebResponse{false, {}, "the request could not be started"};
    }
    // Every outcome, an instant failure too, arrives on a later frame than the call, so a
    // caller that retries from its callback never loops within one frame.
    do {
        co_await engine::NextFrame();
        if (!current()) co_return;
        if (!response) {
            response = transport_->Poll(request_);
            if (response) request_ = {};
        }
    } while (!response);

    std::optional<WebConfigData> data;
    std::string error = response->error;
    if (response->ok) data = WebConfigDataReader::Read(response->body, error);
    if (data) {
        Apply(std::move(*data));
        loaded_ = true;
        error_ = false;
        // What the file changed, in one line, for whoever sets up a configuration host.
        engine::Log::Line(kLog, "Loaded: banner ", IdsText(adBannerNetworkIDs_), " rect ", IdsText(adRectNetworkIDs_),
                          " inste ", IdsText(adInsteNetworkIDs_), " reward ", IdsText(adRewardNetworkIDs_), " share ",
                          GetShareURL());
    } else {
        engine::Log::Line(kLog, "Error:", error);
        error_ = true;
    }
    loading_ = false;
    // The callback may start the next load at once; it finds Loading false.
    if (callbackConfigLoaded_) {
        // A copy: the callback may store a new one while it runs.
        std::function<void()> call = callbackConfigLoaded_;
        call();
    }
}

void WebConfig::Apply(WebConfigData data) {
    webConfData_ = std::move(data);
    SetAdOrderList(adBannerNetworkIDs_, webConfData_->adOrderBanner2, isJP_);
    SetAdOrderList(adRectNetworkIDs_, webConfData_->adOrderRect2, isJP_);
    SetAdOrderList(adInsteNetworkIDs_, webConfData_->adOrderInste2, isJP_);
    SetAdOrderList(adRewardNetworkIDs_, webConfData_->adOrderReward2, isJP_);
    bannerReloadSec_ = webConfData_->adBannerReloadSec;
    rectReloadSec_ = webConfData_->adBannerReloadSec;
}

void WebConfig::SetAdOrderList(std::vector<int>& list, const WebConfigData::Texts& aryData, bool isJP) {
    const std::string* text = PickByLanguage(aryData, isJP);
    if (text == nullptr) return;
    list.clear();
    engine::Log::Line(kLog, "values:", *text);
    // Empty pieces are kept and skipped like any other piece that is no number.
    std::string_view rest = *text;
    while (true) {
        const size_t comma = rest.find(',');
        if (std::optional<int> id = ParseNetworkId(rest.substr(0, comma))) list.push_back(*id);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

int WebConfig::PickInt(const WebConfigData::Ints& values, int fallback) const {
    // A file that gives no value for a per-language field answers as no file would.
    const int* picked = PickByLanguage(values, isJP_);
    return picked ? *picked : fallback;
}

int WebConfig::GetInsteRateGameEnd() const {
    return webConfData_ ? PickInt(webConfData_->insteRateGameEnd, kDefaultInsteRateGameEnd) : kDefaultInsteRateGameEnd;
}

int WebConfig::GetInsteAtStart() const {
    return webConfData_ ? PickInt(webConfData_->insteAtStart, kDefaultInsteAtStart) : kDefaultInsteAtStart;
}

int WebConfig::GetRatioVideoReward() const {
    return webConfData_ ? PickInt(webConfData_->ratioVideoReward, kDefaultRatioVideoReward) : kDefaultRatioVideoReward;
}

int WebConfig::GetIntervalSecInste() const {
    return webConfData_ ? PickInt(webConfData_->intervalSecInste, kDefaultIntervalSecInste) : kDefaultIntervalSecInste;
}

int WebConfig::GetLaunchAdSleepJudgeMin() const {
    return webConfData_ ? webConfData_->launchAdSleepJudgeMin : kDefaultLaunchAdSleepJudgeMin;
}

int WebConfig::GetLaunchAdIntervalMin() const {
    return webConfData_ ? webConfData_->launchAdIntervalMin : kDefaultLaunchAdIntervalMin;
}

std::string WebConfig::GetShareURL() const {
    if (webConfData_) {
        if (const std::string* url = PickByLanguage(webConfData_->shareURL, isJP_)) return *url;
    }
    return defaultShareURL_;
}

}  // namespace game
