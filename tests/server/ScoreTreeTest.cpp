#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "server/rank/ScoreTree.h"

namespace server {
namespace {

// The tree against a plain sorted list after a mix of adds and removals, clustered so
// that ties and both ends of the score range are exercised.
TEST(ScoreTreeTest, AgreesWithASortedListAfterAddsAndRemovals) {
    std::mt19937 rng(7);
    const std::vector<int32_t> pool = {0, 1, 999, 1000, 56789, 150000, 150001, 299999, ScoreTree::kMaxScore};
    ScoreTree tree;
    std::vector<int32_t> scores;
    for (int step = 0; step < 4000; ++step) {
        if (!scores.empty() && rng() % 4 == 0) {
            const size_t i = rng() % scores.size();
            tree.Add(scores[i], -1);
            scores.erase(scores.begin() + static_cast<long>(i));
        } else {
            const int32_t s =
                rng() % 3 == 0 ? static_cast<int32_t>(rng() % (ScoreTree::kMaxScore + 1)) : pool[rng() % pool.size()];
            tree.Add(s, 1);
            scores.push_back(s);
        }
    }
    std::sort(scores.begin(), scores.end(), std::greater<>());
    ASSERT_EQ(tree.Total(), static_cast<int64_t>(scores.size()));
    for (size_t offset = 0; offset < scores.size(); ++offset) {
        ASSERT_EQ(tree.ScoreAt(static_cast<int64_t>(offset)), scores[offset]) << "offset " << offset;
    }
    for (int32_t probe : {-5, 0, 1, 998, 999, 1000, 56789, 150000, 200000, 299999, 300998, 300999, 400000}) {
        const auto above = std::count_if(scores.begin(), scores.end(), [&](int32_t s) { return s > probe; });
        EXPECT_EQ(tree.CountAbove(probe), above) << "score " << probe;
    }
}

TEST(ScoreTreeTest, ClearForgetsEveryone) {
    ScoreTree tree;
    tree.Add(5000, 3);
    tree.Clear();
    EXPECT_EQ(tree.Total(), 0);
    EXPECT_EQ(tree.CountAbove(0), 0);
    tree.Add(7, 1);
    EXPECT_EQ(tree.ScoreAt(0), 7);
}

}  // namespace
}  // namespace server
