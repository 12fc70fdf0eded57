// The rotation's walk over an order list: where it starts, which positions it
// tries, where the counter ends, and what it costs when ids are unknown or
// nothing can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"

namespace Oskerby {
namespace {

struct WalkCase {
    const char* name;
    std::vector<int> list;
    std::vector<int> served;  // ids the kind's table has an operation for
    int counter;
    std::vector<int> canShow;  // ids whose network shows
    bool shown;
    std::vector<int> tried;  // ids asked, in order
    int counterAfter;
    int reCntAfter;
};

TEST(AdsRotationTest, WalksTheOrderListFromTheCounterAndFallsThrough) {
    const std::vector<WalkCase> cases = {
        // Order 6, 7, 9 and counter 4: position 1 (7) first; it fails, 9 shows at counter 5.
        {"worked example", {6, 7, 9}, {6, 7, 9}, 4, {9}, true, {7, 9}, 5, 1},
        {"first choice shows", {6, 7, 9}, {6, 7, 9}, 0, {6, 7, 9}, true, {6}, 0, 0},
        {"wraps past the end", {6, 7, 9}, {6, 7, 9}, 2, {6}, true, {9, 6}, 3, 1},
        {"nothing shows: each position once", {6, 7, 9}, {6, 7, 9}, 1, {}, false, {7, 9, 6}, 4, 3},
        {"empty list", {}, {6, 7, 9}, 7, {6, 7, 9}, false, {}, 7, 0},
        // 9 serves no banner: it has no operation and costs one attempt.
        {"unknown id costs one attempt", {9, 6}, {6, 7}, 0, {6}, true, {6}, 1, 1},
        {"only unknown ids", {9, 3, 9}, {6, 7}, 0, {}, false, {}, 3, 3},
        {"the same id twice is tried twice", {7, 7}, {6, 7, 9}, 0, {}, false, {7, 7}, 2, 2},
        {"a damaged negative counter starts in range", {6, 7, 9}, {6, 7, 9}, -2, {7, 9}, true, {7}, -2, 0},
    };
    for (const WalkCase& c : cases) {
        std::vector<int> tried;
        AdsManager::ShowTable table;
        for (int id : c.served) {
            table[id] = [&tried, &c, id] {
                tried.push_back(id);
                return std::find(c.canShow.begin(), c.canShow.end(), id) != c.canShow.end();
            };
        }
        int counter = c.counter, reCnt = 0;
        EXPECT_EQ(AdsManager::CallSelectedAdNetworkFunction(counter, c.list, table, reCnt), c.shown) << c.name;
        EXPECT_EQ(tried, c.tried) << c.name;
        EXPECT_EQ(counter, c.counterAfter) << c.name;
        EXPECT_EQ(reCnt, c.reCntAfter) << c.name;
    }
}

TEST(AdsRotationTest, AnExhaustedRetryCountTriesNothing) {
    int calls = 0;
    AdsManager::ShowTable table{{6, [&calls] { return ++calls > 0; }}};
    int counter = 0, reCnt = 1;
    EXPECT_FALSE(AdsManager::CallSelectedAdNetworkFunction(counter, {6}, table, reCnt));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace Oskerby
