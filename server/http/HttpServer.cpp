/*
 * Puts the game API, a health probe and two static folders behind one cpp-httplib server, over
 * HTTPS when a certificate and key are set. Bind comes first: it creates the server, registers the
 * routes and takes the port; Run then serves until Stop. An API request goes through FormParser to
 * GameApi::Handle and returns as JSON through SendJson. Hooks around the handlers note the start
 * time, fill in empty error answers, turn exceptions into a 500 and write the log line.
 */
#include "server/http/HttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/api/GameApi.h"
#include "server/http/FormParser.h"
#include "server/http/StaticFiles.h"
#include "server/storage/Storage.h"

namespace server {

namespace {

using SteadyClock = std::chrono::steady_clock;

// When the request on this thread began; set as routing starts, so requests refused
// before routing (an oversized body) log no time.
thread_local SteadyClock::time_point tRequestStart{};

const char* kJson = "application/json; charset=utf-8";

// dump() throws on text that is not UTF-8; a parse error quotes only a key that Decode has already
// checked.
void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

// What may enter a log line from a request path: printable ASCII, bounded.
std::string LoggablePath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, 160)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (path.size() > 160) out += "...";
    return out;
}

// Gives the address that the per-address rate limit counts. With trustForwardedFor set it is the
// last entry of the header, the one the nearest proxy appends: "a, b" gives "b". An empty entry or
// one over 64 characters falls back to the peer address.
std::string ClientOf(const httplib::Request& req, bool trustForwardedFor) {
    if (trustForwardedFor) {
        std::string chain = req.get_header_value("X-Forwarded-For");
        const size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.erase(0, 1);
        while (!last.empty() && last.back() == ' ') last.pop_back();
        if (!last.empty() && last.size() <= 64) return last;
    }
    return req.remote_addr;
}

}  // namespace

HttpServer::HttpServer(GameApi& api, const StaticFiles& files, Storage& storage, Options options)
    : api_(api), files_(files), storage_(storage), options_(std::move(options)) {}

HttpServer::~HttpServer() = default;

// A negative `ms` means the start time is unknown and prints as "-". The line is built in local
// buffers, so the lock is held just for the write that keeps lines of different threads apart.
void HttpServer::LogLine(const std::string& method, const std::string& path, int status, double ms) {
    if (!options_.logRequests) return;
    const time_t now = time(nullptr);
    struct tm tm {};
    gmtime_r(&now, &tm);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    char line[512];
    if (ms >= 0) {
        snprintf(line, sizeof line, "%s %s %s %d %.2fms\n", stamp, method.c_str(), LoggablePath(path).c_str(), status,
                 ms);
    } else {
        snprintf(line, sizeof line, "%s %s %s %d -\n", stamp, method.c_str(), LoggablePath(path).c_str(), status);
    }
    std::lock_guard lock(logMutex_);
    fputs(line, stderr);
}

bool HttpServer::Bind(std::string& error) {
    if (!options_.tlsCert.empty() || !options_.tlsKey.empty()) {
        if (options_.tlsCert.empty() || options_.tlsKey.empty()) {
            error = "HTTPS needs both --tls-cert and --tls-key";
            return false;
        }
        auto tls = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!tls->is_valid()) {
            error = "cannot use the TLS certificate " + options_.tlsCert + " with the key " + options_.tlsKey;
            return false;
        }
        http_ = std::move(tls);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    // Routes dereferences http_, so it runs after the server is created, and before the port is
    // taken so that no request meets a server without handlers.
    Routes();
    // Port 0 lets the system choose a free port, and port_ then holds the real one; a failed bind
    // leaves -1 in either branch.
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else {
        port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                " (in use, or not an address of this machine)";
        return false;
    }
    return true;
}

// Blocks while serving; returns false at once when Bind has not created a server.
bool HttpServer::Run() { return http_ && http_->listen_after_bind(); }

void HttpServer::Stop() {
    if (http_) http_->stop();
}

