// Keeps the running timed sequences of one World and resumes them in the frame
// phases the World calls. Sequences are stopped (their frames destroyed) when
// their owner stops them, is deactivated or is destroyed; a sequence stopped
// while it is running is destroyed as soon as it next suspends.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class Time;

class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const Time& time) : time_(time) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Starts a sequence for an owner; runs it up to its first wait before returning.
    /// An empty Coroutine gives an invalid handle.
    CoroutineHandle Start(Component& owner, Coroutine co);
    void Stop(CoroutineHandle h);
    void StopAll(const Component& owner);
    bool IsRunning(CoroutineHandle h) const;
    /// Number of live sequences (for tests and diagnostics).
    int RunningCount() const;

    /// Resumes the sequences whose wait of this group has ended.
    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeAtEndOfFrame();

private:
    friend class Coroutine;
    friend struct Coroutine::FinalAwaiter;
    friend void detail::SetWait(Coroutine::Handle, WaitKind, double, std::function<bool()>);

    struct Entry {
        Component* owner = nullptr;
        Coroutine::Handle root;
        std::coroutine_handle<> current;
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t setFrame = 0;
        uint64_t setSerial = 0;
        std::function<bool()> pred;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool finished = false;
        bool stopRequested = false;
    };

    void SetWaitOf(uint32_t entry, WaitKind kind, double seconds, std::function<bool()> pred);
    void Finish(uint32_t entry) { entries_[entry].finished = true; }
    void SetCurrent(uint32_t entry, std::coroutine_handle<> h) { entries_[entry].current = h; }
    void Run(uint32_t entry);
    void Release(uint32_t entry);
    void ResumeWhere(bool (CoroutineScheduler::*ready)(const Entry&) const);
    bool ReadyAfterUpdate(const Entry& e) const;
    bool ReadyAfterFixed(const Entry& e) const;
    bool ReadyAtEnd(const Entry& e) const;

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t serial_ = 1;
    uint64_t passSerial_ = 0;
};

}  // namespace engine
