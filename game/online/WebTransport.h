// The seam between the game server request layer and an HTTP client. A
// transport sends one URL-encoded form POST (or one file GET) per call and reports how it ended
// when polled; it never calls back, so every answer reaches the game on the main
// thread at the point of the frame where the request layer polls. Requests are
// small handle values; a handle the transport no longer knows answers a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// A request in flight, as index + generation; never dangles.
struct WebRequestHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
};

/// How a request ended: `ok` with the body of a successful HTTP answer, or the error text of a
/// connection failure, time-out or HTTP error status.
struct WebResponse {
    bool ok = false;
    std::string body;
    std::string error;
};

class WebTransport {
public:
    virtual ~WebTransport() = default;

    /// Starts a POST of `formBody` (application/x-www-form-urlencoded) to `url` that gives up
    /// after `timeoutSeconds` for the whole exchange. An invalid handle when it cannot start.
    virtual WebRequestHandle PostForm(const std::string& url, const std::string& formBody, double timeoutSeconds) = 0;
    /// Starts a GET of `url` that gives up after `timeoutSeconds`. An invalid handle when it cannot start.
    virtual WebRequestHandle GetFile(const std::string& url, double timeoutSeconds) = 0;
    /// Moves the requests in flight on without waiting; called once a frame before any Poll.
    /// A transport whose requests end by themselves has nothing to do here.
    virtual void Pump() {}
    /// nullopt while the request runs; once it has ended, its result (the handle is then
    /// released). An unknown or released handle answers a failure.
    virtual std::optional<WebResponse> Poll(WebRequestHandle request) = 0;
    /// Drops a request that has not been polled to its end; its result is never delivered.
    virtual void Cancel(WebRequestHandle request) = 0;
};

}  // namespace game
