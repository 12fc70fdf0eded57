// kelvarin-server's HTTP side on cpp-httplib: the API routes under "/ap/golf/api/",
// the static files, "/healthz", the body cap (16 KB, answered with 413) and one log
// line per request. Plain HTTP, or HTTPS with a certificate and key (OpenSSL).
//
// Lifetime: Bind, then Run on one thread until Stop is called from another (the
// signal thread on SIGTERM); Run returns once every request already being answered
// has had its answer, so a stop loses no acknowledged write.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class GameApi;
class StaticFiles;
class Storage;

class HttpServer {
public:
    /// How to listen.
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8080;                 ///< 0: any free port (port() tells which after Bind)
        std::string tlsCert;             ///< PEM certificate chain; with tlsKey, HTTPS
        std::string tlsKey;              ///< PEM private key
        int threads = 16;                ///< request threads
        bool trustForwardedFor = false;  ///< behind a reverse proxy: the client is X-Forwarded-For's last entry
        bool logRequests = true;         ///< one line per request on stderr
    };

    /// Largest request body accepted.
    static constexpr size_t kMaxBodyBytes = 16 * 1024;

    /// Routes to `api`, `files` and `storage` (for /healthz), which must outlive this object.
    HttpServer(GameApi& api, const StaticFiles& files, Storage& storage, Options options);
    ~HttpServer();

    /// Sets up TLS (when asked) and binds the address; false with `error` set to one line.
    bool Bind(std::string& error);
    /// The bound port (after Bind).
    int port() const { return port_; }
    /// Answers requests until Stop; false when the server could not run.
    bool Run();
    /// Stops accepting, lets the requests in progress finish; Run then returns. Any thread.
    void Stop();

private:
    void Routes();
    void LogLine(const std::string& method, const std::string& path, int status, double ms);

    GameApi& api_;
    const StaticFiles& files_;
    Storage& storage_;
    Options options_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::mutex logMutex_;
};

}  // namespace server
