// Builds one record of the course table into the current scene: every piece from its
// template "CoursePrefab/" + name at the stored world position, rotation (Euler degrees,
// z then x then y) and scale; the chest left out when the player already owns its item;
// and the record's stroke thresholds replaced by the built-in tables.
//
// A build either completes or leaves the scene as it was: the table, the slot, the
// record and every template are checked before the first piece is made. On failure
// MakeCourse returns nullopt, logs one line and keeps the reason in lastError(); the
// caller shows DamagedMessage() and leaves the scene.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/courses/MySerializedData.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

class CourseMakeController : public engine::Component {
public:
    struct StrokeLimits {
        int clearStar3, clearStar2, clearStar1, gameOver;
    };

    static constexpr std::string_view dataFileName = "course110";  ///< the table's name
    static constexpr int courseCount = 110;                        ///< records in a complete table
    /// Course type (1..7) of each course index 0..109.
    static constexpr std::array<int, courseCount> courseTypeTable = {
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 2, 1, 1, 2, 1, 2, 2, 2, 1, 2, 2, 2, 2, 3, 2, 1, 3, 2, 2, 1, 1, 2, 3, 2,
        2, 3, 4, 3, 2, 2, 3, 3, 3, 2, 3, 3, 2, 3, 2, 3, 2, 3, 4, 3, 2, 3, 3, 1, 3, 4, 3, 3, 3, 4, 1, 4, 3, 4, 2, 4, 4,
        3, 5, 3, 3, 3, 2, 4, 4, 4, 5, 5, 5, 5, 3, 4, 1, 3, 3, 5, 4, 3, 5, 4, 5, 4, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    /// Thresholds of course types 1..7 (row t - 1 for type t).
    static constexpr std::array<StrokeLimits, 7> strokeLimitTable = {
        {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 7}, {4, 5, 6, 8}, {5, 6, 7, 9}, {6, 7, 8, 10}, {7, 8, 9, 11}}};

    /// The common message shown when a course cannot be built.
    static std::string_view DamagedMessage(bool isJP);

    /// Whether the player already owns item n (the player data's CheckItemUnlock).
    using ItemUnlockCheck = std::function<bool(int item)>;
    /// Hands a placed chest its content (the chest component's itemType, itemNum, SetItemSprite).
    using ChestSetup = std::function<void(engine::GameObject& chest, int itemType, int itemNum)>;

    /// The World's editor mode, which governs where the table is read from: a copy of the
    /// scene's flag taken when the controller is created, false until one is.
    static bool& editorMode(const engine::World& world);

    /// The World's course table file for play, read instead of the shipped resource when set
    /// (an author playing the editor's table as a player would); empty: the resource.
    static std::filesystem::path& courseTableFile(const engine::World& world);

    explicit CourseMakeController(bool flagEditorMode = false) : flagEditorMode(flagEditorMode) {}
    /// Template property: "flagEditorMode" (bool).
    void Configure(engine::Props& props);

    bool flagEditorMode = false;  ///< true only in the course editor scene

    void SetItemUnlockCheck(ItemUnlockCheck check) { itemUnlock_ = std::move(check); }
    void SetChestSetup(ChestSetup setup) { chestSetup_ = std::move(setup); }
    /// The player's data folder, under which the editor's table file lives.
    void SetDataPath(std::filesystem::path dataPath) { dataPath_ = std::move(dataPath); }

    /// Builds course `courseNum` (a slot of the table) and returns its record with the built-in
    /// thresholds; nullopt (scene untouched) when the table, slot, record or a template is bad.
    std::optional<CourseData> MakeCourse(int courseNum);
    /// Why the last MakeCourse failed.
    const std::string& lastError() const { return lastError_; }

    /// Replaces the four thresholds from the tables, by the record's own courseLevel
    /// (which must lie in 0..109).
    static void OverwriteClearStars(CourseData& cd);

protected:
    void Awake() override;

private:
    std::optional<MySerializedData> LoadSerializedData();
    void RemoveAllCourseObj();
    bool Fail(std::string why);

    ItemUnlockCheck itemUnlock_;
    ChestSetup chestSetup_;
    std::filesystem::path dataPath_;
    std::string lastError_;
};
