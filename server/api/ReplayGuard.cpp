/*
 * Turns each rand text into a 128-bit key and assigns it to a shard with its own mutex, so
 * requests in different shards do not wait for each other. Admit adds a key to both the shard's
 * set and its queue and expires it from both, which keeps the two in step.
 */
#include "server/api/ReplayGuard.h"

namespace server {

ReplayGuard::ReplayGuard(int64_t windowMs, size_t capacity)
    : windowMs_(windowMs), shardCapacity_(capacity / kShards + 1) {}

std::optional<ReplayGuard::Key> ReplayGuard::Parse(std::string_view rand) {
    if (rand.size() != 36) return std::nullopt;
    Key key{0, 0};
    int digits = 0;
    for (size_t i = 0; i < rand.size(); ++i) {
        const char c = rand[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return std::nullopt;
            continue;
        }
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        if (v < 0) return std::nullopt;
        // Digits 0 to 15 fill the first half, the rest the second; both letter cases give one key.
        uint64_t& half = key[digits < 16 ? 0 : 1];
        half = (half << 4) | static_cast<uint64_t>(v);
        ++digits;
    }
    return key;
}

ReplayGuard::Verdict ReplayGuard::Admit(std::string_view rand, int64_t nowMs) {
    const std::optional<Key> key = Parse(rand);
    if (!key) return Verdict::Malformed;
    Shard& shard = shards_[KeyHash{}(*key) % kShards];
    std::lock_guard lock(shard.mutex);
    // Expiry precedes the lookup: with a 600000 ms window, a value recorded at 0 is refused at
    // 599999 and fresh at 600000.
    while (!shard.order.empty() && shard.order.front().first + windowMs_ <= nowMs) {
        shard.seen.erase(shard.order.front().second);
        shard.order.pop_front();
    }
    if (shard.seen.contains(*key)) return Verdict::Replayed;
    if (shard.seen.size() >= shardCapacity_) return Verdict::Full;
    shard.seen.insert(*key);
    shard.order.emplace_back(nowMs, *key);
    return Verdict::Fresh;
}

size_t ReplayGuard::Size() {
    size_t n = 0;
    for (Shard& s : shards_) {
        std::lock_guard lock(s.mutex);
        n += s.seen.size();
    }
    return n;
}

}  // namespace server
