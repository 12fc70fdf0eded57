#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// Records every callback with the object's name, so tests can compare whole orders.
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    std::function<void(Recorder&)> onUpdate;
    void Note(const char* what) { log->push_back(gameObject().name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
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

    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent).AddComponent<Recorder>(&log);
    }
};

TEST_F(LifecycleTest, OneFrameRunsCallbacksInEngineOrder) {
    world.time().SetFixedDeltaTime(0.01);
    Make("a");
    world.Tick(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameAndDestroyIsDeferred) {
    world.time().SetFixedDeltaTime(1.0);  // no fixed ticks in these frames
    Recorder& a = Make("a");
    Recorder* b = nullptr;
    a.onUpdate = [&](Recorder& self) {
        if (!b) {
            b = &Make("b");
            self.world().Destroy(self.gameObject());
            self.log->push_back("after-destroy");
        }
    };
    world.Tick(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake",
                                             "b.OnEnable", "after-destroy", "a.LateUpdate", "a.OnDisable",
                                             "a.OnDestroy"}));
    log.clear();
    world.Tick(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate"}));
    EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnActivationAndAreNotFound) {
    GameObject& parent = world.CreateGameObject("parent");
    parent.SetTag("t");
    parent.SetActive(false);
    Recorder& child = Make("child", &parent.transform());
    child.gameObject().SetTag("t");
    world.Tick(0.016);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.FindWithTag("t"), nullptr);
    EXPECT_EQ(world.Find("child"), nullptr);

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    EXPECT_EQ(world.FindWithTag("t"), &parent);
    EXPECT_EQ(world.FindGameObjectsWithTag("t").size(), 2u);
    EXPECT_EQ(world.Find("parent/child"), &child.gameObject());
}

TEST_F(LifecycleTest, DestroyImmediateInsideCallbackIsSafe) {
    Recorder& a = Make("a");
    Make("b");
    a.onUpdate = [&](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
    world.Tick(0.016);
    world.Tick(0.016);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Update"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
    world.RegisterScene("One", [&](World& w) { w.CreateGameObject("scene-one-object"); });
    world.RegisterScene("Two", [&](World& w) { w.CreateGameObject("scene-two-object"); });
    ASSERT_TRUE(world.LoadSceneImmediate("One"));
    GameObject& keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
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
