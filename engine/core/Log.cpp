#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
std::atomic<bool> gEnabled{false};
}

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
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace engine
