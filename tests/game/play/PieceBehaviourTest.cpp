// The piece behaviours on small code-built scenes at the game's physics step.
#include <cmath>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/play/AutoDoor.h"
#include "game/play/Booster.h"
#include "game/play/Crate.h"
#include "game/play/GameController.h"
#include "game/play/Hole.h"
#include "game/play/Jumper.h"
#include "game/play/Rotation.h"
#include "game/play/RotoSegment.h"
#include "game/play/StartPiece.h"
#include "game/play/UIRotator.h"
#include "game/play/Wind.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "tests/game/play/PieceFixture.h"

namespace {

using engine::Vec3;

// Builds each piece from bare objects and colliders in the fixture's world, ticks it in 60 fps
// frames, then compares transforms, velocities or flags with values worked out by hand. Most tests
// set a piece's public fields before the first tick, so no template or scene file is involved. The
// cup tests also need an input system and a tee, which their SetUp adds before a ball is dropped.
// The world owns the objects; the tests keep plain pointers and references to them.
struct Door {
    game::AutoDoor* door;
    engine::GameObject* panel;
};

// The root carries the AutoDoor and stays put while the kinematic panel, its child, is what the
// door moves through doorPiece. The panel has no local offset, so it starts at the root's height
// of 0.2 and peaks at 0.2 + 0.5 = 0.7.
Door MakeDoor(engine::World& world, float openSpeed) {
    engine::GameObject& root = world.CreateGameObject("Door");
    root.transform().SetPosition(Vec3(0, 0.2f, 0));
    engine::GameObject& panel = world.CreateGameObject("DoorPanel", &root.transform());
    panel.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    panel.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 0.35f, 0.12f));
    auto& door = root.AddComponent<game::AutoDoor>();
    door.doorPiece = &panel;
    door.offset = 0.5f;
    door.openSpeed = openSpeed;
    return {&door, &panel};
}

using AutoDoorTest = PieceFixture;

// openSpeed 0.5: up for 2 s, down for 2 s, up again, with no standstill at either end.
TEST_F(AutoDoorTest, RisesAndLowersEachHalfInOneOverOpenSpeedWithoutPausing) {
    Door d = MakeDoor(world, 0.5f);
    struct Sample {
        double at;
        float height;
    };
    // Progress is linear, so 1 s at openSpeed 0.5 is half the rise: 0.2 + 0.5 x 0.5 = 0.45. The
    // samples cover one and a half cycles.
    const std::vector<Sample> samples = {{1.0, 0.45f}, {2.0, 0.7f},  {3.0, 0.45f},
                                         {4.0, 0.2f},  {5.0, 0.45f}, {6.0, 0.7f}};
    double now = 0;
    float last = d.panel->transform().position().y;
    int stillFrames = 0;
    for (const Sample& s : samples) {
        // The small margin absorbs the rounding of repeatedly adding 1/60, which could otherwise
        // run one frame too many before a sample.
        while (now < s.at - 1e-9) {
            world.Tick(1.0 / 60.0);
            now += 1.0 / 60.0;
            const float y = d.panel->transform().position().y;
            // The panel travels 0.25 m/s, about 0.004 m a frame, so a change below 1e-5 can only
            // mean that it stood still.
            stillFrames += std::abs(y - last) < 1e-5f;
            last = y;
        }
        EXPECT_NEAR(last, s.height, 0.01f) << "at " << s.at << " s";
    }
    EXPECT_EQ(stillFrames, 0);
    EXPECT_EQ(d.door->startPos, Vec3(0, 0.2f, 0));
    EXPECT_EQ(d.door->endPos, Vec3(0, 0.7f, 0));
}

