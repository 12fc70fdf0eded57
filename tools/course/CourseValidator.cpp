/*
 * Walks a course table slot by slot and gathers the broken rules as CourseProblem entries, going
 * on after a problem instead of stopping at it. Check judges the size of the table and then hands
 * its records to a Checker; CheckRecord does the same for a single record and also asks for a cup.
 * The Checker takes each member's name and range from CourseDataLayout::ForEach, so the rules for
 * numbers and lists follow the layout description. Errors and warnings go into the same vector in
 * the order they are found, and HasErrors tells them apart.
 */
#include "tools/course/CourseValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/courses/CourseDataLayout.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/player/Data.h"

namespace {

// The chest's item number indexes the player's balls and items, which game/courses
// cannot see; here both are in view.
static_assert(CourseDataLayout::kChestItemMax == game::Data::ItemMaxNum - 1 &&
              CourseDataLayout::kChestItemMax == game::Data::BallMaxNum - 1);

// Holds references to the result vector and the template root, so both must outlive it. One
// Checker serves a whole call, which lets its records share the remembered file lookups.
class Checker {
public:
    Checker(std::vector<CourseProblem>& out, const std::optional<std::filesystem::path>& root)
        : out_(out), root_(root) {}

    // The braces fill CourseProblem in field order (error flag, slot, piece, message), so
    // reordering that struct would break both helpers.
    void Error(int slot, int piece, std::string m) { out_.push_back({true, slot, piece, std::move(m)}); }
    void Warn(int slot, int piece, std::string m) { out_.push_back({false, slot, piece, std::move(m)}); }

    void Record(int slot, const CourseData& cd, bool shared) {
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
            using Field = std::decay_t<decltype(field)>;
            const std::string name(m.name);
            // The member's type picks its check at compile time: integers get the range and level
            // rules, floats must be finite, and whatever is left is treated as a list with an
            // isNull flag. A member of a new kind would land in that last branch.
            if constexpr (std::is_same_v<Field, int32_t>) {
                // The range is tested first, so a courseLevel outside its range gives one error
                // and not a slot mismatch on top.
                if (!m.range.Contains(field)) {
                    Error(slot, -1, name + " " + std::to_string(field) + " is " + Outside(m.range));
                } else if (m.int32 == &CourseData::courseLevel && field != slot) {
                    // A table the editor makes from nothing holds one record in every slot.
                    std::string text = name + " " + std::to_string(field) + " differs from the slot";
                    // One record cannot carry the level of several slots, so a mismatch in a
                    // shared record is only a warning. In a record of its own, courseLevel 5 in
                    // slot 4 is an error.
                    if (shared) {
                        Warn(slot, -1, text + " (the record is shared with other slots)");
                    } else {
                        Error(slot, -1, text);
                    }
                }
            } else if constexpr (std::is_same_v<Field, float>) {
                if (!std::isfinite(field)) Error(slot, -1, name + " is not a finite number");
            } else if (field.isNull) {
                Error(slot, -1, name + " is missing");
            }
        });
        // Unequal lengths do not end the checks: the message gives the length of each list, and
        // Pieces then limits its indexing to the shortest one.
        if (!cd.ListsAgree()) {
            std::string counts;
            CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
                if constexpr (!std::is_arithmetic_v<std::decay_t<decltype(field)>>) {
                    counts += (counts.empty() ? "" : ", ") + std::to_string(field.size()) + " " +
                              std::string(m.pieceKey) + "s";
                }
            });
            Error(slot, -1, "the piece lists differ in length: " + counts);
        }
        // Each side asks whether its value is unset, so they differ when just one is -1: itemType
        // 2 with itemNum -1 compares false with true and is an error, while -1 with -1 passes.
        if ((cd.itemType == -1) != (cd.itemNum == -1)) {
            Error(slot, -1, "itemType and itemNum must both be -1 or both be set");
        }
        Pieces(slot, cd);
    }

