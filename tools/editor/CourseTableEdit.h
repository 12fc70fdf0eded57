// The course editor's edits of a course table, apart from any scene or file: a new
// table made from one record, a record put into its slot (and a short table filled
// up to 110 slots), and two slots swapped. Each edit reports its log lines through
// `log`, and a refusal as its text, leaving the table as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/courses/MySerializedData.h"

class CourseTableEdit {
public:
    /// Receives each log line of an edit, in order.
    using LogFn = std::function<void(const std::string&)>;

    /// A table whose 110 slots all refer to one copy of `record`.
    static MySerializedData NewTable(const CourseData& record);
    /// Puts `record` into slot record.courseLevel of `table`; a table shorter than 110 is then
    /// filled with copies of the record, each carrying its own slot. The refusal text (table
    /// untouched) when courseLevel is not a slot of the table.
    static std::optional<std::string> PutRecord(MySerializedData& table, const CourseData& record, const LogFn& log);
    /// Swaps the records of slots `a` and `b`, each taking its new slot as courseLevel. The
    /// refusal text (table untouched) when the slots are equal or one is not in the table.
    static std::optional<std::string> Swap(MySerializedData& table, int a, int b, const LogFn& log);

    /// `s` with every "(Clone)" removed.
    static std::string RemoveCloneStrings(std::string_view s);
    /// The template name a course piece's object name stands for: the clone marks removed, and
    /// a numbering suffix such as " (3)" cut off ("Jumper(Clone) (2)" is "Jumper").
    static std::string PieceName(std::string_view objectName);
};