// A step whose progress lands exactly on 1 ends the half-cycle like one that passes it.
TEST_F(AutoDoorTest, ProgressLandingExactlyOnOneStillTurnsTheDoor) {
    // Replaces the fixture's 0.006 s step. Ticks of the same length then run one physics step
    // each, so every entry in heights is one step of the door.
    world.time().SetFixedDeltaTime(0.0625);
    Door d = MakeDoor(world, 4.0f);  // 4 x 0.0625 = 0.25 per step, exact in binary
    std::vector<float> heights;
    for (int i = 0; i < 9; ++i) {
        world.Tick(0.0625);
        heights.push_back(d.panel->transform().position().y);
    }
    EXPECT_NEAR(heights[3], 0.7f, 1e-5f);    // top after the 4th step
    EXPECT_NEAR(heights[4], 0.575f, 1e-5f);  // and on its way down
    EXPECT_NEAR(heights[7], 0.2f, 1e-5f);    // bottom after 8 steps
    EXPECT_GT(heights[8], 0.2f);
}

using JumperTest = PieceFixture;

// One impulse per entry: a ball that stays in the pad's trigger is thrown once and then
// rests; taken out and put back in, it is thrown again.
TEST_F(JumperTest, ThrowsOncePerEntryAndLetsARestingBallRest) {
    Floor();
    // The trigger reaches from the floor to y = 1. A 3 m/s throw lifts the ball less than half a
    // metre, so it comes down again without ever leaving the pad, which is the case where a second
    // throw would be wrong.
    engine::GameObject& pad = Box("Pad", Vec3(0, 0.5f, 0), Vec3(0.7f, 1.0f, 0.7f), true);
    pad.AddComponent<game::Jumper>().jumpPower = 0.15f;  // 3 m/s for a 0.05 kg ball
    engine::Rigidbody& ball = Ball(Vec3(0, 0.16f, 0));
    // A throw takes the ball from (about) standing to rising at 3 m/s; a landing only stops it.
    int kicks = 0;
    // Counts only changes from slow to faster than 2 m/s upwards, so one throw lasting several
    // frames is one kick. The state is read afresh on each call, so a rise already under way is
    // not counted again.
    auto watch = [&](double seconds) {
        bool rising = ball.velocity().y > 2.0f;
        for (int i = 0; i < int(seconds * 60); ++i) {
            world.Tick(1.0 / 60.0);
            const bool now = ball.velocity().y > 2.0f;
            kicks += now && !rising;
            rising = now;
        }
    };
    watch(3.0);
    EXPECT_EQ(kicks, 1);
    EXPECT_LT(glm::length(ball.velocity()), 0.05f);
    EXPECT_NEAR(ball.position().y, 0.15f, 0.02f);

    // x = 3 is well outside the pad's half-width of 0.35 but still on the floor. The half second
    // there lets the physics see the ball leave before it is put back.
    ball.gameObject().transform().SetPosition(Vec3(3, 0.16f, 0));
    watch(0.5);
    ball.gameObject().transform().SetPosition(Vec3(0, 0.16f, 0));
    watch(2.0);
    EXPECT_EQ(kicks, 2);
}

using ForceZoneTest = PieceFixture;

