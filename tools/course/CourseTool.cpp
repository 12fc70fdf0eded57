/*
 * Carries out the course tool's commands, each returning an exit code: 0 for success, 2 when input
 * or output fails, and 1 when Validate or Compile finds errors in courses that could be read. Most
 * commands bring their input into a MySerializedData, from a binary table or a sources folder,
 * then pass it to the dump, the validator, the table writer or the snapshot encoder. Results go to
 * out or to files and failures to err, so the output can be piped. PlaceholderTable needs no input
 * and builds its courses by rule.
 */
#include "tools/course/CourseTool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/FileRead.h"
#include "engine/platform/DurableFile.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/courses/CourseSnapshot.h"
#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"
#include "game/courses/Support.h"
#include "game/player/Data.h"
#include "tools/course/CourseDump.h"
#include "tools/course/CourseSources.h"
#include "tools/course/CourseValidator.h"

using nlohmann::json;

namespace {

// The file is read as a string and copied byte for byte, with its own FileRead kind for course
// tables.
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file, std::string& error) {
    auto text = engine::FileRead::Text(file, engine::FileRead::kCourseTable, error);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

json VecJson(engine::Vec3 v) {
    return json::array({CourseDump::Float(v.x), CourseDump::Float(v.y), CourseDump::Float(v.z)});
}

// Throws for a wrong shape, and the JSON library throws for an element that is not a number;
// SnapshotEncode catches both.
engine::Vec3 VecFrom(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("a vector must be [x, y, z]");
    return engine::Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Index i is used in four lists at once, so a record whose lists differ in length yields no pieces
// instead of reading past a shorter list.
std::vector<SnapshotPiece> PiecesOfRecord(const CourseData& cd) {
    std::vector<SnapshotPiece> pieces;
    for (size_t i = 0; i < cd.PieceCount() && cd.ListsAgree(); ++i) {
        pieces.push_back(CourseSnapshot::MakePiece(cd.prefabNameList[i], cd.prefabPositionList[i].Vec3(),
                                                   cd.prefabRotationList[i].Vec3(), cd.prefabScaleList[i].Vec3()));
    }
    return pieces;
}

}  // namespace

// A folder is read as sources, anything else as a binary table. ReadFolder puts the path into its
// own messages, so only the table reader's message gets it added here.
std::optional<MySerializedData> CourseTool::Load(const Path& tableOrDir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(tableOrDir, ec)) return CourseSources::ReadFolder(tableOrDir, error);
    auto bytes = ReadBytes(tableOrDir, error);
    if (!bytes) return std::nullopt;
    auto table = CourseTableReader::Read(*bytes, error);
    if (!table) error = tableOrDir.string() + ": " + error;
    return table;
}

int CourseTool::Dump(const Path& file, std::ostream& out, std::ostream& err) {
    std::string error;
    auto table = Load(file, error);
    if (!table) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    out << CourseDump::Table(*table).dump(2) << '\n';
    return 0;
}

// Returns 1 only when HasErrors says so; problems that do not count as errors are listed and still
// give 0. The summary line comes last, after all problems.
int CourseTool::Validate(const Path& input, const std::optional<Path>& prefabs, std::ostream& out, std::ostream& err) {
    std::string error;
    std::error_code ec;
    std::optional<MySerializedData> table;
    std::vector<CourseProblem> problems;
    // A sources folder is read file by file, so one run names every broken file as well
    // as the rule problems of the courses that did read.
    std::set<int> unread;
    if (std::filesystem::is_directory(input, ec)) {
        std::vector<SourceProblem> read;
        table = CourseSources::ReadFolderAll(input, read);
        for (auto& r : read) {
            // Remembers which slots have no record, so that the validator's findings on them can
            // be dropped below.
            unread.insert(r.slot);
            problems.push_back({true, r.slot, -1, std::move(r.message)});
        }
        // A missing table always comes with at least one problem from ReadFolderAll, so front() is
        // valid.
        if (!table) error = input.string() + ": " + problems.front().message;
    } else {
        table = Load(input, error);
    }
    // Nothing read at all is a refused input; files that did not read beside others that
    // did are problems of the folder, listed with the rest.
    if (!table) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    for (auto& p : CourseValidator::Check(*table, prefabs)) {
        // If course-004.json does not parse, slot 4 is empty and already has its read problem, so
        // anything the validator says about slot 4 would only repeat it. Findings with a negative
        // slot belong to no single course and are kept.
        if (p.slot < 0 || !unread.count(p.slot)) problems.push_back(std::move(p));
    }
    // Puts read problems and rule problems of the courses in slot order, with slot -1 first. The
    // stable sort keeps the order in which problems of one slot were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CourseProblem& a, const CourseProblem& b) { return a.slot < b.slot; });
    for (const auto& p : problems) out << input.string() << ": " << p.Text() << '\n';
    const bool bad = CourseValidator::HasErrors(problems);
    out << input.string() << ": " << table->courseDataList.size() << " slots, " << problems.size()
        << (bad ? " problems, invalid\n" : " problems, valid\n");
    return bad ? 1 : 0;
}

