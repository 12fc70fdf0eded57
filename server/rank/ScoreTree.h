// Counts of players per ranking score over the whole bounded score range, as a
// Fenwick tree, so that "how many players are above this score" and "which score
// sits at this position of the ranking" take O(log n) instead of a scan of the
// table. The embedded storage keeps one in memory, rebuilt from the table at start.
// Not synchronised: its owner guards it.
#pragma once

#include <cstdint>
#include <vector>

namespace server {

class ScoreTree {
public:
    /// The highest ranking score a player can hold (300 stars and the largest stroke bonus).
    static constexpr int32_t kMaxScore = 300999;

    /// An empty ranking.
    ScoreTree();

    /// Adds `delta` players at `score` (clamped into 0..kMaxScore); delta may be negative.
    void Add(int32_t score, int64_t delta);
    /// Forgets every player.
    void Clear();
    /// Players counted in the tree.
    int64_t Total() const { return total_; }
    /// Players whose score is greater than `score` (any int: above the range none, below it all).
    int64_t CountAbove(int32_t score) const;
    /// The score of the row at `offset` (0-based) of the ranking in descending order;
    /// offset must be below Total().
    int32_t ScoreAt(int64_t offset) const;

private:
    // Index i (1-based) of the tree counts score kMaxScore - (i - 1), so prefix sums
    // count the players at or above a score.
    int64_t Prefix(int64_t index) const;

    std::vector<int64_t> tree_;
    int64_t total_ = 0;
    int64_t topBit_ = 1;
};

}  // namespace server
