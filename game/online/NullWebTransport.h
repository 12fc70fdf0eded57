// The transport of a build with no network connected: every request ends at
// once as a failure ("no network connected"), so callers take their failed-call
// path exactly as they would offline. Used by headless runs not pointed at a
// server, and by tests.
#pragma once

#include <vector>

#include "game/online/WebTransport.h"

namespace game {

class NullWebTransport : public WebTransport {
public:
    /// The error text every request ends with.
    static constexpr const char* kError = "no network connected";

    /// Returns a finished request; the request layer logs its failure (once per call).
    WebRequestHandle PostForm(const std::string& url, const std::string& formBody, double timeoutSeconds) override;
    /// Returns a finished request, as PostForm does.
    WebRequestHandle GetFile(const std::string& url, double timeoutSeconds) override;
    /// The failure of a request this transport started; it is released then.
    std::optional<WebResponse> Poll(WebRequestHandle request) override;
    /// Forgets a request not yet polled.
    void Cancel(WebRequestHandle request) override;
    /// Requests started and not yet polled or cancelled.
    int pendingCount() const;

private:
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
    };
    Slot* Find(WebRequestHandle request);
    WebRequestHandle Finished();

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace game