// Unlike Validate, this uses the strict ReadFolder, so a single unreadable slot file stops it with
// 2. Nothing is written until the validator has found no errors.
int CourseTool::Compile(const Path& dir, const Path& outFile, const std::optional<Path>& prefabs, std::ostream& err) {
    std::string error;
    auto table = CourseSources::ReadFolder(dir, error);
    if (!table) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    const auto problems = CourseValidator::Check(*table, prefabs);
    // Printed before the decision, so problems that do not block the build are still seen.
    for (const auto& p : problems) err << dir.string() << ": " << p.Text() << '\n';
    if (CourseValidator::HasErrors(problems)) {
        err << "kelvarin-course: " << dir.string() << ": not compiled, the sources have errors\n";
        return 1;
    }
    // The table appears whole or not at all, so a failed build never leaves a half table behind.
    const std::vector<uint8_t> bytes = CourseTableWriter::Write(*table);
    // The view only points into bytes, which therefore has to stay alive until Replace returns.
    if (!engine::DurableFile::Replace(
            outFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error)) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    return 0;
}

// Writes the sources, then encodes the same table again to find out whether compiling them can
// reproduce the input file.
int CourseTool::Decompile(const Path& file, const Path& dir, std::ostream& err) {
    std::string error;
    auto bytes = ReadBytes(file, error);
    std::optional<MySerializedData> table;
    if (bytes) table = CourseTableReader::Read(*bytes, error);
    if (!table) {
        err << "kelvarin-course: " << file.string() << ": " << error << '\n';
        return 2;
    }
    if (!CourseSources::WriteFolder(*table, dir, error)) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    // A table that a foreign writer laid out differently (renamed library, strings shared
    // between pieces) decompiles to the same courses but not to the same bytes.
    if (CourseTableWriter::Write(*table) != *bytes) {
        err << "kelvarin-course: note: " << file.string()
            << " is not laid out as this tool writes it; compiling the sources gives the same courses in the "
               "standard layout\n";
    }
    return 0;
}

