// Remembers every "rand" value the server accepted within a time window, so that
// a captured request sent again (same rand, same valid check value) is refused.
// Memory is bounded: at most `capacity` values are held; when that many are still
// inside the window a new one is refused rather than an old one forgotten, since
// forgetting would let that old request be replayed. Safe to call from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace server {

class ReplayGuard {
public:
    /// What Admit decided.
    enum class Verdict { Fresh, Replayed, Malformed, Full };

    /// Values are remembered for `windowMs` milliseconds; at most `capacity` at once.
    ReplayGuard(int64_t windowMs, size_t capacity);

    /// Records `rand` (a UUID, 36 characters, hex digits in groups 8-4-4-4-12, either case)
    /// seen at `nowMs` (a steady clock). Fresh the first time within the window.
    Verdict Admit(std::string_view rand, int64_t nowMs);
    /// Values held at the moment.
    size_t Size();

private:
    using Key = std::array<uint64_t, 2>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return static_cast<size_t>(k[0] ^ (k[1] * 0x9E3779B97F4A7C15ull)); }
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_set<Key, KeyHash> seen;
        std::deque<std::pair<int64_t, Key>> order;  // oldest first, for expiry
    };
    static constexpr size_t kShards = 16;

    static std::optional<Key> Parse(std::string_view rand);

    int64_t windowMs_;
    size_t shardCapacity_;
    std::array<Shard, kShards> shards_;
};

}  // namespace server
