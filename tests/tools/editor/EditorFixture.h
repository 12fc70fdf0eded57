// The course editor scene run headless through the game's own start-up, with the
// clipboard recorded, on a data folder of its own; helpers to lay out pieces, fill the
// fields and read back the editor's table.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "game/boot/Boot.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/Support.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tools/editor/CourseEditorController.h"
#include "tools/editor/CourseEditorScene.h"
#include "tools/editor/LayoutTools.h"

/// Readable failures: a piece as its name, numbers and item.
inline void PrintTo(const LayoutPiece& p, std::ostream* os) {
    *os << p.name << " at (" << p.position.x << ", " << p.position.y << ", " << p.position.z << ") turned ("
        << p.rotation.x << ", " << p.rotation.y << ", " << p.rotation.z << ") scaled (" << p.scale.x << ", "
        << p.scale.y << ", " << p.scale.z << ") item " << p.itemType << "/" << p.itemNum;
}

namespace editortest {

/// Two layouts agree: names, positions, scales and items exactly, rotations to within float
/// rounding (the scene keeps rotations normalised, which may move their last bit).
inline ::testing::AssertionResult SameLayout(const std::vector<LayoutPiece>& a, const std::vector<LayoutPiece>& b) {
    bool same = a.size() == b.size();
    for (size_t i = 0; same && i < a.size(); ++i) {
        const engine::Quat qa = a[i].exactRotation.value_or(engine::EulerToQuat(a[i].rotation));
        const engine::Quat qb = b[i].exactRotation.value_or(engine::EulerToQuat(b[i].rotation));
        same = a[i].name == b[i].name && a[i].position == b[i].position && a[i].scale == b[i].scale &&
               a[i].itemType == b[i].itemType && a[i].itemNum == b[i].itemNum &&
               std::abs(glm::dot(qa, qb)) > 1.0f - 1e-6f;
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << "\n  differs from\n"
                                         << ::testing::PrintToString(b);
}

struct EditorScene : ::testing::Test {
    playtest::TempDir dir;
    boot::Game app{Options(dir.path() / "data")};
    engine::World& world = app.world();
    CourseEditorController* ed = nullptr;
    LayoutTools* tools = nullptr;

    static boot::BootOptions Options(const std::filesystem::path& dataDir) {
        boot::BootOptions o = playtest::HeadlessIn(dataDir);
        o.recordDesktopCalls = true;
        o.registerMoreScenes = CourseEditorScene::Register;
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(app.Start()) << app.error();
        ASSERT_TRUE(world.LoadSceneImmediate("CourseEditor"));
        Frames(2);
        ed = world.FindObjectOfType<CourseEditorController>();
        tools = world.FindObjectOfType<LayoutTools>();
        ASSERT_NE(ed, nullptr);
        ASSERT_NE(tools, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    std::filesystem::path dataPath() { return app.platform().persistentDataPath(); }
    std::filesystem::path tablePath() const { return ed->TablePath(); }

    /// Places template `name` through the tools and moves it to `at`.
    engine::GameObject* Place(const std::string& name, engine::Vec3 at) {
        engine::GameObject* go = tools->Place(name);
        EXPECT_NE(go, nullptr) << name;
        if (go != nullptr) go->transform().SetPosition(at);
        return go;
    }
    /// The smallest course the validator accepts: a tee, a floor and a cup in a line.
    void LayOutSmallCourse() {
        Place("StartPiece", {0, 0, 0});
        Place("FloorLong", {0, 0, 3});
        Place("Hole", {0, 0, 6});
    }
    static void Type(engine::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        field->SetText(text);
    }
    /// Course index, the four thresholds and the type, as an author types them.
    void FillFields(int level, int type = 1) {
        Type(ed->courseLevelInputField, std::to_string(level));
        Type(ed->courseTypeInputField, std::to_string(type));
        const char* thresholds[4] = {"1", "2", "3", "4"};
        for (size_t i = 0; i < 4; ++i) Type(ed->inputFields[i], thresholds[i]);
        ed->ReadFields();
    }
    std::optional<MySerializedData> Table() {
        std::string error;
        auto t = Support::LoadSerializedData(dataPath(), CourseMakeController::dataFileName, &error);
        EXPECT_TRUE(error.empty()) << error;
        return t;
    }
    /// Writes a table of `slots` records, record i with courseLevel i, a small course and courseType 100 + i.
    void WriteTable(int slots) {
        CourseDataList list;
        for (int i = 0; i < slots; ++i) {
            auto cd = std::make_shared<CourseData>();
            cd->courseLevel = i;
            cd->courseType = 100 + i;
            for (const char* n : {"StartPiece", "Hole"}) {
                cd->prefabNameList.Add(n);
                cd->prefabPositionList.Add(Vector3Serializer{});
                cd->prefabRotationList.Add(Vector3Serializer{});
                Vector3Serializer one;
                one.Fill(engine::Vec3(1));
                cd->prefabScaleList.Add(one);
            }
            list.Add(cd);
        }
        ASSERT_TRUE(Support::SaveSerializedData(dataPath(), CourseMakeController::dataFileName, list));
    }
};

}  // namespace editortest
