// The golden determinism run: course 100 with a fixed list of seven shots, played
// headless by the shot bot, must follow the very same trajectory on this build every
// time: the same number of physics steps, the ball in the cup at the same step, and
// the same hash of the ball's state after every step. Any change that moves the ball
// by one bit at one step fails here first, before a stored solution drifts off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/game/play/GoldenPlay.h"

namespace {

// The golden values of this build's run (see the paragraph named in kMoved before
// changing them).
constexpr int64_t kGoldenSteps = 4786;
constexpr int64_t kGoldenClearTick = 4589;
constexpr uint64_t kGoldenHash = 0xea296d70c6335e04ull;
constexpr int kGoldenHits = 7;
constexpr int kGoldenStars = 3;

constexpr const char* kMoved =
    "THE GOLDEN TRAJECTORY MOVED: course 100 with the golden shots no longer plays bit for bit as it did. "
    "Something changed the physics or the play (a constant, the step, the order of a frame, a piece, the "
    "course table, the bot). If that was not meant, find the change. If it was meant, follow \"How to "
    "update the golden determinism values on purpose\" in bench/README.md and write the new values into "
    "GoldenPlayTest.cpp.";

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string Describe(const golden::Result& r) {
    return "\n  this run: steps " + std::to_string(r.steps) + ", clear tick " + std::to_string(r.clearTick) +
           ", hash " + Hex(r.hash) + ", frames " + std::to_string(r.frames) + "\n  result:   " + r.resultJson;
}

// One check of every figure, so a moved trajectory is reported once with the golden and
// the new values side by side.
TEST(GoldenPlayTest, Course100FollowsTheGoldenTrajectory) {
    const golden::Result r = golden::PlayGolden(KELVARIN_CONTENT_BUILD_DIR);
    ASSERT_TRUE(r.started) << r.error;
    const bool same = r.phase == game::GamePhase::GameClear && r.hits == kGoldenHits && r.stars == kGoldenStars &&
                      r.steps == kGoldenSteps && r.clearTick == kGoldenClearTick && r.hash == kGoldenHash;
    EXPECT_TRUE(same) << kMoved << "\n  golden:   steps " << kGoldenSteps << ", clear tick " << kGoldenClearTick
                      << ", hash " << Hex(kGoldenHash) << "; GameClear in " << kGoldenHits << " strokes, "
                      << kGoldenStars << " stars" << Describe(r);
}

// A second play in the same process starts from whatever the first left behind (the
// application's process-wide statics, caches, the allocator), so a difference here is
// state leaking from one run into the next.
TEST(GoldenPlayTest, TwoPlaysInOneProcessFollowTheSameTrajectory) {
    const golden::Result first = golden::PlayGolden(KELVARIN_CONTENT_BUILD_DIR);
    const golden::Result second = golden::PlayGolden(KELVARIN_CONTENT_BUILD_DIR);
    ASSERT_TRUE(first.started && second.started) << first.error << second.error;
    const std::string leaked =
        "the second play in this process left the first one's trajectory: state leaks "
        "between runs" +
        Describe(first) + Describe(second);
    EXPECT_EQ(second.steps, first.steps) << leaked;
    EXPECT_EQ(second.clearTick, first.clearTick) << leaked;
    EXPECT_EQ(second.hash, first.hash) << leaked;
    EXPECT_EQ(second.resultJson, first.resultJson) << leaked;
    EXPECT_GT(first.clearTick, 0) << "the golden run never reached the cup" << Describe(first);
    EXPECT_GT(first.ballSteps, first.steps / 2) << "the hash did not see the ball in play" << Describe(first);
}

}  // namespace
