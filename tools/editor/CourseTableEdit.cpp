/*
 * Edits a course table in memory while keeping a record's courseLevel equal to its slot. PutRecord
 * and Swap check the slots before the first write, so a refusal changes nothing, and they store
 * fresh copies because slots may share one record. NewTable is the exception to the numbering: its
 * slots share a single record with a single courseLevel. The name helpers turn a scene object's
 * name back into its template's name.
 */
#include "tools/editor/CourseTableEdit.h"

#include <memory>

#include "game/courses/CourseMakeController.h"

namespace {

std::shared_ptr<CourseData> CopyAt(const CourseData& record, int slot) {
    auto copy = std::make_shared<CourseData>(record);
    copy->courseLevel = slot;
    return copy;
}

}  // namespace

MySerializedData CourseTableEdit::NewTable(const CourseData& record) {
    MySerializedData table;
    const auto shared = std::make_shared<CourseData>(record);
    for (int i = 0; i < CourseMakeController::courseCount; ++i) table.courseDataList.Add(shared);
    return table;
}

std::optional<std::string> CourseTableEdit::PutRecord(MySerializedData& table, const CourseData& record,
                                                      const LogFn& log) {
    CourseDataList& list = table.courseDataList;
    if (record.courseLevel < 0 || size_t(record.courseLevel) >= list.size()) {
        return "course index " + std::to_string(record.courseLevel) + " is not a slot of the table (0.." +
               std::to_string(int(list.size()) - 1) + "); nothing was saved";
    }
    // A copy is stored, so later changes to the caller's record do not reach the table.
    list.Set(size_t(record.courseLevel), std::make_shared<CourseData>(record));
    // The size is read again on each pass, so every copy gets the slot it lands in. With 3 slots
    // and 110 wanted, the added copies carry 3 to 109.
    if (list.size() < size_t(CourseMakeController::courseCount)) {
        log("courseDataList Add :" + std::to_string(list.size()));
        while (list.size() < size_t(CourseMakeController::courseCount)) list.Add(CopyAt(record, int(list.size())));
        log("courseDataList Count : " + std::to_string(list.size()));
    }
    return std::nullopt;
}

std::optional<std::string> CourseTableEdit::Swap(MySerializedData& table, int a, int b, const LogFn& log) {
    if (a == b) {
        log("Can't Change ... courseLevelA == courseLevelB");
        return std::string("Can't Change ... courseLevelA == courseLevelB");
    }
    CourseDataList& list = table.courseDataList;
    const int n = int(list.size());
    // An empty slot is refused like one out of range, since there is no record to copy.
    if (a < 0 || b < 0 || a >= n || b >= n || !list[size_t(a)] || !list[size_t(b)]) {
        const std::string why = "Can't Change ... slots " + std::to_string(a) + " and " + std::to_string(b) +
                                " must both be slots of the table (0.." + std::to_string(n - 1) + ")";
        log(why);
        return why;
    }
    // Copies, not the shared records: in a table made from nothing one record fills every
    // slot, and renumbering it in place would renumber all of them.
    auto recordA = CopyAt(*list[size_t(a)], b);
    auto recordB = CopyAt(*list[size_t(b)], a);
    list.Set(size_t(a), std::move(recordB));
    list.Set(size_t(b), std::move(recordA));
    return std::nullopt;
}

std::string CourseTableEdit::RemoveCloneStrings(std::string_view s) {
    static constexpr std::string_view kClone = "(Clone)";
    std::string out(s);
    // The search resumes where the mark was cut out, so marks in a row all go: "A(Clone)(Clone)"
    // becomes "A(Clone)", then "A".
    for (size_t at = out.find(kClone); at != std::string::npos; at = out.find(kClone, at)) out.erase(at, kClone.size());
    return out;
}

std::string CourseTableEdit::PieceName(std::string_view objectName) {
    std::string name = RemoveCloneStrings(objectName);
    // Cuts at the first space, and only if a parenthesis is left. "Jumper (2)" gives "Jumper", and
    // a name without a parenthesis keeps its spaces.
    if (name.find('(') != std::string::npos) name = name.substr(0, name.find(' '));
    return name;
}
