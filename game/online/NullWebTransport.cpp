/*
 * Hands out handles to requests that have already failed, without touching a network. PostForm and
 * GetFile both take a slot through Finished(), which reuses a freed index before growing slots_;
 * the first Poll answers with kError and gives the slot back through Cancel. A handle matches its
 * slot only while the slot is live and the generations agree.
 */
#include "game/online/NullWebTransport.h"

namespace game {

WebRequestHandle NullWebTransport::PostForm(const std::string& /*url*/, const std::string& /*formBody*/,
                                            double /*timeoutSeconds*/) {
    return Finished();
}

WebRequestHandle NullWebTransport::GetFile(const std::string& /*url*/, double /*timeoutSeconds*/) { return Finished(); }

// Silent: the request layer logs the failure when it polls, so a failed call is one line.
WebRequestHandle NullWebTransport::Finished() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].live = true;
    return {index, slots_[index].generation};
}

NullWebTransport::Slot* NullWebTransport::Find(WebRequestHandle request) {
    if (request.index >= slots_.size()) return nullptr;
    Slot& s = slots_[request.index];
    return s.live && s.generation == request.generation ? &s : nullptr;
}

std::optional<WebResponse> NullWebTransport::Poll(WebRequestHandle request) {
    if (Find(request)) {
        Cancel(request);
        return WebResponse{false, {}, kError};
    }
    return WebResponse{false, {}, "unknown request"};
}

void NullWebTransport::Cancel(WebRequestHandle request) {
    Slot* s = Find(request);
    if (!s) return;
    s->live = false;
    // Retires the old handle: once {0, 1} is cancelled, slot 0 next goes out as {0, 2}. Counting
    // past 4294967295 lands on 1, so generation 0 is never issued.
    ++s->generation;
    if (s->generation == 0) s->generation = 1;
    free_.push_back(request.index);
}

int NullWebTransport::pendingCount() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.live;
    return n;
}

}  // namespace game