// The wind is a force (a light ball drifts more), the strip an acceleration (the same for
// every mass); each along its own forward direction.
TEST_F(ForceZoneTest, WindScalesWithMassAndBoosterDoesNot) {
    engine::GameObject& wind = Box("Wind", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    engine::GameObject& indicator = world.CreateGameObject("WindIndicator", &wind.transform());
    // The wind object itself is unturned and faces +z, so a drift along +x shows that the
    // indicator gives the direction.
    indicator.transform().SetLocalEulerAngles(Vec3(0, 90, 0));  // forward = +x
    auto& w = wind.AddComponent<game::Wind>();
    w.windIndicator = &indicator;
    w.windPower = 0.1f;
    engine::GameObject& strip = Box("Booster", Vec3(20, 0, 0), Vec3(4, 4, 4), true);
    strip.transform().SetEulerAngles(Vec3(0, 180, 0));  // forward = -z
    strip.AddComponent<game::Booster>().boosterPower = 2.0f;

    std::vector<engine::Rigidbody*> balls = {&Ball(Vec3(0, 0, 0), 0.05f), &Ball(Vec3(0, 0, 1), 0.5f),
                                             &Ball(Vec3(20, 0, 0), 0.05f), &Ball(Vec3(20, 0, 1), 0.5f)};
    for (auto* b : balls) {
        // Without gravity and drag, speed is simply acceleration times time. The drag of 1 that
        // Ball sets would leave about 0.79 m/s where 1.0 is expected.
        b->SetUseGravity(false);
        b->SetDrag(0);
    }
    RunFor(0.5);
    const float t = 0.5f;
    // 0.1 / 0.05 = 2 m/s² gives 1.0 m/s after half a second; the ball ten times heavier reaches
    // only 0.1 m/s.
    EXPECT_NEAR(balls[0]->velocity().x, 0.1f / 0.05f * t, 0.1f);
    EXPECT_NEAR(balls[1]->velocity().x, 0.1f / 0.5f * t, 0.01f);
    EXPECT_NEAR(balls[2]->velocity().z, -2.0f * t, 0.05f);
    EXPECT_NEAR(balls[3]->velocity().z, balls[2]->velocity().z, 1e-4f);
    for (auto* b : {balls[0], balls[1]}) EXPECT_NEAR(b->velocity().z, 0, 1e-4f);
    for (auto* b : {balls[2], balls[3]}) EXPECT_NEAR(b->velocity().x, 0, 1e-4f);
}

using RotoSegmentTest = PieceFixture;

// At 45 degrees a second the disc makes a quarter turn in 2 s. A ball fixed to it would end about
// 1.13 m from its start; this one may roll and lag, so 0.2 m is enough. The 1.4 m limit keeps it
// within the disc's half-width of 1.5.
TEST_F(RotoSegmentTest, CarriesABallRestingOnIt) {
    engine::GameObject& disc = Box("Rotor", Vec3(0, -0.05f, 0), Vec3(3, 0.1f, 3));
    disc.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& roto = disc.AddComponent<game::RotoSegment>();
    roto.ySpeed = 45;
    engine::Rigidbody& ball = Ball(Vec3(0.8f, 0.15f, 0));
    RunFor(2.0);
    EXPECT_NEAR(disc.transform().eulerAngles().y, 90, 1.0f);
    const Vec3 p = ball.position();
    EXPECT_GT(glm::length(Vec3(p.x - 0.8f, 0, p.z)), 0.2f) << "the ball was left behind";
    EXPECT_LT(std::hypot(p.x, p.z), 1.4f);
    EXPECT_NEAR(p.y, 0.15f, 0.03f);
}

using CrateTest = PieceFixture;

// The first frame drops the crate by millimetres, leaving it above -100. Falling the remaining
// half metre takes about a third of a second, well inside the 1 s run.
TEST_F(CrateTest, RemovesItselfOnlyOnceBelowMinusOneHundred) {
    engine::GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().SetPosition(Vec3(0, -99.5f, 0));
    crate.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.45f));
    crate.AddComponent<engine::Rigidbody>();
    crate.AddComponent<game::Crate>();
    world.Tick(1.0 / 60.0);
    EXPECT_NE(world.Find("Crate"), nullptr);
    RunFor(1.0);
    EXPECT_EQ(world.Find("Crate"), nullptr);
}

struct CupTest : PieceFixture {
    engine::Input* input = nullptr;
    game::StartPiece* tee = nullptr;

    void SetUp() override {
        input = &world.AddSystem<engine::Input>();
        engine::GameObject& teeGo = world.CreateGameObject("StartPiece");
        teeGo.SetTag("start");
        tee = &teeGo.AddComponent<game::StartPiece>();
        Box("CupFloor", Vec3(0, -0.6f, 0), Vec3(2, 0.2f, 2));
        Box("HoleTrigger", Vec3(0, -0.35f, 0), Vec3(0.44f, 0.2f, 0.44f), true).AddComponent<game::Hole>();
        input->SetCursorLocked(true);
        input->SetCursorVisible(false);
    }
    game::GameController& Controller() {
        engine::GameObject& go = world.CreateGameObject("GameController");
        go.SetTag("GameController");
        auto& c = go.AddComponent<game::GameController>();
        c.hitsResult = -1;
        // The texts the HUD builder wires and the controller writes even on a course it cannot build.
        c.textLevelNumber = &world.CreateGameObject("TextLevelNumber").AddComponent<engine::Text>();
        c.textShots = &world.CreateGameObject("TextShots").AddComponent<engine::Text>();
        return c;
    }
    engine::Rigidbody& Drop(const char* tag = "ball") { return Ball(Vec3(0, 0.3f, 0), 0.05f, tag); }
};

