/*
 * Runs coroutines owned by a Host component and steps the world frame by frame to pin down when
 * each one resumes, finishes or is stopped. The coroutines append to a shared log or bump a
 * counter, so the order of entries shows the order of execution. StartCoroutine runs a body up to
 * its first wait; after that, progress comes from Frames, which calls Tick with a fixed frame
 * length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

struct Host : Component {};

class SequenceTest : public ::testing::Test {
protected:
    World world;
    // Created through world, so world has to be declared first.
    Host& host = world.CreateGameObject("host").AddComponent<Host>();
    std::vector<std::string> log;

    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

Coroutine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitForSeconds(0.25);
    log.push_back("seconds");
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenResumesAfterUpdate) {
    host.StartCoroutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame"}));
    Frames(2);  // 0.2 s of the 0.25 s wait
    EXPECT_EQ(log.size(), 2u);
    // The third waiting frame brings the total to 0.3 s, past the 0.25 s asked for.
    Frames(1);
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_EQ(world.coroutines().RunningCount(), 0);
}

Coroutine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await NextFrame();
    log.push_back("inner-end");
}

Coroutine Outer(std::vector<std::string>& log) {
    co_await Inner(log);
    log.push_back("outer-after");
}

TEST_F(SequenceTest, AwaitedSequenceRunsToItsEndFirst) {
    host.StartCoroutine(Outer(log));
    EXPECT_EQ(log, std::vector<std::string>{"inner-start"});
    // One frame finishes Inner and also continues Outer: returning from an awaited sequence costs
    // no extra frame.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-start", "inner-end", "outer-after"}));
}

struct Tracked {
    bool* destroyed;
    // Runs when the coroutine's frame is destroyed, which makes the release of its locals visible
    // to the test.
    ~Tracked() { *destroyed = true; }
};

Coroutine Forever(int& ticks, bool& localsDestroyed) {
    Tracked t{&localsDestroyed};
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, StopsWithOwnerDeactivationAndDestroy) {
    int ticks = 0;
    bool gone = false;
    host.StartCoroutine(Forever(ticks, gone));
    Frames(2);
    // One tick inside StartCoroutine plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    host.gameObject().SetActive(false);
    // Checked without a Tick in between: deactivation destroys the coroutine at once.
    EXPECT_TRUE(gone);
    host.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 3);  // a deactivated owner's sequences never come back

    gone = false;
    host.StartCoroutine(Forever(ticks, gone));
    world.Destroy(host.gameObject());
    Frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(world.coroutines().RunningCount(), 0);
}

Coroutine SelfStop(Component& owner, std::vector<std::string>& log) {
    co_await NextFrame();
    // Called from within the running body, which therefore carries on to its next co_await and is
    // ended there.
    owner.StopAllCoroutines();
    log.push_back("still running until the next wait");
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(SequenceTest, StoppingItselfEndsAtTheNextWait) {
    host.StartCoroutine(SelfStop(host, log));
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"still running until the next wait"});
}

Coroutine Both(std::vector<std::string>& log) {
    co_await WaitForSeconds(0.5);
    log.push_back("scaled");
}
Coroutine Real(std::vector<std::string>& log) {
    co_await WaitForSecondsRealtime(0.5);
    log.push_back("realtime");
}

TEST_F(SequenceTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    host.StartCoroutine(Both(log));
    host.StartCoroutine(Real(log));
    // Both waits have already begun, so the scale must act on time as it passes, not on the
    // duration at the start.
    world.time().SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(log, std::vector<std::string>{"realtime"});
    world.time().SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"realtime", "scaled"}));
}

Coroutine CountFixed(int& n) {
    for (;;) {
        co_await WaitForFixedUpdate();
        ++n;
    }
}

TEST_F(SequenceTest, FixedUpdateWaitsFollowPhysicsTicks) {
    world.time().SetFixedDeltaTime(0.006);
    int n = 0;
    host.StartCoroutine(CountFixed(n));
    // 27 ticks in 10 frames means the loop resumes several times within some frames.
    Frames(10, 1.0 / 60.0);
    EXPECT_EQ(n, world.time().fixedTicks());
    EXPECT_EQ(world.time().fixedTicks(), 27);  // 10/60 s holds 27 whole 6 ms steps
}

TEST_F(SequenceTest, WaitUntilIsCheckedEveryFrame) {
    bool go = false;
    // Captures nothing and takes its state as parameters: a coroutine lambda's captures live in
    // the closure object, which may be gone by the time it resumes.
    auto co = [](bool& flag, std::vector<std::string>& out) -> Coroutine {
        co_await WaitUntil([&flag] { return flag; });
        out.push_back("done");
    };
    host.StartCoroutine(co(go, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    go = true;
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace engine