// Accepts four kinds of input: a sources folder, a .bin table, one course source, or a JSON list
// of pieces. The slot matters only for the first two. All failures are thrown and meet in one
// handler, and the snapshot is printed only after each piece has been read.
int CourseTool::SnapshotEncode(const Path& input, int slot, std::ostream& out, std::ostream& err) {
    try {
        std::vector<SnapshotPiece> pieces;
        std::error_code ec;
        std::string error;
        if (std::filesystem::is_directory(input, ec)) {
            auto table = CourseSources::ReadFolder(input, error);
            if (!table) throw std::runtime_error(error);
            // The sign is tested first, since a negative slot cast to size_t would become a huge
            // number. ReadFolder returns no table with empty slots, so the record can be used
            // directly.
            if (slot < 0 || size_t(slot) >= table->courseDataList.size()) throw std::runtime_error("no such slot");
            pieces = PiecesOfRecord(*table->courseDataList[size_t(slot)]);
        } else if (input.extension() == ".bin") {
            // A course table, such as the one the course editor saves.
            auto table = Support::LoadFromBinaryFile(input, &error);
            if (!table) throw std::runtime_error(error.empty() ? input.string() + ": no such file" : error);
            if (slot < 0 || size_t(slot) >= table->courseDataList.size()) throw std::runtime_error("no such slot");
            pieces = PiecesOfRecord(*table->courseDataList[size_t(slot)]);
        } else {
            auto text = engine::FileRead::Text(input, engine::FileRead::kCourseSource, error);
            if (!text) throw std::runtime_error(error);
            // With exceptions turned off, a syntax error gives a discarded value, which allows a
            // message that names the input file.
            const json j = json::parse(*text, nullptr, false);
            if (j.is_discarded()) throw std::runtime_error(input.string() + ": not valid JSON");
            if (j.is_object() && j.contains("pieces")) {
                std::map<std::string, std::string> files;
                // A lone course source is wrapped as a table with one slot so that FromFiles
                // applies its full checks. Capacity 4 and version 1 are what a list with one entry
                // has by default.
                files[CourseSources::kTableFile] = "{\"slots\": 1, \"capacity\": 4, \"version\": 1}";
                files[CourseSources::FileName(0)] = j.dump();
                auto table = CourseSources::FromFiles(files, error);
                if (!table) throw std::runtime_error(error);
                pieces = PiecesOfRecord(*table->courseDataList[0]);
            } else {
                // Each element must have a name, position, rotation and scale; at() throws when
                // one is missing.
                for (const json& r : j) {
                    SnapshotPiece p =
                        CourseSnapshot::MakePiece(r.at("name").get<std::string>(), VecFrom(r.at("position")),
                                                  VecFrom(r.at("rotation")), VecFrom(r.at("scale")));
                    // Without a camera the pivot's camera stays at rest, as a course source gives it.
                    if (p.hasCamera && r.contains("camera")) {
                        const json& c = r.at("camera");
                        p.cameraPosition = VecFrom(c.at("position"));
                        p.cameraRotation = VecFrom(c.at("rotation"));
                        p.cameraScale = VecFrom(c.at("scale"));
                    }
                    pieces.push_back(std::move(p));
                }
            }
        }
        out << CourseSnapshot::Encode(pieces) << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "kelvarin-course: snapshot encode: " << e.what() << '\n';
        return 2;
    }
}

// Prints the list form that SnapshotEncode reads, with the same keys, so the output can be edited
// and encoded again.
int CourseTool::SnapshotDecode(const std::string& text, std::ostream& out, std::ostream& err) {
    std::string error;
    auto pieces = CourseSnapshot::Decode(text, error);
    if (!pieces) {
        err << "kelvarin-course: snapshot decode: " << error << '\n';
        return 2;
    }
    json arr = json::array();
    for (const auto& p : *pieces) {
        json r = {{"name", p.name},
                  {"position", VecJson(p.position)},
                  {"rotation", VecJson(p.rotation)},
                  {"scale", VecJson(p.scale)}};
        // The camera is written only for pieces that carry one, matching the optional key on the
        // encoding side.
        if (p.hasCamera) {
            r["camera"] = {{"position", VecJson(p.cameraPosition)},
                           {"rotation", VecJson(p.cameraRotation)},
                           {"scale", VecJson(p.cameraScale)}};
        }
        arr.push_back(r);
    }
    out << arr.dump(2) << '\n';
    return 0;
}

