// The members of a course record, described once: the name each has in the stored
// table, the member it fills and its kind, and what the tools around the table need
// per member (the per-piece key of a list, the place of a field in a course source
// file, the values the validator accepts). The table reader and writer, the course
// sources, the dump and the validator all walk this table, so a member is added or
// renamed here and nowhere else.
//
// The rows are in stored order: the binary table declares and writes the members in
// this order, so reordering the rows changes the bytes of every table written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/courses/CourseData.h"
#include "game/courses/CourseMakeController.h"

/// How a member is stored: a 32-bit integer, a 32-bit float, or a list of names or vectors.
enum class CourseDataKind { Int32, Single, StringList, Vector3List };

/// Values the validator accepts for a member (for a vector list: for each of x, y, z).
struct CourseDataRange {
    bool bounded = false;     ///< false: any value of the kind (floats must still be finite)
    double min = 0;           ///< lowest value accepted
    double max = 0;           ///< highest value, itself accepted only when maxIncluded
    bool maxIncluded = true;  ///< integers are given as min..max, angles as [min, max)

    /// Whether `v` lies in the range (always, when not bounded).
    constexpr bool Contains(double v) const { return !bounded || (v >= min && (maxIncluded ? v <= max : v < max)); }
};

/// One member of the record. Exactly the pointer that matches `kind` is set.
struct CourseDataMember {
    std::string_view name;  ///< as the stored table names it; also its key in course sources and dumps
    CourseDataKind kind;
    int32_t CourseData::*int32 = nullptr;                              ///< kind Int32
    float CourseData::*single = nullptr;                               ///< kind Single
    SerializedList<std::string> CourseData::*strings = nullptr;        ///< kind StringList
    SerializedList<Vector3Serializer> CourseData::*vectors = nullptr;  ///< kind Vector3List
    /// Lists: the key of a list's entry in one piece of the course sources and the dump.
    std::string_view pieceKey = {};
    /// Fields: the place in a course source file, which keeps courseType next to
    /// courseLevel; -1 for lists, which the sources write as pieces.
    int sourceRank = -1;
    CourseDataRange range = {};

    /// True for the four piece lists.
    constexpr bool IsList() const { return kind == CourseDataKind::StringList || kind == CourseDataKind::Vector3List; }
};

class CourseDataLayout {
public:
    /// Number of members of a record.
    static constexpr size_t kCount = 14;

    /// Every member, in stored order.
    static const std::array<CourseDataMember, kCount> kMembers;

    /// Highest item number a chest may hold: the player's data numbers balls and items
    /// 0..35 (Data::ItemMaxNum - 1), which game/courses cannot include.
    static constexpr int kChestItemMax = 35;

    /// Calls `f(member, value)` with `value` a reference to `member`'s value in `cd`: an
    /// int32_t, a float, or a SerializedList of std::string or of Vector3Serializer
    /// (const when `cd` is). Returns what `f` returns.
    template <class Record, class F>
    static decltype(auto) Visit(const CourseDataMember& member, Record& cd, F&& f) {
        static_assert(std::is_same_v<std::remove_const_t<Record>, CourseData>);
        switch (member.kind) {
            case CourseDataKind::Int32:
                return f(member, cd.*member.int32);
            case CourseDataKind::Single:
                return f(member, cd.*member.single);
            case CourseDataKind::StringList:
                return f(member, cd.*member.strings);
            case CourseDataKind::Vector3List:
                break;
        }
        return f(member, cd.*member.vectors);
    }

