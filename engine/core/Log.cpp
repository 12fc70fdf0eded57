/*
 * Sends log lines to stderr, or to a shared memory buffer while at least one hold is open. The
 * enabled flag is an atomic read without the lock, while the hold count, the buffer and the
 * writing share one mutex. Each HoldOutput needs a matching ReleaseOutput, or later lines stay in
 * memory.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

namespace {
std::atomic<bool> gEnabled{false};

// The log's own output state; one per process like stderr itself.
struct HeldOutput {
    std::mutex mutex;
    int holds = 0;
    std::string lines;
};
HeldOutput& Held() {
    static HeldOutput held;
    return held;
}
}  // namespace

void Log::SetEnabled(bool on) { gEnabled.store(on, std::memory_order_relaxed); }

bool Log::Enabled() { return gEnabled.load(std::memory_order_relaxed); }

void Log::EnableFromEnvironment() {
    const char* v = std::getenv("KELVARIN_LOG");
    if (v && (!std::strcmp(v, "1") || !std::strcmp(v, "true") || !std::strcmp(v, "on"))) {
        SetEnabled(true);
    }
}

void Log::Write(std::string_view category, std::string_view message) {
    if (!Enabled()) return;
    HeldOutput& h = Held();
    std::lock_guard lock(h.mutex);
    if (h.holds > 0) {
        h.lines.append("[").append(category).append("] ").append(message).append("\n");
        return;
    }
    // A string_view need not end in a null character, so the precision passes its length.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                 static_cast<int>(message.size()), message.data());
}

void Log::HoldOutput() {
    HeldOutput& h = Held();
    std::lock_guard lock(h.mutex);
    ++h.holds;
}

void Log::ReleaseOutput() {
    HeldOutput& h = Held();
    std::lock_guard lock(h.mutex);
    // With two holds open, the first release goes from 2 to 1 and returns; the second reaches 0
    // and writes. A release without a hold does nothing.
    if (h.holds == 0 || --h.holds > 0 || h.lines.empty()) return;
    std::fwrite(h.lines.data(), 1, h.lines.size(), stderr);
    h.lines.clear();
}

}  // namespace engine
