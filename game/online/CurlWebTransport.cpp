#include "game/online/CurlWebTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"

namespace game {

namespace {

constexpr const char* kLog = "online";

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// RFC 6761 reserves ".invalid" for names that must never resolve; the shipped settings
// use one as their "no server set up" host, so it is answered here without a lookup.
bool ReservedInvalidHost(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool reserved = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string h(host);
        while (h.ends_with('.')) h.pop_back();
        for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reserved = h == "invalid" || h.ends_with(".invalid");
    }
    curl_free(host);
    curl_url_cleanup(u);
    return reserved;
}

bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

}  // namespace

struct CurlWebTransport::Slot {
    CURL* easy = nullptr;
    uint32_t generation = 1;
    bool live = false;
    bool done = false;
    bool tooLarge = false;
    CURLcode result = CURLE_OK;
    std::string body;
    std::string form;  // libcurl reads the POST body from here; it must outlive the transfer
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (body->size() + n > CurlWebTransport::kMaxBodyBytes) return 0;  // libcurl ends it with a write error
    body->append(data, n);
    return n;
}

}  // namespace

CurlWebTransport::CurlWebTransport() {
    if (!GlobalInit()) {
        engine::Log::Line(kLog, "libcurl could not be initialised; game server requests fail");
        return;
    }
    multi_ = curl_multi_init();
    if (!multi_) {
        engine::Log::Line(kLog, "libcurl could not make its request pool; game server requests fail");
        return;
    }
    // Several calls to one server share its connection where it offers HTTP/2.
    curl_multi_setopt(Multi(multi_), CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    // libcurl's perform serves every open transfer in one call: with 50 at once one frame
    // could spend 2.5 ms in it. Eight at a time keeps a frame's share under a millisecond
    // (kelvarin_bench_online's worst_transport_us); the rest wait their turn inside libcurl.
    curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, 8L);
}

CurlWebTransport::~CurlWebTransport() {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->live) Release(i);
    }
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

WebRequestHandle CurlWebTransport::PostForm(const std::string& url, const std::string& formBody,
                                            double timeoutSeconds) {
    return Start(url, &formBody, timeoutSeconds);
}

WebRequestHandle CurlWebTransport::GetFile(const std::string& url, double timeoutSeconds) {
    return Start(url, nullptr, timeoutSeconds);
}

WebRequestHandle CurlWebTransport::Start(const std::string& url, const std::string* formBody, double timeoutSeconds) {
    if (!multi_) return {};
    const bool reserved = ReservedInvalidHost(url);
    CURL* easy = reserved ? nullptr : curl_easy_init();
    if (!easy && !reserved) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Slot>());
    }
    Slot& s = *slots_[index];
    s.easy = easy;
    s.live = true;
    s.done = false;
    s.tooLarge = false;
    s.result = CURLE_OK;
    s.body.clear();
    s.errorText[0] = '\0';
    if (reserved) {
        s.done = true;
        s.result = CURLE_COULDNT_RESOLVE_HOST;
        std::snprintf(s.errorText, sizeof s.errorText, "%s", "the host is a reserved .invalid name");
        return {index, s.generation};
    }

    const long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 1;
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    // Only the two web schemes, so a URL from the settings can never read a file or reach
    // another protocol, and a redirect is answered as such, not followed to another host.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length past the cap fails before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s.body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &s);
    if (formBody) {
        s.form = *formBody;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.form.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.form.c_str());
    } else {
        s.form.clear();
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (!ok || curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        engine::Log::Line(kLog, "libcurl refused the request to ", url);
        curl_easy_cleanup(easy);
        s.easy = nullptr;
        s.live = false;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;
        free_.push_back(index);
        return {};
    }
    return {index, s.generation};
}

void CurlWebTransport::Pump() {
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Slot* s = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &s);
        if (!s) continue;
        s->done = true;
        s->result = msg->data.result;
    }
}

CurlWebTransport::Slot* CurlWebTransport::Find(WebRequestHandle request) {
    if (request.index >= slots_.size()) return nullptr;
    Slot& s = *slots_[request.index];
    return s.live && s.generation == request.generation ? &s : nullptr;
}

std::optional<WebResponse> CurlWebTransport::Poll(WebRequestHandle request) {
    Slot* s = Find(request);
    if (!s) return WebResponse{false, {}, "unknown request"};
    if (!s->done) return std::nullopt;
    WebResponse r;
    if (s->result != CURLE_OK) {
        if (s->result == CURLE_WRITE_ERROR || s->result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else {
            r.error = s->errorText[0] ? s->errorText : curl_easy_strerror(s->result);
        }
    } else {
        long status = 0;
        curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
        // Only a 2xx answer carries a record; a redirect is not followed, so it fails too.
        if (status >= 200 && status < 300) {
            r.ok = true;
            r.body = std::move(s->body);
        } else {
            r.error = "HTTP status " + std::to_string(status);
        }
    }
    Release(request.index);
    return r;
}

void CurlWebTransport::Cancel(WebRequestHandle request) {
    if (Find(request)) Release(request.index);
}

void CurlWebTransport::Release(uint32_t index) {
    Slot& s = *slots_[index];
    if (s.easy) {
        curl_multi_remove_handle(Multi(multi_), s.easy);
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
    }
    s.live = false;
    s.done = false;
    std::string().swap(s.body);
    std::string().swap(s.form);
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

int CurlWebTransport::pendingCount() const {
    int n = 0;
    for (const auto& s : slots_) n += s->live;
    return n;
}

}  // namespace game