    /// Visit for every member in stored order.
    template <class Record, class F>
    static void ForEach(Record& cd, F&& f) {
        for (const CourseDataMember& m : kMembers) Visit(m, cd, f);
    }

private:
    static constexpr CourseDataRange Between(int32_t min, int32_t max) {
        return {true, double(min), double(max), true};
    }
    static constexpr CourseDataMember Int32(std::string_view name, int32_t CourseData::*m, int rank,
                                            CourseDataRange range = {}) {
        return {name, CourseDataKind::Int32, m, nullptr, nullptr, nullptr, {}, rank, range};
    }
    static constexpr CourseDataMember Single(std::string_view name, float CourseData::*m, int rank) {
        return {name, CourseDataKind::Single, nullptr, m, nullptr, nullptr, {}, rank, {}};
    }
    static constexpr CourseDataMember Strings(std::string_view name, SerializedList<std::string> CourseData::*m,
                                              std::string_view pieceKey) {
        return {name, CourseDataKind::StringList, nullptr, nullptr, m, nullptr, pieceKey, -1, {}};
    }
    static constexpr CourseDataMember Vectors(std::string_view name, SerializedList<Vector3Serializer> CourseData::*m,
                                              std::string_view pieceKey, CourseDataRange range = {}) {
        return {name, CourseDataKind::Vector3List, nullptr, nullptr, nullptr, m, pieceKey, -1, range};
    }
};

// Defined after the class, whose row helpers must be complete to be called here.
inline constexpr std::array<CourseDataMember, CourseDataLayout::kCount> CourseDataLayout::kMembers = {{
    Int32("courseLevel", &CourseData::courseLevel, 0, Between(0, CourseMakeController::courseCount - 1)),
    Int32("clearStar3", &CourseData::clearStar3, 2),
    Int32("clearStar2", &CourseData::clearStar2, 3),
    Int32("clearStar1", &CourseData::clearStar1, 4),
    Int32("gameOver", &CourseData::gameOver, 5),
    Int32("courseType", &CourseData::courseType, 1),
    Single("cameraRadius", &CourseData::cameraRadius, 6),
    Single("cameraY", &CourseData::cameraY, 7),
    // -1 is "no chest item"; the kinds are a ball and a ticket.
    Int32("itemType", &CourseData::itemType, 8, Between(-1, 1)),
    // -1 is "no chest item"; otherwise one of the player's 36 ball or item numbers.
    Int32("itemNum", &CourseData::itemNum, 9, Between(-1, kChestItemMax)),
    Strings("prefabNameList", &CourseData::prefabNameList, "name"),
    Vectors("prefabPositionList", &CourseData::prefabPositionList, "position"),
    // World Euler degrees, each wrapped into one turn.
    Vectors("prefabRotationList", &CourseData::prefabRotationList, "rotation", {true, 0, 360, false}),
    Vectors("prefabScaleList", &CourseData::prefabScaleList, "scale"),
}};

// A row naming the wrong member would move values between members without any reader
// or writer noticing, so each member appears once, through the pointer of its kind,
// and each field has its own place in the source files.
static_assert([] {
    const auto& m = CourseDataLayout::kMembers;
    for (size_t i = 0; i < m.size(); ++i) {
        const int set =
            (m[i].int32 != nullptr) + (m[i].single != nullptr) + (m[i].strings != nullptr) + (m[i].vectors != nullptr);
        const bool right = m[i].kind == CourseDataKind::Int32        ? m[i].int32 != nullptr
                           : m[i].kind == CourseDataKind::Single     ? m[i].single != nullptr
                           : m[i].kind == CourseDataKind::StringList ? m[i].strings != nullptr
                                                                     : m[i].vectors != nullptr;
        if (set != 1 || !right || m[i].IsList() != (m[i].sourceRank < 0) || m[i].IsList() == m[i].pieceKey.empty()) {
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (m[j].name == m[i].name || (m[i].int32 && m[j].int32 == m[i].int32) ||
                (m[i].single && m[j].single == m[i].single) || (m[i].strings && m[j].strings == m[i].strings) ||
                (m[i].vectors && m[j].vectors == m[i].vectors) ||
                (m[i].sourceRank >= 0 && m[j].sourceRank == m[i].sourceRank)) {
                return false;
            }
        }
    }
    return true;
}());
