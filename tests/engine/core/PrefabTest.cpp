/*
 * Checks how prefab templates are parsed from JSON, instantiated into a World, and loaded from
 * disk through its resources. The fixture owns a World with two component types registered, and
 * its parse helper leaves failure text in a shared string, so the table tests clear that string
 * before each case. Tests of loading from disk build a temporary directory, point the resources at
 * it with SetRoot before the first load, and delete it at the end. Most failures are checked by
 * the words in the message as well as by the empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The one component here with properties: a float, an int and a string, so that each kind of value
// can be fed good and bad input.
struct Spinner : Component {
    float speed = 0;
    int turns = 0;
    std::string label;
    bool awokeWithSibling = false;
    // The keys named here are the ones a template may use for this type; "sped" is refused as
    // unknown. A key may be left out, as the templates without "label" still load.
    void Configure(Props& p) {
        p.Float("speed", speed);
        p.Int("turns", turns);
        p.String("label", label);
    }
    // Records the child count at the moment of waking. It is true only if the template's single
    // child was already attached by then, which is how the order of building and waking becomes
    // visible to the test.
    void Awake() override { awokeWithSibling = transform().childCount() == 1; }
};

// Declares no properties at all, so even a lone "x" in its template entry is an unknown property.
struct Plain : Component {};

class PrefabTest : public ::testing::Test {
protected:
    World world;
    std::string error;
    void SetUp() override {
        // Component types in a template are looked up by these registered names, so this must run
        // before a test parses or loads anything that uses them.
        world.componentRegistry().Register<Spinner>("Spinner");
        world.componentRegistry().Register<Plain>("Plain");
    }
    // The path is only a label for messages here, as the text is passed in directly. The error
    // tests rely on it being the prefix of every message they check.
    std::optional<Prefab> Parse(const std::string& text) {
        return ParsePrefab(text, "prefabs/Test.json", world.componentRegistry(), error);
    }
};

TEST_F(PrefabTest, InstantiateBuildsTreeBeforeAwake) {
    auto p = Parse(R"({"name":"Windmill","tag":"CoursePrefab","scale":[2,2,2],
        "components":[{"type":"Spinner","speed":45,"label":"羽根"}],
        "children":[{"name":"Blade","position":[0,1,0],"active":false,"components":[{"type":"Plain"}]}]})");
    ASSERT_TRUE(p) << error;
    // The position and rotation given here place the root, while the scale of 2 comes from the
    // template and is still applied, as the blade's height shows below.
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
    // Find returned the blade although the template made it inactive, so lookup through the
    // transform does not depend on the active state.
    EXPECT_FALSE(blade->gameObject().activeInHierarchy());
    // The blade's local (0,1,0) is doubled by the root's scale to (0,2,0). The 90 degree turn is
    // about y and the root stands at y = 0, so the height stays 2.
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
        // Searching backwards from position 0 can only match at the very start, so this demands
        // that the message begins with the file path.
        EXPECT_EQ(error.rfind("prefabs/Test.json", 0), 0u) << error;
    }
}

// Numbers the parser or the property's type cannot hold are a named error, never an
// exception out of the library or an infinite speed.
TEST_F(PrefabTest, NumbersOutOfRangeAreRefusedWithTheFile) {
    // Each value is a whole "key":number pair. The cases fall into two groups: 1e999 and 1e400 are
    // too large even for a double and fail in the parser, while 1e300 fits a double but not a
    // float and is refused by the property. 4294967296 is 2^32, which would become 0 if it were
    // cut to 32 bits.
    struct Case {
        const char* value;
        const char* needle;
    } cases[] = {
        {R"("speed":1e999)", "number overflow"},
        {R"("speed":-1e999)", "number overflow"},
        {R"("speed":1e400)", "number overflow"},
        {R"("speed":1e300)", "'speed' must be a number within float range"},
        {R"("turns":4294967296)", "'turns' must be an integer within int range"},
        {R"("turns":18446744073709551615)", "'turns' must be an integer within int range"},
        {R"("turns":-9223372036854775808)", "'turns' must be an integer within int range"},
        {R"("turns":123456789012345678901234567890)", "'turns' must be an integer"},
    };
    for (const auto& c : cases) {
        error.clear();
        // The opening stops after the component's type and a comma, so the case supplies the last
        // property and "}]}" closes the component, the list and the object.
        const std::string text = std::string(R"({"name":"A","components":[{"type":"Spinner",)") + c.value + "}]}";
        // Declared outside the macro so that it can be checked afterwards; if Parse threw, it
        // would simply remain empty.
        std::optional<Prefab> p;
        EXPECT_NO_THROW(p = Parse(text)) << text;
        EXPECT_FALSE(p) << text;
        EXPECT_NE(error.find(c.needle), std::string::npos) << text << " -> " << error;
        EXPECT_EQ(error.rfind("prefabs/Test.json", 0), 0u) << error;
    }
    error.clear();
    // 1e39 is a valid double but lies above the largest float, about 3.4028e38, so a vector
    // element out of range gets the same message as a wrong shape.
    EXPECT_FALSE(Parse(R"({"name":"A","position":[0,1e39,0]})"));
    EXPECT_NE(error.find("'position' must be an array of 3 numbers"), std::string::npos) << error;
    // The edges of the types still load.
    auto edge = Parse(R"({"name":"A","components":[{"type":"Spinner","speed":3.4e38,"turns":-2147483648}]})");
    // 3.4e38 is just under the float limit and -2147483648 is the smallest 32-bit int, so a check
    // that was too strict by one would fail here.
    ASSERT_TRUE(edge) << error;
}

// A template that is a device or far larger than any real one is refused by name at once.
TEST_F(PrefabTest, ResourcesRefuseDevicesAndOversizeTemplates) {
    // The process id keeps test processes running side by side from sharing or deleting each
    // other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("kelvarin-prefab-big-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_symlink("/dev/zero", root / "prefabs/Zero.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is stretched to one byte over the limit.
    std::ofstream(root / "prefabs/Huge.json") << R"({"name":"Huge"})";
    std::filesystem::resize_file(root / "prefabs/Huge.json", FileRead::kTemplate + 1);
    world.resources().SetRoot(root);
    EXPECT_EQ(world.resources().LoadPrefab("Zero"), nullptr);
    EXPECT_NE(world.resources().lastError().find("Zero.json: not a regular file"), std::string::npos)
        << world.resources().lastError();
    EXPECT_EQ(world.resources().LoadPrefab("Huge"), nullptr);
    EXPECT_NE(world.resources().lastError().find("Huge.json: larger than"), std::string::npos)
        << world.resources().lastError();
    EXPECT_FALSE(world.resources().LoadBytes("prefabs/Zero.json", FileRead::kSettings));
    // The single problem is Huge.json.
    EXPECT_EQ(world.resources().ValidateAllPrefabs().size(), 1u) << "the link is not a regular file to list";
    std::filesystem::remove_all(root);
}

TEST_F(PrefabTest, ResourcesLoadCacheAndRefuseEscapes) {
    const auto root = std::filesystem::temp_directory_path() / ("kelvarin-prefab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prefabs/CoursePrefab");
    std::ofstream(root / "prefabs/CoursePrefab/Hole.json") << R"({"name":"Hole"})";
    std::ofstream(root / "prefabs/CoursePrefab/Broken.json") << R"({"name":)";
    world.resources().SetRoot(root);
    const Prefab* hole = world.resources().LoadPrefab("CoursePrefab/Hole");
    ASSERT_NE(hole, nullptr);
    // Comparing pointers, not contents, shows that the second load returned the stored template.
    EXPECT_EQ(world.resources().LoadPrefab("CoursePrefab/Hole"), hole);
    EXPECT_EQ(world.resources().LoadPrefab("CoursePrefab/Missing"), nullptr);
    EXPECT_EQ(world.resources().LoadPrefab("../../etc/passwd"), nullptr);
    // Instantiating by path reports a failed load as a null pointer, unlike the overload taking a
    // parsed Prefab, which returns a reference.
    EXPECT_EQ(world.Instantiate("CoursePrefab/Missing", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    const auto problems = world.resources().ValidateAllPrefabs();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Broken.json"), std::string::npos);
    std::filesystem::remove_all(root);
}

// Templates are read and checked once per process: a second World gets the first one's
// template, an edit on disk is read again, a broken template gives every World the same
// message, and a World without a component type is not handed what another World accepted.
TEST_F(PrefabTest, WorldsOfOneProcessShareEachCheckedTemplate) {
    const auto root = std::filesystem::temp_directory_path() / ("kelvarin-prefab-shared-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs/Spun.json") << R"({"name":"Spun","components":[{"type":"Spinner","speed":2}]})";
    std::ofstream(root / "prefabs/Broken.json") << R"({"name":"Broken","components":[{"type":"Spinner","speed":"x"}]})";
    World other;
    other.componentRegistry().Register<Plain>("Plain");
    other.componentRegistry().Register<Spinner>("Spinner");  // the same types, in another order
    World without;
    without.componentRegistry().Register<Plain>("Plain");
    for (World* w : {&world, &other, &without}) w->resources().SetRoot(root);

    const Prefab* spun = world.resources().LoadPrefab("Spun");
    ASSERT_NE(spun, nullptr) << world.resources().lastError();
    EXPECT_EQ(other.resources().LoadPrefab("Spun"), spun) << "parsed and checked once, shared";
    EXPECT_EQ(without.resources().LoadPrefab("Spun"), nullptr);
    EXPECT_NE(without.resources().lastError().find("unknown component 'Spinner'"), std::string::npos)
        << without.resources().lastError();

    // Compares the full lists of messages, so both Worlds must report the same text in the same
    // order.
    EXPECT_EQ(world.resources().ValidateAllPrefabs(), other.resources().ValidateAllPrefabs());
    ASSERT_EQ(other.resources().ValidateAllPrefabs().size(), 1u);
    EXPECT_NE(other.resources().ValidateAllPrefabs()[0].find("Broken.json"), std::string::npos);

    // Mended on disk: a World that had not loaded it yet sees the new file.
    std::filesystem::remove(root / "prefabs/Broken.json");
    std::ofstream(root / "prefabs/Broken.json") << R"({"name":"Broken","components":[{"type":"Spinner","speed":5}]})";
    // The streamed [0] is evaluated only when the expectation fails, which means the list is not
    // empty, so indexing it is valid.
    EXPECT_TRUE(other.resources().ValidateAllPrefabs().empty()) << other.resources().ValidateAllPrefabs()[0];
    GameObject* go = other.Instantiate("Broken", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(go->GetComponent<Spinner>()->speed, 5.0f);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
