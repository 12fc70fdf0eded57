/*
 * Compares a record's piece list lengths by walking the layout table's members.
 */
#include "game/courses/CourseData.h"

#include "game/courses/CourseDataLayout.h"

bool CourseData::ListsAgree() const {
    const size_t n = prefabNameList.size();
    bool agree = true;
    CourseDataLayout::ForEach(*this, [&](const CourseDataMember&, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // Numeric members have no size(), so this must be discarded at compile time.
        if constexpr (!std::is_arithmetic_v<Field>) agree = agree && field.size() == n;
    });
    return agree;
}
