/*
 * Checks which trigger and collision callbacks arrive, how often and in what order, when bodies
 * meet, part, or are destroyed or disabled from inside a callback. Each test builds a small
 * physics scene and attaches EventLog components that append lines such as
 * "Gate.TriggerEnter(Ball)" (listener, event, other side) to one shared vector. The test then
 * steps the simulation and counts or orders those lines. As all listeners in a scene write to the
 * same vector, it also shows the order between the two sides.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// A ball without gravity flying along +x through a trigger box at the origin.
struct GateScene : PhysicsScene {
    std::vector<std::string> log;  // declared before the objects: teardown may still write
    BoxCollider& gate;
    Rigidbody& ball;
    EventLog& gateLog;
    EventLog& ballLog;

    // The initialisers run in the order of the member declarations, so the gate and ball exist
    // before the logs are attached to their objects, and the vector exists before its address is
    // handed out. The trigger flag, gravity and velocity are set before any step, so the ball
    // never meets a solid gate.
    GateScene()
        : gate(Box("Gate", Vec3(0, 0, 0), Vec3(1, 2, 2))),
          ball(Ball("Ball", Vec3(-3, 0, 0), 0.25f)),
          gateLog(gate.gameObject().AddComponent<EventLog>(&log)),
          ballLog(ball.gameObject().AddComponent<EventLog>(&log)) {
        gate.SetIsTrigger(true);
        ball.SetUseGravity(false);
        ball.SetVelocity(Vec3(2, 0, 0));
    }
};

// Gives the position of the first match, or the log's size when the entry is missing.
size_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

TEST(TriggerEventsTest, ABallCrossingATriggerEntersAndExitsOnceEach) {
    GateScene s;
    // In 4 s at 2 m/s the ball goes from x = -3 to x = 5. The gate reaches from -0.5 to 0.5 and
    // the ball's radius is 0.25, so they overlap while its centre is between -0.75 and 0.75.
    s.RunSeconds(4);
    // Each pattern has one %s for the phase, so the same checks run once for the gate's events and
    // once for the ball's.
    for (const char* side : {"Gate.Trigger%s(Ball)", "Ball.Trigger%s(Gate)"}) {
        char enter[64], stay[64], exit[64];
        std::snprintf(enter, sizeof enter, side, "Enter");
        std::snprintf(stay, sizeof stay, side, "Stay");
        std::snprintf(exit, sizeof exit, side, "Exit");
        EXPECT_EQ(Count(s.log, enter), 1) << side;
        EXPECT_EQ(Count(s.log, exit), 1) << side;
        // 1.5 m of overlap at 2 m/s is about 125 steps, all but the first a Stay.
        EXPECT_NEAR(Count(s.log, stay), 124, 3) << side;
        EXPECT_LT(IndexOf(s.log, enter), IndexOf(s.log, stay));
        // The reverse search gives the distance of the last Stay from the end, and the next line
        // turns it into a forward index: in a log of 10 entries, a distance of 3 means index 10 -
        // 1 - 3 = 6.
        const auto fromEnd = std::find(s.log.rbegin(), s.log.rend(), stay) - s.log.rbegin();
        EXPECT_LT(s.log.size() - 1 - static_cast<size_t>(fromEnd), IndexOf(s.log, exit)) << "last Stay before Exit";
    }
    EXPECT_NEAR(s.ball.velocity().x, 2.0f, 1e-5f) << "a trigger does not push";
    // The loop has already counted one TriggerEnter for the gate, so a sum of 1 leaves no room for
    // a collision callback.
    EXPECT_EQ(Count(s.log, "Gate.TriggerEnter(Ball)") + Count(s.log, "Ball.CollisionEnter(Gate)"), 1);
}

TEST(TriggerEventsTest, NeedARigidBodyOnOneSideKinematicCounts) {
    struct Case {
        const char* name;
        bool rigidbody, kinematic;
        int expectedEnters;
    };
    const Case cases[] = {{"static", false, false, 0}, {"kinematic", true, true, 1}, {"dynamic", true, false, 1}};
    for (const Case& c : cases) {
        PhysicsScene s;
        std::vector<std::string> log;
        BoxCollider& trigger = s.Box("Trigger", Vec3(0, 5, 0), Vec3(2, 2, 2));
        trigger.SetIsTrigger(true);
        trigger.gameObject().AddComponent<EventLog>(&log);
        // This box covers x from 0 to 1 and the trigger from -1 to 1, so they overlap from the
        // start and no motion is needed for an Enter.
        BoxCollider& other = s.Box("Other", Vec3(0.5f, 5, 0), Vec3(1, 1, 1));
        if (c.rigidbody) {
            Rigidbody& rb = other.gameObject().AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetIsKinematic(c.kinematic);
        }
        s.Step(3);
        EXPECT_EQ(Count(log, "Trigger.TriggerEnter(Other)"), c.expectedEnters) << c.name;
    }
}

TEST(CollisionEventsTest, DescribeTheContactFromEachSide) {
    PhysicsScene s;
    std::vector<std::string> log;
    BoxCollider& floor = s.Floor();
    Rigidbody& ball = s.Ball("Ball", Vec3(0, 1.5f, 0));
    // The references are kept because each log also stores the Collision objects it received,
    // which are compared below.
    EventLog& floorLog = floor.gameObject().AddComponent<EventLog>(&log);
    EventLog& ballLog = ball.gameObject().AddComponent<EventLog>(&log);
    s.RunSeconds(2);
    EXPECT_EQ(Count(log, "Ball.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(Count(log, "Floor.CollisionEnter(Ball)"), 1);
    EXPECT_GT(Count(log, "Ball.CollisionStay(Floor)"), 100);
    ASSERT_FALSE(ballLog.collisions.empty());
    ASSERT_FALSE(floorLog.collisions.empty());

    // The landing, as the ball sees it: the floor came up at it at about sqrt(2 g h).
    const Collision& onBall = ballLog.collisions.front();
    EXPECT_EQ(onBall.collider, &floor);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    // A fall of 1 m gives sqrt(2 * 9.81 * 1), about 4.43 m/s. The sign is positive because the
    // velocity is that of the other side as seen from the listener.
    EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.0f), 0.1f);
    EXPECT_GT(onBall.impulse.y, 0);
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_NEAR(onBall.contacts.front().normal.y, 1.0f, 1e-4f) << "from the floor towards the ball";
    EXPECT_NEAR(onBall.contacts.front().point.y, 0.0f, 0.05f);
    EXPECT_EQ(&onBall.gameObject(), &floor.gameObject());

    // The same contact from the other side: velocity, normal and impulse change sign, and the
    // rigidbody is now set because the ball has one while the floor has none.
    const Collision& onFloor = floorLog.collisions.front();
    EXPECT_EQ(onFloor.collider, ball.gameObject().GetComponent<SphereCollider>());
    EXPECT_EQ(onFloor.rigidbody, &ball);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(onFloor.contacts.front().normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(onFloor.impulse.y, -onBall.impulse.y, 1e-5f);

    // Lifting the ball clear by its transform is enough to end the contact; a single step must
    // deliver the Exit to both sides.
    ball.transform().SetPosition(Vec3(0, 5, 0));
    s.Step();
    EXPECT_EQ(Count(log, "Ball.CollisionExit(Floor)"), 1);
    EXPECT_EQ(Count(log, "Floor.CollisionExit(Ball)"), 1);
}

// Both parameters are references held across the suspension, so the world and the target must
// still exist when the coroutine resumes.
Coroutine DestroyAfterStep(World& w, GameObject& target) {
    co_await WaitForFixedUpdate();
    w.Destroy(target);
}

TEST(TriggerEventsTest, CallbacksMayDestroyDisableAndRunSequences) {
    struct Case {
        const char* name;
        std::function<void(EventLog& gateLog, Collider& ball)> onGateEnter;
        std::vector<std::pair<std::string, int>> expected;  // entry, count
    };
    // The gate hears its Enter before the ball does. Destroying the ball at once therefore
    // suppresses the ball's own Enter, while a Destroy that waits for the end of the frame lets it
    // through. In each case where one side is destroyed, the survivor still gets its Exit, so
    // Enter and Exit stay paired for it. Disabling the collider leaves both objects alive, and
    // both hear the Exit.
    const Case cases[] = {
        {"destroy the ball at the end of the frame",
         [](EventLog& self, Collider& ball) { self.world().Destroy(ball.gameObject()); },
         {{"Gate.TriggerEnter(Ball)", 1},
          {"Ball.TriggerEnter(Gate)", 1},
          {"Gate.TriggerExit(Ball)", 1},
          {"Ball.TriggerExit(Gate)", 0},
          {"Gate.TriggerStay(Ball)", 0}}},
        {"destroy the ball at once",
         [](EventLog& self, Collider& ball) { self.world().DestroyImmediate(ball.gameObject()); },
         {{"Gate.TriggerEnter(Ball)", 1}, {"Ball.TriggerEnter(Gate)", 0}, {"Gate.TriggerExit(Ball)", 1}}},
        {"destroy the gate at once",
         [](EventLog& self, Collider&) { self.world().DestroyImmediate(self.gameObject()); },
         {{"Ball.TriggerEnter(Gate)", 1}, {"Ball.TriggerExit(Gate)", 1}, {"Gate.TriggerExit(Ball)", 0}}},
        {"disable the ball's collider",
         [](EventLog&, Collider& ball) { ball.SetEnabled(false); },
         {{"Gate.TriggerEnter(Ball)", 1},
          {"Ball.TriggerEnter(Gate)", 1},
          {"Gate.TriggerExit(Ball)", 1},
          {"Ball.TriggerExit(Gate)", 1},
          {"Gate.TriggerStay(Ball)", 0}}},
        {"deactivate the gate",
         [](EventLog& self, Collider&) { self.gameObject().SetActive(false); },
         {{"Ball.TriggerEnter(Gate)", 1}, {"Ball.TriggerExit(Gate)", 1}, {"Ball.TriggerStay(Gate)", 0}}},
        {"start a sequence that destroys the ball, then stop the others",
         [](EventLog& self, Collider& ball) {
             // Must come before StartCoroutine, or it would stop the new sequence as well and the
             // ball would not be destroyed.
             self.StopAllCoroutines();
             // Resumes right after this step's events; the ball goes at the end of the frame.
             self.StartCoroutine(DestroyAfterStep(self.world(), ball.gameObject()));
         },
         {{"Gate.TriggerEnter(Ball)", 1}, {"Gate.TriggerStay(Ball)", 0}, {"Gate.TriggerExit(Ball)", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateScene s;
        // Set before the first step, while the ball is still well outside the gate, so the first
        // Enter already runs the case's action.
        s.gateLog.onTriggerEnter = c.onGateEnter;
        s.RunSeconds(4);
        for (const auto& [entry, n] : c.expected) EXPECT_EQ(Count(s.log, entry), n) << entry;
    }
}

TEST(TriggerEventsTest, ColliderLeavingWhileTouchingEndsWithOneExit) {
    struct Case {
        const char* name;
        std::function<void(GateScene&)> leave;
        // The entry to count on the side that stays, or null for the case where the body is
        // removed but both objects remain.
        const char* exitHeard;
    };
    const Case cases[] = {
        {"ball deactivated", [](GateScene& s) { s.ball.gameObject().SetActive(false); }, "Gate.TriggerExit(Ball)"},
        {"gate destroyed", [](GateScene& s) { s.world.Destroy(s.gate.gameObject()); }, "Ball.TriggerExit(Gate)"},
        {"gate collider disabled", [](GateScene& s) { s.gate.SetEnabled(false); }, "Ball.TriggerExit(Gate)"},
        {"ball's rigid body removed", [](GateScene& s) { s.world.Destroy(s.ball); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateScene s;
        // Placing the ball at rest in the middle of the gate keeps it overlapping, so an Exit can
        // only come from the action under test and not from the ball flying out.
        s.ball.transform().SetPosition(Vec3(0, 0, 0));
        s.ball.SetVelocity(Vec3(0.0f));
        s.Step();
        ASSERT_EQ(Count(s.log, "Gate.TriggerEnter(Ball)"), 1);
        // Some actions destroy the gate or the ball's body, so the scene's references to them must
        // not be used after this; the checks below read only the log.
        c.leave(s);
        s.Step();  // the Exit arrives by the end of this frame at the latest
        // The further steps would bring out a repeated Exit.
        s.Step(10);
        if (c.exitHeard) {
            EXPECT_EQ(Count(s.log, c.exitHeard), 1);
        } else {
            // Without its body the ball is a static collider: static-static pairs are not
            // tested, so the pair ends.
            EXPECT_EQ(Count(s.log, "Gate.TriggerExit(Ball)"), 1);
        }
    }
}

TEST(CollisionEventsTest, ACallbackMayDestroyTheBodyItWasHitBy) {
    PhysicsScene s;
    std::vector<std::string> log;
    BoxCollider& floor = s.Floor();
    // Only the log is attached here, without a handler, to show what the ball hears when the floor
    // acts first.
    s.Ball("Ball", Vec3(0, 1.5f, 0)).gameObject().AddComponent<EventLog>(&log);
    EventLog& floorLog = floor.gameObject().AddComponent<EventLog>(&log);
    // The body is destroyed in the middle of event delivery. The floor's own Exit must still
    // arrive, although the object it names is gone.
    floorLog.onCollisionEnter = [](EventLog& self, const Collision& c) {
        self.world().DestroyImmediate(c.gameObject());
    };
    s.RunSeconds(2);
    EXPECT_EQ(s.world.Find("Ball"), nullptr);
    EXPECT_EQ(Count(log, "Floor.CollisionEnter(Ball)"), 1);
    EXPECT_EQ(Count(log, "Ball.CollisionEnter(Floor)"), 0) << "destroyed before its turn";
    EXPECT_EQ(Count(log, "Floor.CollisionExit(Ball)"), 1);
    EXPECT_EQ(Count(log, "Floor.CollisionStay(Ball)"), 0);
}

TEST(CollisionEventsTest, IgnoredLayersNeitherTouchNorReport) {
    PhysicsScene s;
    std::vector<std::string> log;
    BoxCollider& floor = s.Floor();
    floor.gameObject().SetLayer(9);
    Rigidbody& ignored = s.Ball("Ignored", Vec3(0, 0.5f, 0));
    ignored.gameObject().SetLayer(8);
    ignored.gameObject().AddComponent<EventLog>(&log);
    Rigidbody& landing = s.Ball("Landing", Vec3(5, 0.5f, 0));
    s.physics.IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, so the setting has to be symmetric.
    EXPECT_TRUE(s.physics.GetIgnoreLayerCollision(9, 8));
    s.RunSeconds(1);
    // One second of free fall is about 4.9 m, which takes the ball from 0.5 to roughly -4.4, well
    // past the limit of -2.
    EXPECT_LT(ignored.position().y, -2.0f);
    EXPECT_TRUE(log.empty());
    // This ball was left on its default layer, which shows that the floor still holds up whatever
    // is not on the ignored pair.
    EXPECT_NEAR(landing.position().y, 0.5f, 0.01f);

    // Moving a resting body onto an ignored layer drops it too.
    landing.gameObject().SetLayer(8);
    // Ball and floor are already in contact here, so the layer change must also take effect for an
    // existing pair.
    s.RunSeconds(1);
    EXPECT_LT(landing.position().y, -2.0f);
}

TEST(TriggerEventsTest, ChildCollidersMoveWithTheirBodyAndNameThemselves) {
    PhysicsScene s;
    std::vector<std::string> log;
    BoxCollider& gate = s.Box("Gate", Vec3(3.5f, 0, 0), Vec3(0.5f, 2, 2));
    gate.SetIsTrigger(true);
    gate.gameObject().AddComponent<EventLog>(&log);
    GameObject& cart = s.world.CreateGameObject("Cart");
    cart.AddComponent<EventLog>(&log);
    // The cart has no collider of its own; its shape is the two child boxes, one metre ahead of
    // and behind its centre.
    for (auto [name, x] : {std::pair("Front", 1.0f), std::pair("Back", -1.0f)}) {
        GameObject& part = s.world.CreateGameObject(name, &cart.transform());
        part.transform().SetLocalPosition(Vec3(x, 0, 0));
        part.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        part.AddComponent<EventLog>(&log);
    }
    // Added after the children, so the body must take over colliders that already exist below it.
    Rigidbody& rb = cart.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(2, 0, 0));
    s.RunSeconds(1.2);  // the front (at x = 1 + 2.4) is in the gate (3.25 to 3.75), the back is not
    // The front box is 0.5 wide, so at x = 3.4 it covers 3.15 to 3.65 and overlaps the gate. The
    // back one is at 1.4 and reaches only 1.65.
    EXPECT_NEAR(s.world.Find("Cart/Front")->transform().position().x, 3.4f, 0.01f);
    EXPECT_EQ(Count(log, "Gate.TriggerEnter(Front)"), 1);
    EXPECT_EQ(Count(log, "Front.TriggerEnter(Gate)"), 1);
    EXPECT_EQ(Count(log, "Cart.TriggerEnter(Gate)"), 1) << "the body's object hears its colliders' events";
    EXPECT_EQ(Count(log, "Gate.TriggerEnter(Back)"), 0);
    EXPECT_EQ(Count(log, "Back.TriggerEnter(Gate)"), 0);
}

}  // namespace
}  // namespace engine::test
