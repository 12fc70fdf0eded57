/*
 * Runs a pulsing badge in a simulated world and samples its scale at chosen times. The component
 * first waits out its start delay, then repeats a series of legs to the target scale and back with
 * a rest between series. Disabling, stopping and restarting are checked through both the scale and
 * the number of live tweens.
 */
#include "ShellFixture.h"
#include "engine/core/Tween.h"
#include "game/shell/AnimeRectScalingUpDown.h"

namespace {

struct PulseTest : ShellFixture {
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", {1080, 1920}, 0.5f);
    engine::GameObject& badge = engine::CreateUiObject(world, "Badge", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});

    // One leg 0.5 s, a series is up and back (1 s), 1 s rest, first pulse after 1 s.
    game::AnimeRectScalingUpDown& AddPulse() {
        auto& p = badge.AddComponent<game::AnimeRectScalingUpDown>();
        p.rectTarget = &Rt(badge);
        p.toScale = engine::Vec3(2);
        p.duringTime = 0.5f;
        p.startDelay = 1.0f;
        p.interval = 1.0f;
        p.loops = 2;
        return p;
    }
    float Scale() const { return badge.transform().localScale().x; }
};

TEST_F(PulseTest, PulsesAfterTheDelayAndRepeatsAfterEachInterval) {
    AddPulse();
    // Times in seconds from start with the scale expected there: resting, at the far
    // end, back and resting, the next series' far end.
    struct Sample {
        double at;
        float low, high;
    };
    const Sample samples[] = {{0.9, 1.0f, 1.0f}, {1.5, 1.9f, 2.0f}, {2.1, 1.0f, 1.2f},
                              {2.9, 1.0f, 1.0f}, {3.5, 1.9f, 2.0f}, {5.5, 1.9f, 2.0f}};
    double now = 0;
    // RunFor takes a duration, so each step runs only the gap since the last sample. Series start
    // at 1, 3 and 5 s, which puts the far ends at 1.5, 3.5 and 5.5 s.
    for (const Sample& s : samples) {
        RunFor(s.at - now);
        now = s.at;
        EXPECT_GE(Scale(), s.low - 1e-4f) << "at " << s.at;
        EXPECT_LE(Scale(), s.high + 1e-4f) << "at " << s.at;
    }
}

TEST_F(PulseTest, DisableStopsAndEnableRestartsFromTheInitialScaleWithTheDelay) {
    auto& p = AddPulse();
    RunFor(1.25);
    const float mid = Scale();
    ASSERT_GT(mid, 1.2f);
    p.SetEnabled(false);
    RunFor(0.5);
    // A disabled pulse freezes where it was; the reset to 1 comes only with the enable below.
    EXPECT_FLOAT_EQ(Scale(), mid);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);

    p.SetEnabled(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    RunFor(0.9);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // 0.9 + 0.6 = 1.5 s after the enable: the full 1 s delay and one leg.
    RunFor(0.6);
    EXPECT_GT(Scale(), 1.9f);

    p.StopAnime(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    RunFor(3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // The far end is reached after a single 0.5 s leg, so this start skips the delay.
    p.StartAnime(true);
    RunFor(0.5);
    EXPECT_GT(Scale(), 1.9f);
}

TEST_F(PulseTest, ZeroScaleNeverAnimates) {
    badge.transform().SetLocalScale(engine::Vec3(0));
    auto& p = AddPulse();
    RunFor(2);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    p.StartAnime(true);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

}  // namespace
