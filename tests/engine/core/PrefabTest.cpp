#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"

namespace engine {
namespace {

struct Spinner : Component {
    float speed = 0;
    std::string label;
    bool awokeWithSibling = false;
    void Configure(Props& p) {
        p.Float("speed", speed);
        p.String("label", label);
    }
    void Awake() override { awokeWithSibling = transform().childCount() == 1; }
};

struct Plain : Component {};

class PrefabTest : public ::testing::Test {
protected:
    World world;
    std::string error;
    void SetUp() override {
        world.componentRegistry().Register<Spinner>("Spinner");
        world.componentRegistry().Register<Plain>("Plain");
    }
    std::optional<Prefab> Parse(const std::string& text) {
        return ParsePrefab(text, "prefabs/Test.json", world.componentRegistry(), error);
    }
};

TEST_F(PrefabTest, InstantiateBuildsTreeBeforeAwake) {
    auto p = Parse(R"({"name":"Windmill","tag":"CoursePrefab","scale":[2,2,2],
        "components":[{"type":"Spinner","speed":45,"label":"羽根"}],
        "children":[{"name":"Blade","position":[0,1,0],"active":false,"components":[{"type":"Plain"}]}]})");
    ASSERT_TRUE(p) << error;
    GameObject& go = world.Instantiate(*p, Vec3(5, 0, 0), EulerToQuat(Vec3(0, 90, 0)));
    EXPECT_EQ(go.name(), "Windmill(Clone)");
    EXPECT_EQ(go.tag(), "CoursePrefab");
    auto* s = go.GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed, 45.0f);
    EXPECT_EQ(s->label, "羽根");
    EXPECT_TRUE(s->awokeWithSibling);
    Transform* blade = go.transform().Find("Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_FALSE(blade->gameObject().activeInHierarchy());
    EXPECT_NEAR(blade->position().y, 2.0f, 1e-5f);
}

TEST_F(PrefabTest, BadTemplatesNameTheProblem) {
    struct Case {
        const char* text;
        const char* needle;
    } cases[] = {
        {R"({"name":"A","components":[{"type":"Nope"}]})", "unknown component 'Nope'"},
        {R"({"name":"A","components":[{"type":"Spinner","sped":1}]})", "unknown property 'sped'"},
        {R"({"name":"A","components":[{"type":"Spinner","speed":"fast"}]})", "'speed' must be a number"},
        {R"({"name":"A","position":[1,2]})", "'position' must be an array of 3 numbers"},
        {R"({"name":"A",)", "line 1"},
        {R"({"name":"A","layer":553E555})", "number overflow"},  // out of range, not a parse error
        {R"({"tag":"x"})", "no \"name\""},
        {R"({"name":"A","components":[{"type":"Plain","x":1}]})", "unknown property 'x'"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(Parse(c.text)) << c.text;
        EXPECT_NE(error.find(c.needle), std::string::npos) << error;
        EXPECT_EQ(error.rfind("prefabs/Test.json", 0), 0u) << error;
    }
}

TEST_F(PrefabTest, ResourcesLoadCacheAndRefuseEscapes) {
    const auto root = std::filesystem::temp_directory_path() / ("kelvarin-prefab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prefabs/CoursePrefab");
    std::ofstream(root / "prefabs/CoursePrefab/Hole.json") << R"({"name":"Hole"})";
    std::ofstream(root / "prefabs/CoursePrefab/Broken.json") << R"({"name":)";
    world.resources().SetRoot(root);
    const Prefab* hole = world.resources().LoadPrefab("CoursePrefab/Hole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(world.resources().LoadPrefab("CoursePrefab/Hole"), hole);
    EXPECT_EQ(world.resources().LoadPrefab("CoursePrefab/Missing"), nullptr);
    EXPECT_EQ(world.resources().LoadPrefab("../../etc/passwd"), nullptr);
    EXPECT_EQ(world.Instantiate("CoursePrefab/Missing", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    const auto problems = world.resources().ValidateAllPrefabs();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Broken.json"), std::string::npos);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
