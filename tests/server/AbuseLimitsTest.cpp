// The score bounds, the replay window and the rate limits: the rules that stand
// between the server and a client that knows the check texts.
#include <gtest/gtest.h>

#include "server/api/RateLimiter.h"
#include "server/api/ReplayGuard.h"
#include "server/api/ScoreRules.h"

namespace server {
namespace {

TEST(ScoreRulesTest, OnlyScoresAPlayCanReach) {
    struct Case {
        int64_t score;
        bool plausible;
    };
    // Both ends of the allowed ranges are listed, such as 4998 against 4999 and 300900 against
    // 300901. The last case would turn into 0, a plausible score, if it were cut to 32 bits, so
    // the check has to see all 64.
    const Case cases[] = {
        {0, true},       {999, true},     {1000, true},    {2998, true},  {2999, true},  // ceil(2/3) = 1 stroke
        {3999, true},    {4998, true},    {4999, false},   {56789, true}, {300900, true},
        {300901, false}, {300999, false}, {301000, false}, {-1, false},   {int64_t{1} << 32, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreRules::Plausible(c.score), c.plausible) << c.score;
}

TEST(ReplayGuardTest, RefusesASecondUseWithinTheWindowOnly) {
    // A window of 600000 ms and room for 1000 values. The time is passed in by the caller, so the
    // test needs no waiting.
    ReplayGuard guard(600000, 1000);
    const char* a = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_EQ(guard.Admit(a, 0), ReplayGuard::Verdict::Fresh);
    EXPECT_EQ(guard.Admit(a, 599999), ReplayGuard::Verdict::Replayed);
    EXPECT_EQ(guard.Admit("0F8FAD5B-D9CB-469F-A165-70867728950E", 1000), ReplayGuard::Verdict::Replayed)
        << "the same UUID in capitals is the same value";
    // The window runs from the first use at 0 and ends at exactly 600000. The refused attempts in
    // between did not extend it.
    EXPECT_EQ(guard.Admit(a, 600000), ReplayGuard::Verdict::Fresh) << "the window has passed";
    // Wrong lengths on both sides of 36, another character where a hyphen belongs, and a letter
    // that is no hex digit.
    for (const char* bad :
         {"", "0f8fad5b", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
          "0g8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e0"}) {
        EXPECT_EQ(guard.Admit(bad, 0), ReplayGuard::Verdict::Malformed) << bad;
    }
}

// Full means refusing newcomers, never forgetting a value that could then be replayed.
TEST(ReplayGuardTest, WhenFullRefusesNewValuesAndStillKnowsOldOnes) {
    ReplayGuard guard(600000, 16);
    std::vector<std::string> admitted;
    int full = 0;
    for (int i = 0; i < 400; ++i) {
        // 36 characters of UUID text and the terminating zero.
        char rand[37];
        // The unsigned product wraps round and spreads the leading digits, while the last group is
        // i itself. All 400 values therefore differ, and none can be refused as a replay.
        snprintf(rand, sizeof rand, "%08x-0000-4000-8000-%012x", i * 2654435761u, i);
        const auto v = guard.Admit(rand, 1000);
        if (v == ReplayGuard::Verdict::Fresh) admitted.push_back(rand);
        if (v == ReplayGuard::Verdict::Full) ++full;
    }
    EXPECT_GT(full, 0);
    // The capacity is not an exact cap: the guard may hold more than the 16 asked for, but no more
    // than 32.
    EXPECT_LE(guard.Size(), 16u + 16u);
    for (const auto& r : admitted) EXPECT_EQ(guard.Admit(r, 2000), ReplayGuard::Verdict::Replayed) << r;
    // Once its window has ended, an old value no longer takes up room, so it can be admitted again
    // although the guard had been full.
    EXPECT_EQ(guard.Admit(admitted.front(), 1000 + 600000), ReplayGuard::Verdict::Fresh);
}

TEST(RateLimiterTest, BurstThenRefillPerKey) {
    RateLimiter limiter(60, 3);  // one a second, three at once
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", 0)) << i;
    EXPECT_FALSE(limiter.Allow("a", 0));
    EXPECT_TRUE(limiter.Allow("b", 0)) << "keys are independent";
    // One token comes back per 1000 ms, so 999 is just too early. The refused call costs nothing:
    // the token is there at 1000, and is then used up.
    EXPECT_FALSE(limiter.Allow("a", 999));
    EXPECT_TRUE(limiter.Allow("a", 1000));
    EXPECT_FALSE(limiter.Allow("a", 1000));
    // An hour would bring 3600 tokens, but no more than the burst of 3 is kept.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", 3600000)) << "refilled, but only up to the burst";
    EXPECT_FALSE(limiter.Allow("a", 3600000));
}

TEST(RateLimiterTest, ZeroSwitchesTheLimitOffAndIdleKeysAreForgotten) {
    RateLimiter off(0, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("a", 0));
    // The third argument is the number of keys held at once.
    RateLimiter small(60, 1, 2);
    EXPECT_TRUE(small.Allow("a", 0));
    EXPECT_TRUE(small.Allow("b", 0));
    EXPECT_FALSE(small.Allow("c", 0)) << "no room for a third busy key";
    // After five seconds both keys are back at their full burst of 1. A full key behaves like one
    // never seen, so forgetting it loses nothing.
    EXPECT_TRUE(small.Allow("c", 5000)) << "a and b have refilled and were swept";
}

}  // namespace
}  // namespace server
