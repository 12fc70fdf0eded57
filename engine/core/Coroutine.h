// Timed sequences: C++20 coroutines owned by a Component and resumed by the World
// at fixed points of the frame. A sequence runs synchronously up to its first
// wait when started, never resumes after its owner is deactivated or destroyed,
// and can await another sequence, which then runs to its end before the outer
// one goes on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class CoroutineScheduler;

/// The return type of a timed sequence: `Coroutine Blink() { co_await WaitForSeconds(1); }`.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineScheduler* scheduler = nullptr;     ///< set when the sequence is started or awaited
        uint32_t entry = 0;                          ///< slot of the outermost sequence in the scheduler
        std::coroutine_handle<promise_type> parent;  ///< the sequence awaiting this one, if any

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Awaiting a sequence from another one runs it in place.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class CoroutineScheduler;
    explicit Coroutine(Handle h) : h_(h) {}
    Handle release() { return std::exchange(h_, {}); }
    Handle h_;
};

/// A started sequence, as a small value: slot index plus generation. A handle to a
/// finished or stopped sequence stays safe to use and refers to nothing.
struct CoroutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,    ///< after Update of the next frame
    ScaledTime,   ///< until Time::time reaches a point
    RealTime,     ///< until Time::unscaledTime reaches a point
    Until,        ///< until a predicate holds, checked after each Update
    FixedUpdate,  ///< after the next physics step
    EndOfFrame,   ///< at the end of the frame, after rendering
};

namespace detail {
void SetWait(Coroutine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred);
}

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::ScaledTime, seconds, {}); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::RealTime, seconds, {}); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::FixedUpdate, 0, {}); }
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds; it is first checked in the next frame.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::SetWait(h, WaitKind::Until, 0, std::move(pred)); }
    void await_resume() const noexcept {}
};

}  // namespace engine
