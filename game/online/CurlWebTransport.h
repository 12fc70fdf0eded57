// The HTTP client of the game server requests, on libcurl's multi interface.
// One multi handle drives every request from the frame loop: Pump does the
// socket work that is ready and returns at once (no thread per request, no
// wait), so a frame never stalls on the network. The multi handle keeps its
// connections, so calls to one server reuse them, over HTTP/2 where the server
// offers it.
//
// Every exchange is bounded: its whole time (the caller's time-out), its body
// (kMaxBodyBytes; a larger one fails the request) and where it goes (only
// http and https; redirects are answered as failures, never followed; TLS
// peer and host verification always on); a host under the reserved ".invalid"
// domain fails without a lookup. Requests are handle values; the
// destructor cancels whatever is still in flight, so nothing reaches a caller
// after the transport is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/online/WebTransport.h"

namespace game {

class CurlWebTransport : public WebTransport {
public:
    /// The largest answer body read; a larger one ends the request as a failure.
    static constexpr size_t kMaxBodyBytes = 1 << 20;

    CurlWebTransport();
    ~CurlWebTransport() override;
    CurlWebTransport(const CurlWebTransport&) = delete;
    CurlWebTransport& operator=(const CurlWebTransport&) = delete;

    /// False when libcurl could not be set up; every request then fails to start.
    bool IsReady() const { return multi_ != nullptr; }

    /// Starts a form POST; an invalid handle when libcurl refuses the request.
    WebRequestHandle PostForm(const std::string& url, const std::string& formBody, double timeoutSeconds) override;
    /// Starts a GET of a file; an invalid handle when libcurl refuses the request.
    WebRequestHandle GetFile(const std::string& url, double timeoutSeconds) override;
    /// Does the network work that is ready now, without waiting; call once a frame.
    void Pump() override;
    /// nullopt while running; then the result, and the request is released.
    std::optional<WebResponse> Poll(WebRequestHandle request) override;
    /// Stops a request and releases it; its result is never delivered.
    void Cancel(WebRequestHandle request) override;
    /// Requests started and not yet polled to their end or cancelled.
    int pendingCount() const;

private:
    struct Slot;
    WebRequestHandle Start(const std::string& url, const std::string* formBody, double timeoutSeconds);
    Slot* Find(WebRequestHandle request);
    void Release(uint32_t index);

    void* multi_ = nullptr;  // CURLM*, kept opaque so the header needs no libcurl
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace game
