// Checks a course table against the rules the game relies on when it builds a course:
// the four piece lists of equal length, the tee first and only once (so no course is
// empty), each record's courseLevel equal to its slot, rotations in [0, 360), finite
// numbers, known template names (and, given a template folder, a template file for each),
// chest items in range and at most one chest a course. Each problem names its slot and piece.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/courses/MySerializedData.h"

struct CourseProblem {
    bool error = true;  ///< false: a warning, which does not fail validation
    int slot = -1;      ///< -1: the table as a whole
    int piece = -1;     ///< -1: the record as a whole
    std::string message;

    /// "error: slot 7 piece 3: ..."
    std::string Text() const;
};

class CourseValidator {
public:
    /// Every problem of `table`. With `prefabRoot` (the content/prefabs folder) each piece's
    /// template file must exist there too.
    static std::vector<CourseProblem> Check(const MySerializedData& table,
                                            const std::optional<std::filesystem::path>& prefabRoot = std::nullopt);
    /// Every problem of one record about to be saved into slot record.courseLevel (the course
    /// editor's check): the record rules of Check, and a cup ("Hole") besides, which a course
    /// that can be cleared needs.
    static std::vector<CourseProblem> CheckRecord(
        const CourseData& record, const std::optional<std::filesystem::path>& prefabRoot = std::nullopt);
    /// Whether any of `problems` is an error.
    static bool HasErrors(const std::vector<CourseProblem>& problems);
};
