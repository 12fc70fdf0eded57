/*
 * Builds form requests with a check value and runs each one as a coroutine. The public calls
 * choose an endpoint and an ordered parameter list and pass through Request, which starts the
 * sequence that hashes, encodes, posts, polls and finally parses the answer for the callback.
 * Update moves along the one transport that the sequences share. They hold references to it, so
 * they must be stopped before it is replaced or destroyed.
 */
#include "game/online/MyWebRequest.h"

#include <uuid/uuid.h>

#include "engine/core/Log.h"
#include "game/online/CheckValue.h"
#include "game/online/NullWebTransport.h"
#include "game/online/WebRequestDataReader.h"

namespace game {

namespace {

constexpr const char* kLog = "online";

// application/x-www-form-urlencoded: unreserved bytes stay, a space becomes "+",
// every other byte (UTF-8 of non-ASCII text included) is %XX.
void AppendFormEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The bytes are read as unsigned because a negative char would index outside kHex; 0xE3 shifts
    // to 14 and masks to 3, giving "%E3".
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '*';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
}

// Ends a request the sequence still holds when the sequence is stopped early
// (its owner destroyed or disabled), so the transport never keeps it.
class PendingRequest {
public:
    PendingRequest(WebTransport& transport, WebRequestHandle handle) : transport_(transport), handle_(handle) {}
    // Not copyable, since two owners of one handle would both cancel it.
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
    ~PendingRequest() {
        if (handle_.IsValid()) transport_.Cancel(handle_);
    }
    std::optional<WebResponse> Poll() {
        auto r = transport_.Poll(handle_);
        // CurlWebTransport releases a request when it hands over the result, so the handle is
        // cleared here and the destructor has nothing left to cancel.
        if (r) handle_ = {};
        return r;
    }

private:
    WebTransport& transport_;
    WebRequestHandle handle_;
};

}  // namespace

// The transport pointer is never null, here or after SetTransport, so Update and the sequences use
// it unchecked.
MyWebRequest::MyWebRequest() : transport_(std::make_unique<NullWebTransport>()) {}

// The sequences hold the transport; they end (cancelling their requests) before it goes.
MyWebRequest::~MyWebRequest() { StopAllCoroutines(); }

void MyWebRequest::SetSettings(std::optional<WebRequestSettings> settings) {
    std::string why;
    if (settings && !settings->Valid(&why)) {
        engine::Log::Line(kLog, "game server settings refused: ", why);
        // Refused settings also replace the ones in force, so later calls fail instead of going to
        // the previous host.
        settings.reset();
    }
    settings_ = std::move(settings);
}

void MyWebRequest::SetTransport(std::unique_ptr<WebTransport> transport) {
    // A running sequence holds the old transport; it must end before that goes.
    StopAllCoroutines();
    transport_ = transport ? std::move(transport) : std::make_unique<NullWebTransport>();
}

std::string MyWebRequest::GetURLBase() const {
    return settings_ ? settings_->serverHost + std::string(URLApiPath) : std::string();
}

ParamsKeyAndValue MyWebRequest::GetRandomParam() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters and the terminating zero.
    char text[37];
    uuid_unparse_lower(id, text);
    return {"rand", text};
}

std::string MyWebRequest::HashStringForRequestParam(const std::vector<ParamsKeyAndValue>& listParams,
                                                    std::string_view head, std::string_view tail) {
    std::string hex = CheckValue::Compute(listParams, head, tail);
    if (hex.empty()) engine::Log::Line(kLog, "MD5 digest failed");
    return hex;
}

std::string MyWebRequest::BuildFormBody(const std::vector<ParamsKeyAndValue>& listParams, const std::string& ck) {
    std::string body;
    // Encoding happens only here, after the hash was taken over the raw values: "a b" is hashed
    // with its space but sent as "a+b". One parameter score 5 gives "score=5&ck=" and then the
    // digits.
    auto field = [&body](std::string_view key, std::string_view value) {
        if (!body.empty()) body += '&';
        AppendFormEncoded(body, key);
        body += '=';
        AppendFormEncoded(body, value);
    };
    for (const ParamsKeyAndValue& p : listParams) field(p.key, p.value);
    field("ck", ck);
    return body;
}

void MyWebRequest::Update() { transport_->Pump(); }