void HttpServer::Routes() {
    httplib::Server& s = *http_;
    const int threads = options_.threads > 0 ? options_.threads : 16;
    // cpp-httplib takes ownership of the returned pool. A worker stays with its connection during
    // keep-alive, so this number limits the connections served at once, not just the requests.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(kMaxBodyBytes);
    // Headers and body leave in separate writes; with Nagle's algorithm the body would wait
    // for the client's delayed ACK, some 40 ms on every answer.
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(1000);
    s.set_read_timeout(10);
    s.set_write_timeout(10);

    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = SteadyClock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every refusal carries errcd, also those cpp-httplib makes itself (413, 404, 400).
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // This handler also runs for error statuses set by the routes below; their own bodies,
        // such as the parser's 400 or the probe's 503, are kept.
        if (!res.body.empty()) return;
        const int code =
            res.status == 404 ? static_cast<int>(ErrCode::UnknownEndpoint) : static_cast<int>(ErrCode::Malformed);
        const char* what = res.status == 413   ? "the request body is larger than 16 KB"
                           : res.status == 404 ? "not found"
                                               : "the request could not be read";
        res.set_content(nlohmann::json{{"errcd", code}, {"error_msg", what}}.dump(), kJson);
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SendJson(res, 500, {{"errcd", static_cast<int>(ErrCode::StorageFailed)}, {"error_msg", "internal error"}});
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        double ms = -1;
        if (tRequestStart != SteadyClock::time_point{}) {
            ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - tRequestStart).count();
            // Pool threads are reused, so a start time left here would give a later request
            // refused before routing a false duration.
            tRequestStart = {};
        }
        LogLine(req.method, req.path, res.status, ms);
    });

    // The pattern must match the whole path, so a name with other characters or without ".php"
    // never reaches Handle and gets the 404 answer above.
    s.Post(R"(/ap/golf/api/([A-Za-z0-9_]+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        const auto fields = FormParser::Parse(req.body, error);
        if (!fields) {
            SendJson(res, 400, {{"errcd", static_cast<int>(ErrCode::Malformed)}, {"error_msg", error}});
            return;
        }
        // The endpoint and address strings are temporaries that live until this statement ends, so
        // the views Handle receives stay valid throughout the call.
        const ApiAnswer answer = api_.Handle(req.matches[1].str(), *fields, ClientOf(req, options_.trustForwardedFor));
        SendJson(res, answer.status, answer.body);
    });
    s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        // Asks the storage rather than answering at once, so the probe covers the database as well
        // as the process.
        if (storage_.RankedCount()) {
            res.set_content("ok\n", "text/plain");
        } else {
            res.status = 503;
            res.set_content("the database is not available\n", "text/plain");
        }
    });
    // Builds one handler per folder. The inner lambda copies the `folder` pointer, which stays
    // valid after Routes returns because the callers pass string literals. A request for
    // "/ads/x.png" asks files_ for "ads/x.png".
    auto serve = [this](const char* folder) {
        return [this, folder](const httplib::Request& req, httplib::Response& res) {
            const StaticFiles::Reply r =
                files_.Get(std::string(folder) + req.matches[1].str(), req.get_header_value("If-None-Match"),
                           req.get_header_value("If-Modified-Since"));
            res.status = r.status;
            if (r.status == 404) {
                res.set_content("not found\n", "text/plain");
                return;
            }
            res.set_header("ETag", r.etag);
            res.set_header("Last-Modified", r.lastModified);
            // Always revalidate: a changed configuration reaches players at their next launch.
            res.set_header("Cache-Control", "no-cache");
            // Other statuses that get this far, such as a 304, carry the headers above but no
            // body.
            if (r.status == 200) res.set_content(r.body, r.contentType);
        };
    };
    s.Get(R"(/ap/adorder/(.+))", serve("adorder/"));
    s.Get(R"(/ads/(.+))", serve("ads/"));
}

}  // namespace server
