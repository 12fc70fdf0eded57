#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"

namespace {

// Out of line, so the condition is not folded away and its line is known.
constexpr int kCheckLine = __LINE__ + 1;
void CheckMoreThanTwo(int value) { KELVARIN_ASSERT(value > 2, "the caller promises more than two"); }

}  // namespace

TEST(AssertDeathTest, NamesTheFileTheLineTheConditionAndThePromise) {
    if (!KELVARIN_ASSERTS) GTEST_SKIP() << "built with KELVARIN_ASSERTS=OFF";
    const std::string expected = "AssertTest\\.cpp:" + std::to_string(kCheckLine) +
                                 ": KELVARIN_ASSERT\\(value > 2\\) failed: the caller promises more than two";
    EXPECT_DEATH(CheckMoreThanTwo(1), expected);
}

// A macro that evaluated its condition twice would run a side effect twice.
TEST(AssertDeathTest, AKeptPromiseEvaluatesItsConditionOnceAndGoesOn) {
    if (!KELVARIN_ASSERTS) GTEST_SKIP() << "built with KELVARIN_ASSERTS=OFF";
    int evaluations = 0;
    KELVARIN_ASSERT(++evaluations == 1, "evaluated exactly once");
    EXPECT_EQ(evaluations, 1);
    CheckMoreThanTwo(3);
}
