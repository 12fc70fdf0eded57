#include "server/rank/ScoreTree.h"

#include <algorithm>

namespace server {

namespace {

constexpr int64_t kSize = ScoreTree::kMaxScore + 1;

}  // namespace

ScoreTree::ScoreTree() : tree_(kSize + 1, 0) {
    while (topBit_ * 2 <= kSize) topBit_ *= 2;
}

void ScoreTree::Add(int32_t score, int64_t delta) {
    const int32_t s = std::clamp(score, 0, kMaxScore);
    for (int64_t i = kMaxScore - s + 1; i <= kSize; i += i & -i) tree_[i] += delta;
    total_ += delta;
}

void ScoreTree::Clear() {
    std::fill(tree_.begin(), tree_.end(), 0);
    total_ = 0;
}

int64_t ScoreTree::Prefix(int64_t index) const {
    int64_t sum = 0;
    for (int64_t i = index; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
}

int64_t ScoreTree::CountAbove(int32_t score) const {
    if (score >= kMaxScore) return 0;
    if (score < 0) return total_;
    // Scores above `score` occupy indexes 1 .. kMaxScore - score.
    return Prefix(kMaxScore - score);
}

int32_t ScoreTree::ScoreAt(int64_t offset) const {
    // Descend to the largest index whose prefix is still <= offset; the row lies in the next one.
    int64_t pos = 0;
    int64_t remaining = offset;
    for (int64_t step = topBit_; step > 0; step /= 2) {
        const int64_t next = pos + step;
        if (next <= kSize && tree_[next] <= remaining) {
            pos = next;
            remaining -= tree_[next];
        }
    }
    return static_cast<int32_t>(kMaxScore - pos);
}

}  // namespace server
