/*
 * Drives nested coroutines through reusable slots. Start puts a sequence in a slot and runs it;
 * when it waits, SetWait records the wait in that slot, and a later Resume pass calls Run again
 * once the wait is over. Awaiting another sequence keeps the same slot and moves only its
 * `current` handle to the child and, at the child's end, back to the parent. Finishing or stopping
 * a running sequence just sets a flag; Run releases the slot after control has returned to it.
 */
#include "engine/core/CoroutineScheduler.h"

#include <cassert>
#include <cstdio>
#include <exception>

#include "engine/core/Time.h"

namespace engine {

// ---- Coroutine -------------------------------------------------------------------

void Coroutine::promise_type::unhandled_exception() noexcept {
    // The engine is built without exceptions crossing sequences; one escaping is a bug.
    std::fputs("engine: exception escaped a timed sequence\n", stderr);
    std::terminate();
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

// The child shares the parent's slot, so its waits are recorded there and a stop of the outer
// sequence covers both. Returning h_ transfers control straight into the child. h_ is not empty
// here, as await_ready skips the suspension for empty or finished sequences.
std::coroutine_handle<> Coroutine::await_suspend(Handle awaiting) noexcept {
    auto& parent = awaiting.promise();
    auto& child = h_.promise();
    child.scheduler = parent.scheduler;
    child.entry = parent.entry;
    child.parent = awaiting;
    if (parent.scheduler) parent.scheduler->SetCurrent(parent.entry, h_);
    return h_;
}

// The outermost sequence has no parent; its end marks the slot finished, and the noop handle
// returns control to Run, which destroys the frame.
std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.scheduler) p.scheduler->SetCurrent(p.entry, p.parent);
        return p.parent;
    }
    if (p.scheduler) p.scheduler->Finish(p.entry);
    return std::noop_coroutine();
}

void detail::SetWait(Coroutine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
    auto& p = h.promise();
    // A sequence that was never started (awaited from outside any scheduler) has nowhere
    // to wait; it simply stays suspended until its owner destroys it.
    if (p.scheduler) p.scheduler->SetWaitOf(p.entry, kind, seconds, std::move(pred));
}

// ---- Scheduler -------------------------------------------------------------------

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries_) {
        if (e.live && e.root) e.root.destroy();
    }
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine co) {
    Coroutine::Handle h = co.release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.owner = &owner;
    e.root = h;
    e.current = h;
    e.wait = WaitKind::None;
    e.pred = nullptr;
    e.live = true;
    e.finished = false;
    e.stopRequested = false;
    e.running = false;
    h.promise().scheduler = this;
    h.promise().entry = index;
    // Taken before Run, which may release the slot and raise its generation; the handle of a
    // sequence that ends at once then refers to nothing.
    const CoroutineHandle handle{index, e.generation};
    Run(index);
    return handle;
}

void CoroutineScheduler::Run(uint32_t index) {
    entries_[index].running = true;
    entries_[index].wait = WaitKind::None;
    // `current` is the innermost awaited sequence, the one actually suspended on the wait;
    // resuming the root instead would wake it before its child is done.
    std::coroutine_handle<> cur = entries_[index].current;
    cur.resume();
    // The vector may have grown while the sequence ran: index again.
    Entry& e = entries_[index];
    e.running = false;
    if (e.finished || e.stopRequested) Release(index);
}

void CoroutineScheduler::Release(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.live) return;
    // Copied out because the entry is reset, and may be reused, before the frame is gone.
    Coroutine::Handle root = e.root;
    e.live = false;
    e.root = {};
    e.current = {};
    e.owner = nullptr;
    e.pred = nullptr;
    e.wait = WaitKind::None;
    // Handles from before stop matching: {0, 1} is dead once slot 0 reaches generation 2. On
    // wrap-around 0 is skipped, as IsValid reads it as no handle.
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(index);
    // Destroying the frame runs destructors of the sequence's locals; they may stop or
    // start other sequences, which is safe because this slot is already released.
    if (root) root.destroy();
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
    if (!IsRunning(h)) return;
    Entry& e = entries_[h.index];
    if (e.running) {
        // The frame of code that is still executing, such as a sequence stopping itself, must not
        // be destroyed under it; Run releases it after resume returns.
        e.stopRequested = true;
    } else {
        Release(h.index);
    }
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.owner != &owner) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            Release(i);
        }
    }
}

bool CoroutineScheduler::IsRunning(CoroutineHandle h) const {
    return h.IsValid() && h.index < entries_.size() && entries_[h.index].live &&
           entries_[h.index].generation == h.generation && !entries_[h.index].stopRequested;
}

int CoroutineScheduler::RunningCount() const {
    int n = 0;
    for (const auto& e : entries_) n += (e.live && !e.stopRequested) ? 1 : 0;
    return n;
}

void CoroutineScheduler::SetWaitOf(uint32_t index, WaitKind kind, double seconds, std::function<bool()> pred) {
    Entry& e = entries_[index];
    e.wait = kind;
    e.setFrame = time_.frameCount();
    e.setSerial = serial_;
    e.pred = std::move(pred);
    if (kind == WaitKind::ScaledTime) e.until = time_.time() + seconds;
    if (kind == WaitKind::RealTime) e.until = time_.unscaledTime() + seconds;
}

bool CoroutineScheduler::ReadyAfterUpdate(const Entry& e) const {
    // A wait set in frame 10 can end in frame 11 at the earliest, even WaitForSeconds(0).
    if (time_.frameCount() <= e.setFrame) return false;
    switch (e.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledTime:
            return time_.time() >= e.until;
        case WaitKind::RealTime:
            return time_.unscaledTime() >= e.until;
        case WaitKind::Until:
            return !e.pred || e.pred();
        default:
            return false;
    }
}

bool CoroutineScheduler::ReadyAfterFixed(const Entry& e) const { return e.wait == WaitKind::FixedUpdate; }

bool CoroutineScheduler::ReadyAtEnd(const Entry& e) const { return e.wait == WaitKind::EndOfFrame; }

// Each pass resumes only the sequences that were already waiting when it began, so a
// sequence that waits again during the pass (or one started during it) is left for
// the next pass of its kind.
void CoroutineScheduler::ResumeWhere(bool (CoroutineScheduler::*ready)(const Entry&) const) {
    // With serial_ at 5 the pass gets 5 and serial_ becomes 6: waits stamped up to 5 qualify,
    // those set during the pass carry 6 and are skipped.
    passSerial_ = serial_++;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.live || e.running || e.stopRequested || e.setSerial > passSerial_) continue;
        if (!(this->*ready)(e)) continue;
        Run(i);
    }
}

void CoroutineScheduler::ResumeAfterUpdate() { ResumeWhere(&CoroutineScheduler::ReadyAfterUpdate); }
void CoroutineScheduler::ResumeAfterFixedStep() { ResumeWhere(&CoroutineScheduler::ReadyAfterFixed); }
void CoroutineScheduler::ResumeAtEndOfFrame() { ResumeWhere(&CoroutineScheduler::ReadyAtEnd); }

}  // namespace engine
