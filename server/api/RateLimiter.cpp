/*
 * Keeps one token bucket per key in a mutex-guarded map. Nothing refills in the background: Allow
 * works out what a bucket earned since its last use, then spends a token. Sweep drops buckets that
 * would be full by now, which changes no decision, because an unknown key starts full anyway.
 */
#include "server/api/RateLimiter.h"

#include <algorithm>

namespace server {

RateLimiter::RateLimiter(int64_t perMinute, int64_t burst, size_t maxKeys)
    : perMinute_(perMinute), burst_(static_cast<double>(std::max<int64_t>(burst, 1))), maxKeys_(maxKeys) {}

void RateLimiter::Sweep(int64_t nowMs) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double refilled =
            it->second.tokens + static_cast<double>(nowMs - it->second.lastMs) * perMinute_ / 60000.0;
        it = refilled >= burst_ ? buckets_.erase(it) : std::next(it);
    }
    lastSweepMs_ = nowMs;
}

bool RateLimiter::Allow(std::string_view key, int64_t nowMs) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // A full bucket refills within burst / rate minutes; sweeping that often keeps the map small.
    if (nowMs - lastSweepMs_ > 60000 || (buckets_.size() >= maxKeys_ && nowMs - lastSweepMs_ > 1000)) Sweep(nowMs);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) return false;
        it = buckets_.emplace(std::string(key), Bucket{burst_, nowMs}).first;
    }
    Bucket& b = it->second;
    // With perMinute 60, 500 ms add 500 * 60 / 60000 = 0.5 token; a refused call keeps that
    // fraction.
    b.tokens = std::min(burst_, b.tokens + static_cast<double>(nowMs - b.lastMs) * perMinute_ / 60000.0);
    b.lastMs = nowMs;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace server