private:
    // A few values are named one by one, a longer run as its ends.
    static std::string Outside(const CourseDataRange& r) {
        // A range of -1 to 1 reads "not -1, 0 or 1": the first value gets no separator, the last
        // gets " or ", those between get a comma. With the end excluded, the last value would be
        // wrong to list, so such ranges go to the interval form below.
        if (r.maxIncluded && r.max - r.min <= 2) {
            std::string s = "not ";
            for (double v = r.min; v <= r.max; ++v) {
                s += (v == r.min ? "" : v == r.max ? " or " : ", ") + std::to_string(int(v));
            }
            return s;
        }
        if (r.maxIncluded) return "outside " + std::to_string(int(r.min)) + ".." + std::to_string(int(r.max));
        return "outside [" + std::to_string(int(r.min)) + ", " + std::to_string(int(r.max)) + ")";
    }

    void Pieces(int slot, const CourseData& cd) {
        int chests = 0;
        int tees = 0;
        // Ends up as the length of the shortest list, the bound below which field[i] is valid in
        // each of them.
        size_t n = cd.prefabNameList.size();
        CourseDataLayout::ForEach(cd, [&](const CourseDataMember&, const auto& field) {
            if constexpr (!std::is_arithmetic_v<std::decay_t<decltype(field)>>) n = std::min(n, field.size());
        });
        for (size_t i = 0; i < cd.prefabNameList.size(); ++i) {
            const int p = int(i);
            const std::string& name = cd.prefabNameList[i];
            // The tee must match its name exactly, while a chest is any name that contains the
            // kTreasureBox text, so differently named chests count together towards the limit of
            // one.
            if (name == CoursePieces::kStartPiece) ++tees;
            if (name.find(CoursePieces::kTreasureBox) != std::string::npos) ++chests;
            if (i == 0 && name != CoursePieces::kStartPiece) {
                Error(
                    slot, p,
                    "entry 0 must be the tee \"" + std::string(CoursePieces::kStartPiece) + "\", not \"" + name + "\"");
            }
            // The file is looked up only for a known name, so an unknown one is not reported
            // twice, and only when a root was given, because Exists dereferences it.
            if (!CoursePieces::IsKnown(name)) {
                Error(slot, p, "unknown template \"" + name + "\"");
            } else if (root_ && !Exists(name)) {
                Error(slot, p, "no template file for \"" + name + "\" in " + root_->string());
            }
            // Names beyond the shortest list have been checked above but lack a full set of
            // vectors. With lists of 5, 5, 4 and 5 entries n is 4, and entry 4 stops here.
            if (i >= n) continue;
            CourseDataLayout::ForEach(cd, [&](const CourseDataMember& m, const auto& field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, SerializedList<Vector3Serializer>>) {
                    Vector(slot, p, m.pieceKey, field[i], m.range);
                }
            });
        }
        // A null list was already reported as missing by Record, so only a list that is present
        // but empty gets a message here.
        if (cd.prefabNameList.empty()) {
            // The game builds such a course and then stops on the missing tee.
            if (!cd.prefabNameList.isNull) {
                Error(slot, -1, "no pieces; a course needs its tee \"" + std::string(CoursePieces::kStartPiece) + "\"");
            }
        } else if (tees != 1) {
            Error(slot, -1, std::to_string(tees) + " tees; a course has exactly one");
        }
        if (chests > 1) Error(slot, -1, std::to_string(chests) + " chests; a course has at most one");
        if (chests == 0 && cd.itemNum != -1) Warn(slot, -1, "a chest item is set but the course has no chest");
    }

    void Vector(int slot, int piece, std::string_view what, const Vector3Serializer& v, const CourseDataRange& range) {
        const float c[] = {v.x, v.y, v.z};
        const char* axis[] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k) {
            // NaN and infinity are caught before the range test, so an axis gives at most one
            // problem.
            if (!std::isfinite(c[k])) {
                Error(slot, piece, std::string(what) + " " + axis[k] + " is not a finite number");
            } else if (!range.Contains(c[k])) {
                Error(slot, piece,
                      std::string(what) + " " + axis[k] + " " + std::to_string(c[k]) + " is " + Outside(range));
            }
        }
    }

    // Remembers the answer for each name, since the same templates recur across courses and the
    // disk need be asked once per name. The error_code overload makes a failed lookup count as a
    // missing file instead of throwing.
    bool Exists(const std::string& name) {
        auto it = exists_.find(name);
        if (it != exists_.end()) return it->second;
        std::error_code ec;
        const bool ok = std::filesystem::is_regular_file(*root_ / "CoursePrefab" / (name + ".json"), ec);
        exists_[name] = ok;
        return ok;
    }

    std::vector<CourseProblem>& out_;
    const std::optional<std::filesystem::path>& root_;
    std::map<std::string, bool> exists_;
};

}  // namespace

