// Requests allowed per key (a client address, a user id) as a token bucket: a key
// may spend `burst` requests at once and earns back `perMinute` a minute. Keys
// that have refilled completely carry no information and are dropped, so memory
// follows the number of recently busy keys, capped at `maxKeys` (past that, the
// fullest buckets are swept first and a new key is refused only when none can go).
// Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    /// perMinute == 0 switches the limit off (every request allowed).
    RateLimiter(int64_t perMinute, int64_t burst, size_t maxKeys = 200000);

    /// Spends one request of `key` at `nowMs` (a steady clock); false when its bucket is empty.
    bool Allow(std::string_view key, int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        int64_t lastMs = 0;
    };
    void Sweep(int64_t nowMs);

    int64_t perMinute_;
    double burst_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    int64_t lastSweepMs_ = 0;
};

}  // namespace server