TEST_F(CupTest, IgnoresWhatIsNotTheBall) {
    game::GameController& gc = Controller();
    Drop("Untagged");
    Drop("CoursePrefab");
    RunFor(1.0);
    EXPECT_FALSE(tee->inHole);
    EXPECT_EQ(gc.hitsResult, -1);
    EXPECT_TRUE(input->cursorLocked());
}

TEST_F(CupTest, FirstBallEntryEndsThePlayAndLaterEntriesAreIgnored) {
    game::GameController& gc = Controller();
    tee->hits = 3;
    engine::Rigidbody& ball = Drop();
    RunFor(1.0);
    EXPECT_TRUE(tee->inHole);
    EXPECT_EQ(gc.hitsResult, 3);
    EXPECT_FALSE(input->cursorLocked());
    EXPECT_TRUE(input->cursorVisible());

    // Out and back in, and a second ball: the controller hears nothing more.
    gc.hitsResult = -1;
    // Differs from the first count, so a second report would replace the -1 with 5.
    tee->hits = 5;
    ball.gameObject().transform().SetPosition(Vec3(5, 0.3f, 0));
    RunFor(0.3);
    ball.gameObject().transform().SetPosition(Vec3(0, 0.3f, 0));
    Drop();
    RunFor(1.0);
    EXPECT_EQ(gc.hitsResult, -1);
}

// Controller() is not called here: the hole must still mark the tee and free the cursor with
// nobody to report to.
TEST_F(CupTest, WorksWithoutAController) {
    Drop();
    RunFor(1.0);
    EXPECT_TRUE(tee->inHole);
    EXPECT_FALSE(input->cursorLocked());
    EXPECT_TRUE(input->cursorVisible());
}

using GameControllerDeathTest = CupTest;

// A controller the HUD builder did not finish wiring stops at its first frame, naming the
// promise, instead of playing on with a counter nobody sees.
TEST_F(GameControllerDeathTest, AMissingHudTextFailsLoudlyAtStart) {
    if (!KELVARIN_ASSERTS) GTEST_SKIP() << "built with KELVARIN_ASSERTS=OFF";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    game::GameController& gc = Controller();
    gc.textLevelNumber = nullptr;
    EXPECT_DEATH(RunFor(0.1),
                 "GameController\\.cpp:[0-9]+: KELVARIN_ASSERT\\(t != nullptr\\) failed: "
                 "the HUD builder wires every text the GameController writes");
}

using SpinnerTest = PieceFixture;

// The UI spinner turns in unscaled time (on under the pause); the piece spin in scaled time.
TEST_F(SpinnerTest, UIRotatorTurnsWhilePausedAndWrapsItsAngle) {
    engine::GameObject& mark = world.CreateGameObject("Mark");
    mark.AddComponent<game::UIRotator>().speed = 135;
    engine::GameObject& deco = world.CreateGameObject("Deco");
    deco.AddComponent<game::Rotation>().speed = 45;
    world.time().SetTimeScale(0);
    // RunFor counts frames, not scaled time, so it still runs 60 of them at time scale 0.
    RunFor(1.0);
    EXPECT_NEAR(mark.transform().localEulerAngles().z, 135, 0.5f);
    EXPECT_NEAR(deco.transform().localEulerAngles().y, 0, 1e-4f);
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60.0);  // 135 + 270 = 405 -> 45
    EXPECT_NEAR(mark.transform().localEulerAngles().z, 45, 0.5f);
    world.time().SetTimeScale(1);
    RunFor(1.0);
    EXPECT_NEAR(deco.transform().localEulerAngles().y, 45, 0.5f);
}

}  // namespace
