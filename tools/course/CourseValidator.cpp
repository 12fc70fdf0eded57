#include "tools/course/CourseValidator.h"

#include <cmath>
#include <map>
#include <set>

#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"

namespace {

class Checker {
public:
    Checker(std::vector<CourseProblem>& out, const std::optional<std::filesystem::path>& root)
        : out_(out), root_(root) {}

    void Error(int slot, int piece, std::string m) { out_.push_back({true, slot, piece, std::move(m)}); }
    void Warn(int slot, int piece, std::string m) { out_.push_back({false, slot, piece, std::move(m)}); }

    void Record(int slot, const CourseData& cd, bool shared) {
        if (cd.courseLevel < 0 || cd.courseLevel >= CourseMakeController::courseCount) {
            Error(slot, -1, "courseLevel " + std::to_string(cd.courseLevel) + " is outside 0..109");
        } else if (cd.courseLevel != slot) {
            // A table the editor makes from nothing holds one record in every slot.
            std::string m = "courseLevel " + std::to_string(cd.courseLevel) + " differs from the slot";
            if (shared) {
                Warn(slot, -1, m + " (the record is shared with other slots)");
            } else {
                Error(slot, -1, m);
            }
        }
        if (!std::isfinite(cd.cameraRadius) || !std::isfinite(cd.cameraY)) {
            Error(slot, -1, "the camera radius and height must be finite");
        }
        const char* lists[] = {"prefabNameList", "prefabPositionList", "prefabRotationList", "prefabScaleList"};
        const bool nulls[] = {cd.prefabNameList.isNull, cd.prefabPositionList.isNull, cd.prefabRotationList.isNull,
                              cd.prefabScaleList.isNull};
        for (int i = 0; i < 4; ++i) {
            if (nulls[i]) Error(slot, -1, std::string(lists[i]) + " is missing");
        }
        if (!cd.ListsAgree()) {
            Error(slot, -1,
                  "the piece lists differ in length: " + std::to_string(cd.prefabNameList.size()) + " names, " +
                      std::to_string(cd.prefabPositionList.size()) + " positions, " +
                      std::to_string(cd.prefabRotationList.size()) + " rotations, " +
                      std::to_string(cd.prefabScaleList.size()) + " scales");
        }
        Items(slot, cd);
        Pieces(slot, cd);
    }

private:
    void Items(int slot, const CourseData& cd) {
        if (cd.itemType < -1 || cd.itemType > 1) {
            Error(slot, -1, "itemType " + std::to_string(cd.itemType) + " is not -1, 0 or 1");
        }
        if (cd.itemNum < -1 || cd.itemNum > 35) {
            Error(slot, -1, "itemNum " + std::to_string(cd.itemNum) + " is outside -1..35");
        }
        if ((cd.itemType == -1) != (cd.itemNum == -1)) {
            Error(slot, -1, "itemType and itemNum must both be -1 or both be set");
        }
    }

    void Pieces(int slot, const CourseData& cd) {
        int chests = 0;
        int tees = 0;
        const size_t n = std::min({cd.prefabNameList.size(), cd.prefabPositionList.size(), cd.prefabRotationList.size(),
                                   cd.prefabScaleList.size()});
        for (size_t i = 0; i < cd.prefabNameList.size(); ++i) {
            const int p = int(i);
            const std::string& name = cd.prefabNameList[i];
            if (name == CoursePieces::kStartPiece) ++tees;
            if (name.find(CoursePieces::kTreasureBox) != std::string::npos) ++chests;
            if (i == 0 && name != CoursePieces::kStartPiece) {
                Error(
                    slot, p,
                    "entry 0 must be the tee \"" + std::string(CoursePieces::kStartPiece) + "\", not \"" + name + "\"");
            }
            if (!CoursePieces::IsKnown(name)) {
                Error(slot, p, "unknown template \"" + name + "\"");
            } else if (root_ && !Exists(name)) {
                Error(slot, p, "no template file for \"" + name + "\" in " + root_->string());
            }
            if (i >= n) continue;
            Vector(slot, p, "position", cd.prefabPositionList[i], false);
            Vector(slot, p, "rotation", cd.prefabRotationList[i], true);
            Vector(slot, p, "scale", cd.prefabScaleList[i], false);
        }
        if (!cd.prefabNameList.empty() && tees != 1) {
            Error(slot, -1, std::to_string(tees) + " tees; a course has exactly one");
        }
        if (chests > 1) Error(slot, -1, std::to_string(chests) + " chests; a course has at most one");
        if (chests == 0 && cd.itemNum != -1) Warn(slot, -1, "a chest item is set but the course has no chest");
    }

    void Vector(int slot, int piece, const char* what, const Vector3Serializer& v, bool angles) {
        const float c[] = {v.x, v.y, v.z};
        const char* axis[] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(c[k])) {
                Error(slot, piece, std::string(what) + " " + axis[k] + " is not a finite number");
            } else if (angles && (c[k] < 0 || c[k] >= 360)) {
                Error(slot, piece,
                      std::string(what) + " " + axis[k] + " " + std::to_string(c[k]) + " is outside [0, 360)");
            }
        }
    }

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
    if (list.size() < 100) {
        check.Error(-1, -1, "the table has " + std::to_string(list.size()) + " slots; play needs 100");
    } else if (list.size() != size_t(CourseMakeController::courseCount)) {
        check.Warn(-1, -1, "the table has " + std::to_string(list.size()) + " slots, not 110");
    }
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

bool CourseValidator::HasErrors(const std::vector<CourseProblem>& problems) {
    for (const auto& p : problems) {
        if (p.error) return true;
    }
    return false;
}
