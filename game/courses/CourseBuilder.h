// A parent object whose direct children are a course's pieces, written to and rebuilt
// from a snapshot text (see CourseSnapshot). In edit mode it writes the snapshot of its
// children when the scene starts; otherwise it clears its children and rebuilds them
// from `testDataString`, each from the template "CoursePrefabs/" + name, in local space.
//
// A rebuild either makes every piece or none: the text and every template are checked
// first, and a failure logs one line and leaves the children as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

class CourseBuilder : public engine::Component {
public:
    bool isEditMode = false;       ///< true: write a snapshot at start; false: rebuild at start
    int holeNumber = 0;            ///< configuration value the builder does not read
    std::string testDataString;    ///< the snapshot to rebuild from; empty builds nothing
    std::string outputDataString;  ///< the last snapshot written
    const std::string pathCoursePrefab = "CoursePrefabs/";       ///< template folder of the pieces
    const std::string nameOfCourseCamera = "CourseCameraPivot";  ///< the piece that carries the camera
    std::vector<engine::GameObject*> listCourseObjects;          ///< rebuilt children tagged "CourseObject"
    int myButton_A = 0;  ///< carrier of the authoring command "Output Course Data"

    /// Template properties: "isEditMode", "holeNumber", "testDataString".
    void Configure(engine::Props& props);

    /// Writes the snapshot of the current children into outputDataString (and the log).
    void OutputCourseData();
    /// Rebuilds the children from testDataString; false (nothing built) when it is damaged
    /// or names a missing template, with the reason in lastError().
    bool LoadCourseData();
    /// Schedules every direct child for destruction at the end of the frame.
    void RemoveAllCourseObjectsUnderThisObject();
    /// Refills listCourseObjects with the direct children tagged "CourseObject", in child order.
    void SetAllCouseObjectsToList();
    /// listCourseObjects; the pointers stay valid while those pieces live.
    const std::vector<engine::GameObject*>& GetCouseObjectList() const { return listCourseObjects; }
    const std::string& lastError() const { return lastError_; }

    /// The first object at or below `root` (depth first) that carries a camera component.
    static engine::GameObject* FindCamera(engine::GameObject& root);

protected:
    void Start() override;

private:
    std::string lastError_;
};