void MyWebRequest::GetNewUserID(Callback callback) {
    // The order of this list is also the order of hashing, so moving an entry changes "ck".
    Request(URLRequestNewUID,
            {{"os", device_.os}, {"dvname", device_.model}, {"lang_jp", device_.japanese ? "1" : "0"}},
            std::move(callback));
}

void MyWebRequest::SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars) {
    // With a null callback the sequence still sends the request and logs a failure, but leaves the
    // answer's body unparsed.
    Request(URLRequestLoginLog,
            {{"diu", uid},
             {"play_cnt", std::to_string(playCnt)},
             {"ticket", std::to_string(tickets)},
             {"level_clear", std::to_string(lvClear)},
             {"stars", std::to_string(stars)}},
            nullptr);
}

void MyWebRequest::CheckAlive(Callback callback) { Request(URLRequestCheckAlive, {}, std::move(callback)); }

void MyWebRequest::SendScore(const std::string& uid, int score, Callback callback) {
    Request(URLRequestEntryRank, {{"diu", uid}, {"score", std::to_string(score)}}, std::move(callback));
}

void MyWebRequest::GetRank(int score, Callback callback) {
    Request(URLRequestGetRank, {{"score", std::to_string(score)}}, std::move(callback));
}

void MyWebRequest::GetRankList(int page, int limit, int score, Callback callback) {
    // A negative score asks for the list alone: the field stays, empty, and adds nothing to "ck".
    Request(URLRequestGetRankList,
            {{"page", std::to_string(page)},
             {"limit", std::to_string(limit)},
             {"score", score < 0 ? std::string() : std::to_string(score)}},
            std::move(callback));
}

void MyWebRequest::EntryLBName(const std::string& uid, const std::string& lbname, Callback callback) {
    Request(URLRequestEntryLBName, {{"diu", uid}, {"lbname", lbname}}, std::move(callback));
}

void MyWebRequest::Request(std::string_view endpoint, std::vector<ParamsKeyAndValue> listParams, Callback callback) {
    // Added last, so its value is hashed just before the tail text and two calls with equal
    // parameters still get different check values.
    listParams.push_back(GetRandomParam());
    StartCoroutine(
        RequestToWebServer(GetURLBase() + std::string(endpoint), std::move(listParams), std::move(callback)));
}

// The parameters are taken by value because the sequence runs on after Request has returned;
// references to the caller's strings would dangle after the first wait.
engine::Coroutine MyWebRequest::RequestToWebServer(std::string url, std::vector<ParamsKeyAndValue> listParams,
                                                   Callback callback) {
    std::optional<WebResponse> response;
    // Records whether the polling loop, which waits at least one frame, has run.
    bool sent = false;
    if (!settings_) {
        response = WebResponse{false, {}, "no game server settings"};
    } else {
        // The settings are read only before the first wait, so a SetSettings during the exchange
        // does not affect a request already posted.
        const std::string ck =
            HashStringForRequestParam(listParams, settings_->KeyForHashHead, settings_->KeyForHashTail);
        const WebRequestHandle handle = transport_->PostForm(url, BuildFormBody(listParams, ck), WWWRequestTimeOut);
        if (!handle.IsValid()) {
            response = WebResponse{false, {}, "the request could not be started"};
        } else {
            sent = true;
            PendingRequest pending(*transport_, handle);
            // Polled once a frame from the next one on, so even an instant answer arrives on a
            // later frame than the call, as every answer does.
            do {
                co_await engine::NextFrame();
            } while (!(response = pending.Poll()));
        }
    }
    // The response is always set by now: either filled in by a failed start, or by the loop, which
    // ends only on an answer.
    if (!response->ok) {
        // A call that never started has not waited yet; without this frame its callback could run
        // inside the call that made it.
        if (!sent) co_await engine::NextFrame();
        engine::Log::Line(kLog, "url:", url, " error:", response->error);
        if (callback) callback(nullptr);
        co_return;
    }
    if (!callback) co_return;
    std::string error;
    // A successful exchange can still carry a body that does not read as a record; that ends like
    // any other failure, with a log line and nullptr.
    const std::optional<WebRequestData> data = WebRequestDataReader::Read(response->body, error);
    if (!data) {
        engine::Log::Line(kLog, "url:", url, " error:", error);
        callback(nullptr);
        co_return;
    }
    // The record is a local of this coroutine, so a receiver must copy whatever it wants to keep.
    callback(&*data);
}

}  // namespace game