// Placeholder courses follow the piece grid (content/courses/README.md): a straight lane
// of 2 m tiles along +z from the tee at the origin to the cup, a wall on every tile edge
// with the end walls stretched over the corners so the lane is closed, the flag facing
// the tee, and on a few courses a bump or a speed strip midway. Every lane is 3 to 6
// tiles long, so one firm putt or two gentle ones reach the cup.
MySerializedData CourseTool::PlaceholderTable() {
    MySerializedData table;
    for (int i = 0; i < CourseMakeController::courseCount; ++i) {
        auto cd = std::make_shared<CourseData>();
        const int type = CourseMakeController::courseTypeTable[size_t(i)];
        // Course types count from 1, so type 1 uses entry 0 of the limits.
        const auto& limits = CourseMakeController::strokeLimitTable[size_t(type - 1)];
        cd->courseLevel = i;
        cd->courseType = type;
        cd->clearStar3 = limits.clearStar3;
        cd->clearStar2 = limits.clearStar2;
        cd->clearStar1 = limits.clearStar1;
        cd->gameOver = limits.gameOver;
        // Lengths repeat every four courses: 3, 4, 5, 6 tiles for courses 0 to 3.
        const int tiles = 3 + i % 4;
        const float tile = 2.0f;
        // Tiles are placed by their centres and the first sits at 0, so the cup of a 4-tile lane
        // is at 2 * 3 = 6.
        const float cupZ = tile * float(tiles - 1);
        cd->cameraRadius = 8.0f + float(tiles);
        cd->cameraY = 6.0f;
        // Courses 5, 15, 25 and so on get a chest while i stays below CourseMaxNum. Course 5 gives
        // itemNum 12 and course 15 gives 13; the others have -1 for both item fields.
        const bool chest = i % 10 == 5 && i < game::Data::CourseMaxNum;
        cd->itemType = chest ? 0 : -1;
        cd->itemNum = chest ? 12 + i / 10 : -1;
        // Adds to all four lists in one call, which keeps their lengths equal, as ListsAgree and
        // the per-piece source form need.
        auto add = [&](std::string_view name, engine::Vec3 pos, engine::Vec3 rot, engine::Vec3 scale) {
            Vector3Serializer p, r, s;
            p.Fill(pos);
            r.Fill(rot);
            s.Fill(scale);
            cd->prefabNameList.Add(std::string(name));
            cd->prefabPositionList.Add(p);
            cd->prefabRotationList.Add(r);
            cd->prefabScaleList.Add(s);
        };
        const engine::Vec3 one(1, 1, 1), none(0, 0, 0);
        add(CoursePieces::kStartPiece, none, none, one);
        // The middle tile of the longer lanes carries the one feature of the course.
        const int featureTile = tiles >= 4 ? tiles / 2 : -1;
        const char* feature = i % 3 == 1 ? "FloorBump" : i % 3 == 2 ? "Booster" : "Floor";
        // Leaves out the first and last tile, where the start piece and the hole stand instead of
        // a floor.
        for (int k = 1; k < tiles - 1; ++k) {
            add(k == featureTile ? feature : "Floor", engine::Vec3(0, 0, tile * float(k)), none, one);
        }
        add(CoursePieces::kHole, engine::Vec3(0, 0, cupZ), none, one);
        for (int k = 0; k < tiles; ++k) {
            add("Wall", engine::Vec3(-1.1f, 0, tile * float(k)), none, one);
            // Turned half round, so the right-hand wall mirrors the left one.
            add("Wall", engine::Vec3(1.1f, 0, tile * float(k)), engine::Vec3(0, 180, 0), one);
        }
        // A quarter turn about y points the wall's z axis across the lane, which is why the
        // stretch of 1.2 is on z.
        add("Wall", engine::Vec3(0, 0, -1.1f), engine::Vec3(0, 90, 0), engine::Vec3(1, 1, 1.2f));
        add("Wall", engine::Vec3(0, 0, cupZ + 1.1f), engine::Vec3(0, 270, 0), engine::Vec3(1, 1, 1.2f));
        // Half of cupZ is the middle of the lane: z = 3 when the cup is at 6.
        add(CoursePieces::kCameraTarget, engine::Vec3(0, 0, cupZ / 2), none, one);
        // The chest stands beside the centre line on tile 1. Chest courses have odd numbers, so
        // their lanes are 4 or 6 tiles long with the feature on tile 2 or 3, and the two never
        // share a tile.
        if (chest) add(CoursePieces::kTreasureBox, engine::Vec3(0.55f, 0, tile), engine::Vec3(0, 180, 0), one);
        table.courseDataList.Add(std::move(cd));
    }
    return table;
}

// Goes through WriteFolder, so slot files in the folder beyond the placeholder courses are removed
// and existing ones are replaced.
int CourseTool::Placeholders(const Path& dir, std::ostream& err) {
    std::string error;
    if (!CourseSources::WriteFolder(PlaceholderTable(), dir, error)) {
        err << "kelvarin-course: " << error << '\n';
        return 2;
    }
    return 0;
}
