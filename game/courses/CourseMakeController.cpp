/*
 * Turns one slot of the course table into objects in the current World. Awake publishes the
 * component's editor flag to per-World state, and MakeCourse reads that state to pick the table's
 * source and to decide whether old course objects are cleared first. It works in two passes: the
 * first validates the record and resolves templates, the second instantiates them. The item check
 * and chest setup callbacks are optional and have to be set before MakeCourse to take effect.
 */
#include "game/courses/CourseMakeController.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "game/courses/CoursePieces.h"
#include "game/courses/Support.h"

namespace {
struct EditorState {
    bool editorMode = false;
};
struct TableFileState {
    std::filesystem::path file;
};
}  // namespace

// Returns a reference into the World's own state, so the assignment in Awake is what later calls
// on the same World read.
bool& CourseMakeController::editorMode(const engine::World& world) { return world.State<EditorState>().editorMode; }

std::filesystem::path& CourseMakeController::courseTableFile(const engine::World& world) {
    return world.State<TableFileState>().file;
}

std::string_view CourseMakeController::DamagedMessage(bool isJP) {
    return isJP ? "コースデータが壊れています。" : "The course data is damaged.";
}

void CourseMakeController::Configure(engine::Props& props) { props.Bool("flagEditorMode", flagEditorMode); }

void CourseMakeController::Awake() { editorMode(world()) = flagEditorMode; }

// Keeps and logs the reason. The callers in MakeCourse ignore the false result and return an empty
// optional themselves.
bool CourseMakeController::Fail(std::string why) {
    lastError_ = std::move(why);
    engine::Log::Line("courses", "MakeCourse: ", lastError_);
    return false;
}

std::optional<MySerializedData> CourseMakeController::LoadSerializedData() {
    std::string error;
    const std::filesystem::path& file = courseTableFile(world());
    std::optional<MySerializedData> table;
    // Editor mode wins over a set courseTableFile, which counts only in play; with neither, the
    // table comes from the World's resources.
    if (editorMode(world())) {
        table = Support::LoadSerializedData(dataPath_, dataFileName, &error);
    } else if (!file.empty()) {
        table = Support::LoadFromBinaryFile(file, &error);
        if (!table && error.empty()) error = file.string() + ": no such table file";
    } else {
        table = Support::GetSerializedDatafromResources(world().resources(), dataFileName, &error);
    }
    if (!table) {
        Fail(error.empty() ? std::string(dataFileName) + ".bin: no table file" : error);
    }
    return table;
}

void CourseMakeController::OverwriteClearStars(CourseData& cd) {
    // Two lookups: level to type, then type to row, less 1 because types start at 1. Level 12 has
    // type 3, so row 2 gives 3, 4, 5 and 7. Nothing is range-checked here; MakeCourse rejects a
    // bad level before calling.
    const StrokeLimits& s = strokeLimitTable[size_t(courseTypeTable[size_t(cd.courseLevel)] - 1)];
    cd.clearStar3 = s.clearStar3;
    cd.clearStar2 = s.clearStar2;
    cd.clearStar1 = s.clearStar1;
    cd.gameOver = s.gameOver;
}

void CourseMakeController::RemoveAllCourseObj() {
    engine::World& w = world();
    if (engine::GameObject* cam = w.FindWithTag("cam")) {
        // When the camera has a parent, that parent is destroyed rather than the camera object
        // alone.
        engine::Transform* rig = cam->transform().parent();
        w.DestroyImmediate(rig ? rig->gameObject() : *cam);
    }
    // The tee carries its own tag, so the CoursePrefab search below would not find it.
    if (engine::GameObject* start = w.FindWithTag("start")) w.DestroyImmediate(*start);
    if (engine::GameObject* ball = w.FindWithTag("ball")) w.DestroyImmediate(*ball);
    for (engine::GameObject* piece : w.FindGameObjectsWithTag("CoursePrefab")) w.DestroyImmediate(*piece);
}

std::optional<CourseData> CourseMakeController::MakeCourse(int courseNum) {
    lastError_.clear();
    std::optional<MySerializedData> table = LoadSerializedData();
    if (!table) return std::nullopt;
    const CourseDataList& list = table->courseDataList;
    if (courseNum < 0 || size_t(courseNum) >= list.size()) {
        Fail("course " + std::to_string(courseNum) + " is outside the table of " + std::to_string(list.size()) +
             " slots");
        return std::nullopt;
    }
    if (!list[size_t(courseNum)]) {
        Fail("slot " + std::to_string(courseNum) + " holds no record");
        return std::nullopt;
    }
    // A copy, because the thresholds are rewritten below while the loaded table stays as it was.
    CourseData cd = *list[size_t(courseNum)];
    const std::string slot = "slot " + std::to_string(courseNum);
    // The level, not the slot number, indexes the type table in OverwriteClearStars, so it needs
    // its own range check.
    if (cd.courseLevel < 0 || cd.courseLevel >= courseCount) {
        Fail(slot + ": courseLevel " + std::to_string(cd.courseLevel) + " is outside 0.." +
             std::to_string(courseCount - 1));
        return std::nullopt;
    }
    // The build loop uses one index for all four lists, so unequal lengths would read past the end
    // of a shorter one.
    if (!cd.ListsAgree()) {
        Fail(slot + ": the piece lists differ in length (" + std::to_string(cd.prefabNameList.size()) + " names, " +
             std::to_string(cd.prefabPositionList.size()) + " positions, " +
             std::to_string(cd.prefabRotationList.size()) + " rotations, " + std::to_string(cd.prefabScaleList.size()) +
             " scales)");
        return std::nullopt;
    }

    // Decide every piece and find its template before touching the scene.
    const int itemType = cd.itemType;
    const int itemNum = cd.itemNum;
    // Each template keeps its original list index, since a skipped chest leaves a gap: with the
    // chest second of three pieces, the entries hold 0 and 2.
    std::vector<std::pair<size_t, const engine::Prefab*>> build;
    for (size_t i = 0; i < cd.prefabNameList.size(); ++i) {
        const std::string& name = cd.prefabNameList[i];
        if (name.find(CoursePieces::kTreasureBox) != std::string::npos) {
            engine::Log::Line("courses", "Make TreasureBox");
            // A negative item number, the editor flag or a missing check each keep the chest in
            // the build.
            if (itemNum >= 0 && !flagEditorMode && itemUnlock_ && itemUnlock_(itemNum)) continue;
        }
        const engine::Prefab* prefab =
            world().resources().LoadPrefab(std::string(CoursePieces::kResourceFolder) + name);
        if (!prefab) {
            Fail(slot + " piece " + std::to_string(i) + ": no template \"" +
                 std::string(CoursePieces::kResourceFolder) + name + "\" (" + world().resources().lastError() + ")");
            return std::nullopt;
        }
        build.emplace_back(i, prefab);
    }

    if (editorMode(world())) RemoveAllCourseObj();
    OverwriteClearStars(cd);
    engine::World& w = world();
    for (const auto& [i, prefab] : build) {
        engine::GameObject& go = w.Instantiate(*prefab, cd.prefabPositionList[i].Vec3(),
                                               engine::EulerToQuat(cd.prefabRotationList[i].Vec3()));
        go.transform().SetLocalScale(cd.prefabScaleList[i].Vec3());
        if (cd.prefabNameList[i] == CoursePieces::kTreasureBox && chestSetup_) chestSetup_(go, itemType, itemNum);
    }
    return cd;
}
