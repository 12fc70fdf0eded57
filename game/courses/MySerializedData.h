// The course table: the course records in slot order (110 in a complete table).
// One record may stand in several slots (a table the editor makes from nothing
// holds one record in all of them), so slots share ownership of their record.
#pragma once

#include <memory>

#include "game/courses/CourseData.h"
#include "game/courses/SerializedList.h"

using CourseDataList = SerializedList<std::shared_ptr<CourseData>>;

class MySerializedData {
public:
    CourseDataList courseDataList;  ///< slot N holds course N; entries are never null

    /// The records in slot order.
    CourseDataList& GetCourseDataList() { return courseDataList; }
    const CourseDataList& GetCourseDataList() const { return courseDataList; }
    /// Replaces the records.
    void SetCourseDataList(CourseDataList list) { courseDataList = std::move(list); }
};