// The prefix shrinks with what is known: slot 7 with piece -1 gives "error: slot 7: ...", and a
// problem of the whole table, with both at -1, gives just "error: ...".
std::string CourseProblem::Text() const {
    std::string s = error ? "error: " : "warning: ";
    if (slot >= 0) s += "slot " + std::to_string(slot);
    if (piece >= 0) s += " piece " + std::to_string(piece);
    if (slot >= 0) s += ": ";
    return s + message;
}

std::vector<CourseProblem> CourseValidator::Check(const MySerializedData& table,
                                                  const std::optional<std::filesystem::path>& prefabRoot) {
    std::vector<CourseProblem> out;
    Checker check(out, prefabRoot);
    const CourseDataList& list = table.courseDataList;
    // Fewer slots than CourseMaxNum is an error. From that number up, any size other than
    // courseCount is only a warning.
    if (list.size() < size_t(game::Data::CourseMaxNum)) {
        check.Error(-1, -1,
                    "the table has " + std::to_string(list.size()) + " slots; play needs " +
                        std::to_string(game::Data::CourseMaxNum));
    } else if (list.size() != size_t(CourseMakeController::courseCount)) {
        check.Warn(-1, -1,
                   "the table has " + std::to_string(list.size()) + " slots, not " +
                       std::to_string(CourseMakeController::courseCount));
    }
    // Counted in a pass of its own, because Record must know at a record's first slot whether
    // later slots use it too. Sharing goes by address: two separate records with equal contents
    // are each checked.
    std::map<const CourseData*, int> uses;
    for (const auto& cd : list.items) ++uses[cd.get()];
    std::set<const CourseData*> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const CourseData* cd = list[i].get();
        if (!cd) {
            check.Error(int(i), -1, "the slot holds no record");
            continue;
        }
        if (!seen.insert(cd).second) {
            // A shared record is checked once, against its first slot; later slots only for the level.
            if (cd->courseLevel != int(i)) continue;
        }
        check.Record(int(i), *cd, uses[cd] > 1);
    }
    return out;
}

std::vector<CourseProblem> CourseValidator::CheckRecord(const CourseData& record,
                                                        const std::optional<std::filesystem::path>& prefabRoot) {
    std::vector<CourseProblem> out;
    Checker check(out, prefabRoot);
    // The record's own level serves as the slot, so the level rule cannot fail here and only its
    // range is tested.
    check.Record(record.courseLevel, record, false);
    bool cup = false;
    for (const std::string& name : record.prefabNameList.items) cup = cup || name == CoursePieces::kHole;
    if (!cup) {
        check.Error(record.courseLevel, -1,
                    "no cup \"" + std::string(CoursePieces::kHole) + "\"; a course needs one to be cleared");
    }
    return out;
}

bool CourseValidator::HasErrors(const std::vector<CourseProblem>& problems) {
    for (const auto& p : problems) {
        if (p.error) return true;
    }
    return false;
}
