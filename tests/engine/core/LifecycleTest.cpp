/*
 * Pins down when a World calls its components and what its lookups return as objects are created,
 * switched, destroyed or carried over a scene load. Recorder components write each callback to a
 * shared log, and the tests compare whole orders or counts after driving frames with Tick. Later
 * tests use plain counters and empty types to check that frame hooks, component and system
 * lookups, ids and object links follow every such change, including those made in the middle of a
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectLink.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Records every callback with the object's name, so tests can compare whole orders.
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    // Borrowed, not owned: it must outlive the component, whose OnDisable and OnDestroy still
    // write to it.
    std::vector<std::string>* log;
    // Optional action a test runs from inside Update; left empty, it is skipped.
    std::function<void(Recorder&)> onUpdate;
    void Note(const char* what) { log->push_back(gameObject().name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Logged before the hook runs, so whatever the hook causes appears after this entry.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // declared first: the world's teardown still writes to it
    World world;

    // On an active object Awake and OnEnable are logged before this returns; under an inactive
    // parent nothing is logged until activation.
    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent).AddComponent<Recorder>(&log);
    }
};

TEST_F(LifecycleTest, OneFrameRunsCallbacksInEngineOrder) {
    // The fixed step equals the frame time, so exactly one FixedUpdate falls into the frame.
    world.time().SetFixedDeltaTime(0.01);
    Make("a");
    world.Tick(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

// A started component that an earlier one's Update activates or enables is called later in
// the same pass; one it disables, or one earlier in the order, is not.
TEST_F(LifecycleTest, ActivationsDuringAPassTakeEffectInThatSamePass) {
    world.time().SetFixedDeltaTime(1.0);  // no fixed ticks in these frames
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Recorder& c = Make("c");
    Recorder& d = Make("d");
    // All four start in this frame, so no Awake or Start mixes into the order checked below.
    world.Tick(0.016);
    // One is switched off through its object and the other through the component, so both ways
    // back on are covered.
    b.gameObject().SetActive(false);
    d.SetEnabled(false);
    world.Tick(0.016);
    bool once = false;
    c.onUpdate = [&](Recorder&) {
        if (once) return;
        once = true;
        a.SetEnabled(false);
        a.SetEnabled(true);  // back on, but its slot has been passed
        d.SetEnabled(true);
    };
    a.onUpdate = [&](Recorder&) {
        if (!once) b.gameObject().SetActive(true);
    };
    log.clear();
    world.Tick(0.016);
    // The pass runs a, b, c, d. While a runs, b is still ahead and gets its Update; while c runs,
    // a is already behind and gets only OnDisable and OnEnable, but d is still ahead. All four are
    // enabled by the end of the pass, so each gets LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.OnEnable", "b.Update", "c.Update", "a.OnDisable",
                                             "a.OnEnable", "d.OnEnable", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                             "c.LateUpdate", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameAndDestroyIsDeferred) {
    world.time().SetFixedDeltaTime(1.0);  // no fixed ticks in these frames
    Recorder& a = Make("a");
    Recorder* b = nullptr;
    a.onUpdate = [&](Recorder& self) {
        // The pointer doubles as a flag, so the creation and the destroy happen once.
        if (!b) {
            b = &Make("b");
            // Destroy only marks the object: the hook runs on, and a still gets its LateUpdate
            // before OnDisable and OnDestroy at the end of the frame.
            self.world().Destroy(self.gameObject());
            self.log->push_back("after-destroy");
        }
    };
    world.Tick(0.016);
    // The new b wakes at once inside Make but gets no Start or Update in this frame, unlike an
    // already started component that is merely activated.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable",
                                             "after-destroy", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    log.clear();
    world.Tick(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate"}));
    EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnActivationAndAreNotFound) {
    GameObject& parent = world.CreateGameObject("parent");
    parent.SetTag("t");
    // The parent must be inactive before the child is made, or adding the child's component would
    // wake it at once.
    parent.SetActive(false);
    Recorder& child = Make("child", &parent.transform());
    child.gameObject().SetTag("t");
    world.Tick(0.016);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.FindWithTag("t"), nullptr);
    EXPECT_EQ(world.Find("child"), nullptr);

    parent.SetActive(true);
    // Waking happens inside SetActive itself; no Tick has run since.
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    // Both objects carry the tag, and the single lookup returns the parent, which was created
    // first.
    EXPECT_EQ(world.FindWithTag("t"), &parent);
    EXPECT_EQ(world.FindGameObjectsWithTag("t").size(), 2u);
    EXPECT_EQ(world.Find("parent/child"), &child.gameObject());
}

TEST_F(LifecycleTest, DestroyImmediateInsideCallbackIsSafe) {
    Recorder& a = Make("a");
    Make("b");
    // The running hook is stored in the very component it destroys, so that component's memory has
    // to last until the call returns.
    a.onUpdate = [&](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
    world.Tick(0.016);
    world.Tick(0.016);
    // Over two frames a is updated once and b twice, so removing a neither brings it back nor
    // makes the pass skip its neighbour. Counts are compared because the fixed step is not set
    // here and FixedUpdate entries may be in the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Update"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
    world.RegisterScene("One", [&](World& w) { w.CreateGameObject("scene-one-object"); });
    world.RegisterScene("Two", [&](World& w) { w.CreateGameObject("scene-two-object"); });
    ASSERT_TRUE(world.LoadSceneImmediate("One"));
    // Made while scene One is active, so without the mark on the next line the load would remove
    // it too.
    GameObject& keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
    // An unregistered name is refused at once and leaves no load waiting.
    EXPECT_FALSE(world.LoadScene("Nope"));
    ASSERT_TRUE(world.LoadScene("Two"));
    EXPECT_NE(world.Find("scene-one-object"), nullptr);  // the load happens at the end of the frame
    world.Tick(0.016);
    EXPECT_EQ(world.Find("scene-one-object"), nullptr);
    EXPECT_NE(world.Find("scene-two-object"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "Two");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Counting : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides nothing itself: its parent's Update must go on being called.
struct CountingChild : Counting {};
struct FixedOnly : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(FrameHooks, OverriddenHooksKeepRunningWhereOthersAreSkipped) {
    World w;
    w.time().SetFixedDeltaTime(0.01);
    auto& a = w.CreateGameObject("A").AddComponent<Counting>();
    auto& b = w.CreateGameObject("B").AddComponent<CountingChild>();
    auto& f = w.CreateGameObject("F").AddComponent<FixedOnly>();
    // Each 0.05 frame holds five fixed steps of 0.01, so four frames give 4 updates and 20 fixed
    // steps.
    for (int i = 0; i < 4; ++i) w.Tick(0.05);
    EXPECT_EQ(a.updates, 4);
    EXPECT_EQ(b.updates, 4);
    EXPECT_EQ(f.fixed, 20) << "a component without Update still gets every fixed step";
    // The disabled frame is missed and not made up later: 4 + 0 + 1 = 5 updates.
    a.SetEnabled(false);
    w.Tick(0.05);
    a.SetEnabled(true);
    w.Tick(0.05);
    EXPECT_EQ(a.updates, 5);
}

// Not a Component, so a lookup can reach it only by a cast across the object's real type, which
// needs the virtual member.
struct Marker {
    virtual ~Marker() = default;
};
struct MarkedCounting : Counting, Marker {};

// Lookups keep their last answers; each change to the object's components must show.
TEST(ComponentLookups, FollowAddsRemovalsAndDestroys) {
    World w;
    GameObject& go = w.CreateGameObject("Go");
    EXPECT_EQ(go.GetComponent<FixedOnly>(), nullptr);  // a miss, remembered
    EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
    auto& fixed = go.AddComponent<FixedOnly>();
    EXPECT_EQ(go.GetComponent<FixedOnly>(), &fixed) << "an added component ends a remembered miss";
    // Every component matches this base type, and the one added first is the answer. It stays so
    // after a second is added, until the first is removed.
    EXPECT_EQ(go.GetComponent<Component>(), &fixed);
    // More types than the lookups keep, asked twice over: each answer stays right.
    auto& marked = go.AddComponent<MarkedCounting>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go.GetComponent<Counting>(), &marked);
        EXPECT_EQ(go.GetComponent<Marker>(), static_cast<Marker*>(&marked)) << "a cross-cast to an interface";
        EXPECT_EQ(go.GetComponent<CountingChild>(), nullptr);
        EXPECT_EQ(go.GetComponent<FixedOnly>(), &fixed);
        EXPECT_EQ(go.GetComponent<MarkedCounting>(), &marked);
        EXPECT_EQ(go.GetComponent<Component>(), &fixed);
    }
    // Removing a component is deferred like destroying an object, so the frame below has to pass
    // before the lookups change.
    w.Destroy(fixed);
    w.Tick(0.016);
    EXPECT_EQ(go.GetComponent<FixedOnly>(), nullptr) << "a removed component is not found";
    EXPECT_EQ(go.GetComponent<Component>(), &marked);

    // A destroyed object answers nothing, even while it waits to be freed.
    GameObject& doomed = w.CreateGameObject("Doomed");
    doomed.AddComponent<Counting>();
    // Asking before the destroy gives the lookup an answer to remember, which the probe then
    // checks is no longer given.
    ASSERT_NE(doomed.GetComponent<Counting>(), nullptr);
    struct Probe : Component {
        GameObject* target = nullptr;
        // Starts as true so that the test fails if the probe's Update never runs.
        bool seenAfterDestroy = true;
        void Update() override {
            if (!target) return;
            world().DestroyImmediate(*target);
            // Asked within the same Update, while the destroyed object still waits to be freed;
            // the pointer is dropped right after, so no later frame uses it.
            seenAfterDestroy = target->GetComponent<Counting>() != nullptr;
            target = nullptr;
        }
    };
    auto& probe = w.CreateGameObject("Probe").AddComponent<Probe>();
    probe.target = &doomed;
    w.Tick(0.016);
    EXPECT_FALSE(probe.seenAfterDestroy);
}

// Components that start late (their object inactive at first) join the frame's hook lists.
TEST(FrameHooks, AComponentStartedLaterStillGetsEveryHook) {
    World w;
    w.time().SetFixedDeltaTime(0.01);
    GameObject& panel = w.CreateGameObject("Panel");
    panel.SetActive(false);
    auto& late = w.CreateGameObject("Late", &panel.transform()).AddComponent<Counting>();
    auto& fixed = w.CreateGameObject("LateFixed", &panel.transform()).AddComponent<FixedOnly>();
    w.Tick(0.05);
    EXPECT_EQ(late.updates, 0);
    panel.SetActive(true);
    w.Tick(0.05);
    EXPECT_EQ(late.updates, 1);
    // Only the active frame counts: 0.05 / 0.01 = 5 steps, with none owed for the frame spent
    // inactive.
    EXPECT_EQ(fixed.fixed, 5);
    panel.SetActive(false);
    w.Tick(0.05);
    panel.SetActive(true);
    w.Tick(0.05);
    // Switching off and on again must not list a component twice: one more frame adds one update
    // and five fixed steps, where a double entry would give 3 and 15.
    EXPECT_EQ(late.updates, 2);
    EXPECT_EQ(fixed.fixed, 10);
}

TEST(FindById, FindsLiveObjectsOnlyAndSurvivesRemovalsInBetween) {
    World w;
    std::vector<uint64_t> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(w.CreateGameObject(std::to_string(i)).id());
    // The two ways of destroying are mixed: this object goes at the end of the frame, the next one
    // at once, which is checked before any Tick.
    w.Destroy(*w.FindById(ids[1]));
    w.DestroyImmediate(*w.FindById(ids[4]));
    EXPECT_EQ(w.FindById(ids[4]), nullptr);
    w.Tick(0.016);  // the deferred destroy happens at the end of the frame
    for (int i : {0, 2, 3, 5}) {
        ASSERT_NE(w.FindById(ids[i]), nullptr) << i;
        // Each name is its index, so a lookup that slipped to a neighbour after the removals would
        // show here.
        EXPECT_EQ(w.FindById(ids[i])->name(), std::to_string(i));
    }
    EXPECT_EQ(w.FindById(ids[1]), nullptr);
    EXPECT_EQ(w.FindById(ids.back() + 100), nullptr);
    EXPECT_EQ(w.FindById(w.CreateGameObject("New").id())->name(), "New");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct BaseSystem : WorldSystem {};
struct DerivedSystem : BaseSystem {};
struct OtherSystem : WorldSystem {};

TEST(Systems, ALookupBeforeTheSystemExistsDoesNotHideItLater) {
    World w;
    // Asked first on purpose: if this miss were remembered, the system added next would stay
    // hidden.
    EXPECT_EQ(w.GetSystem<BaseSystem>(), nullptr);
    auto& d = w.AddSystem<DerivedSystem>();
    EXPECT_EQ(w.GetSystem<BaseSystem>(), &d) << "found through its base";
    EXPECT_EQ(w.GetSystem<DerivedSystem>(), &d);
    EXPECT_EQ(w.GetSystem<OtherSystem>(), nullptr);
    World other;
    EXPECT_EQ(other.GetSystem<DerivedSystem>(), nullptr) << "each World answers for itself";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ObjectLinks, FollowTheirObjectAndFindAnotherByTagOnceItIsGone) {
    World w;
    GameObject& first = w.CreateGameObject("First");
    first.SetTag("ball");
    ObjectLink link;
    EXPECT_EQ(link.Get(w), nullptr);
    // The search also stores what it finds, so the plain Get after the destroy tests a link that
    // had been set.
    EXPECT_EQ(link.GetOrFindWithTag(w, "ball"), &first);
    w.DestroyImmediate(first);
    EXPECT_EQ(link.Get(w), nullptr) << "never a dangling pointer";
    EXPECT_EQ(link.GetOrFindWithTag(w, "ball"), nullptr);
    // A search that finds nothing leaves the link unset, and the next call searches again and
    // finds the second object.
    EXPECT_FALSE(link.IsSet());
    GameObject& second = w.CreateGameObject("Second");
    second.SetTag("ball");
    EXPECT_EQ(link.GetOrFindWithTag(w, "ball"), &second);
}

}  // namespace
}  // namespace engine
