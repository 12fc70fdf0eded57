// The whole course table as JSON, for reading and diffing: every field of every slot,
// pieces in order, list storage details, and on a slot that shares its record with an
// earlier one the number of that slot ("sameRecordAs"). Floats are exact: each number
// reads back as the very float stored; non-finite values appear as their bits ("0x7fc00000").
#pragma once

#include <nlohmann/json.hpp>

#include "game/courses/MySerializedData.h"

class CourseDump {
public:
    static nlohmann::json Table(const MySerializedData& table);
    static nlohmann::json Record(const CourseData& cd);
    /// A float as an exact JSON value.
    static nlohmann::json Float(float f);
};
