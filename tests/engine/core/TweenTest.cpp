/*
 * Checks easing curves and the tweens run by a World. Tweens advance only when the World is
 * ticked, so the tests step it with fixed 0.1 s frames and compare values at chosen moments.
 * Targets are either the fixture's object or local variables captured by reference, which must
 * outlive the ticks that write to them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

// The expected values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, OutCubic
// is 1 - 0.5^3 = 0.875, and InOutSine at 0.25 is (1 - cos(45°)) / 2 = 0.1464.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutBounce, 1.0f, 1.0f}, {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::OutBack, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

class TweenTest : public ::testing::Test {
protected:
    World world;
    // Must be declared after the World, since members are initialised in order and this one is
    // created by it.
    GameObject& go = world.CreateGameObject("moving");

    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

TEST_F(TweenTest, MoveReachesTargetWithDelayAndCompletesOnce) {
    int completed = 0;
    world.tweens().Move(go.transform(), Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completed;
    });
    Frames(5, 0.1);  // still inside the delay
    EXPECT_FLOAT_EQ(go.transform().position().x, 0.0f);
    Frames(5, 0.1);
    EXPECT_NEAR(go.transform().position().x, 5.0f, 1e-4f);
    // Now at 2.0 s, while delay and move end at 1.5 s; the spare frames would expose a second
    // completion.
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(go.transform().position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    float v = 0;
    TweenHandle h = world.tweens()
                        .Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3, LoopType::Yoyo);
    Frames(5, 0.1);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Frames(7, 0.1);  // 1.2 s: 0.2 s into the way back
    EXPECT_NEAR(v, 0.8f, 1e-4f);
    Frames(10, 0.1);  // 2.2 s: third play, forwards again
    EXPECT_NEAR(v, 0.2f, 1e-4f);
    EXPECT_TRUE(h.IsValid());
    // At 3.2 s all three plays are over. An odd number of plays ends going forwards, so the value
    // rests at 1 and not at 0.
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(h.IsValid());
}

TEST_F(TweenTest, KillByIdByTargetAndOnDestroy) {
    float a = 0, b = 0;
    world.tweens().Float([&] { return a; }, [&](float x) { a = x; }, 1, 1).SetId("fade");
    world.tweens().Float([&] { return b; }, [&](float x) { b = x; }, 1, 1).SetId("other");
    EXPECT_EQ(world.tweens().Kill("fade"), 1);
    Frames(3, 0.1);
    EXPECT_EQ(a, 0.0f);
    // The second tween must still move, which shows that Kill matched only the given id.
    EXPECT_GT(b, 0.0f);

    TweenHandle move = world.tweens().Move(go.transform(), Vec3(1, 1, 1), 1);
    // The fixture's reference dangles once the object is destroyed, so nothing below may use it.
    world.Destroy(go);
    Frames(2, 0.1);  // the tween would write to a freed transform if it outlived its object
    EXPECT_FALSE(move.IsValid());
}

TEST_F(TweenTest, ScaledTweensFreezeUnderTimeScaleZeroUnscaledRunOn) {
    float scaled = 0, unscaled = 0;
    world.tweens().Float([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 1).SetEase(Ease::Linear);
    world.tweens()
        .Float([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Frames(1, 0.1);
    world.time().SetTimeScale(0);
    // Only the first frame counts for the scaled tween, giving 0.1; the other has run for all
    // five, giving 0.5.
    Frames(4, 0.1);
    EXPECT_NEAR(scaled, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallAndCompletionStartingNewTweens) {
    std::vector<int> order;
    world.tweens().DelayedCall(0.3f, [&] {
        order.push_back(1);
        // Starts a tween from inside a tween's own callback, so the manager must cope with being
        // added to while it is updating. The new delay counts from here: its entry is absent after
        // 0.3 s and present one frame later.
        world.tweens().DelayedCall(0.1f, [&] { order.push_back(2); });
    });
    Frames(3, 0.1);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(1, 0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
