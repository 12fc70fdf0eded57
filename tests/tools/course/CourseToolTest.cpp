/*
 * Exercises the course tooling from end to end: the binary table reader and writer, the JSON
 * source files, the dump, the validator and the commands built on them. Data is pushed round a
 * loop, table to sources to table or the reverse, and compared as bytes, so a field lost in one
 * form shows up. Placeholder tables act as a problem-free starting point, which a test then
 * damages in one place to see which message comes back. Command tests write into temporary folders
 * and check exit codes: 0 for success, 1 for content that breaks the rules, 2 for input or output
 * that fails.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/FileRead.h"
#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"
#include "tests/game/courses/TestSupport.h"
#include "tools/course/CourseDump.h"
#include "tools/course/CourseSources.h"
#include "tools/course/CourseTool.h"
#include "tools/course/CourseValidator.h"

namespace {

using nlohmann::json;

// A failed read is recorded with the reader's message and yields an empty table, so the caller
// carries on and its own comparison fails too. EXPECT is used since a gtest ASSERT cannot return
// from a function that has a result.
MySerializedData ReadTable(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto t = CourseTableReader::Read(bytes, error);
    EXPECT_TRUE(t) << error;
    return t ? std::move(*t) : MySerializedData{};
}

// Runs one loop entirely in memory: table to a set of named source texts, back to a table, then to
// bytes. Any step that fails records its error and gives an empty vector, which cannot equal the
// bytes of a real table.
std::vector<uint8_t> ThroughSources(const MySerializedData& t) {
    std::string error;
    auto files = CourseSources::ToFiles(t, error);
    EXPECT_TRUE(files) << error;
    if (!files) return {};
    auto back = CourseSources::FromFiles(*files, error);
    EXPECT_TRUE(back) << error;
    return back ? CourseTableWriter::Write(*back) : std::vector<uint8_t>{};
}

// Table -> sources -> table gives the same bytes, also for tables the reference formatter
// wrote with spare capacity, removals, null runs and shared records.
TEST(CourseSources, DecompileThenCompileIsTheIdentityOnBytes) {
    for (const char* f : {"ref-small.bin", "ref-two.bin", "ref-shared.bin", "ref-removed.bin", "ref-empty.bin",
                          "ref-manynulls.bin", "ref-onenull.bin", "ref-mixed.bin"}) {
        // Adds the fixture name to each failure inside the loop, which would otherwise not tell
        // which of the eight tables broke.
        SCOPED_TRACE(f);
        const auto bytes = coursetest::Fixture(f);
        EXPECT_EQ(ThroughSources(ReadTable(bytes)), bytes);
    }
    // Starts from a valid table and adds states that a plain value conversion would tend to drop:
    // leftover storage, a fourth vector component, a null flag, a version counter, special floats
    // and a shared record.
    MySerializedData odd = CourseTool::PlaceholderTable();
    CourseData& cd = *odd.courseDataList[3];
    cd.prefabPositionList.spare = {coursetest::V(7, 7, 7)};  // a stale value past the entries
    cd.prefabRotationList[0].w = 2;
    cd.prefabScaleList.isNull = false;
    cd.prefabNameList.version = 1234;
    // NaN never compares equal to itself and -0.0 compares equal to 0.0, so neither can be checked
    // by comparing fields. The byte comparison at the end of the test covers both.
    cd.cameraY = std::nanf("");
    cd.cameraRadius = -0.0f;
    // Slots 9 and 2 now point at one record. The sources have to say so, because writing two equal
    // but separate records would give different bytes.
    odd.courseDataList[9] = odd.courseDataList[2];
    const auto bytes = CourseTableWriter::Write(odd);
    EXPECT_EQ(ThroughSources(ReadTable(bytes)), bytes);
}

// Every member holds a value no other member holds, set by hand rather than through the
// member table, so a table row naming the wrong member (or a member missing from it)
// shows in the binary table, the sources or the dump.
TEST(CourseSources, EveryMemberKeepsItsOwnValueInEachForm) {
    auto cd = coursetest::DistinctFields();
    // Piece 0 gets position 1, 2, 3 and piece 1 gets 2, 3, 4, with rotation and scale in other
    // ranges, so swapped pieces, axes or lists give numbers that do not match.
    for (int i = 0; i < 2; ++i) {
        const float f = float(i);
        cd->prefabNameList.Add(i ? "Hole" : "StartPiece");
        cd->prefabPositionList.Add(coursetest::V(1 + f, 2 + f, 3 + f));
        cd->prefabRotationList.Add(coursetest::V(10 + f, 20 + f, 30 + f));
        cd->prefabScaleList.Add(coursetest::V(4 + f, 5 + f, 6 + f));
    }
    // Only one rotation gets a fourth component, which must appear as the 0.5 of the second piece
    // in the dump, while the other vectors show 0.0 there.
    cd->prefabRotationList[1].w = 0.5f;
    cd->prefabPositionList.spare = {coursetest::V(7, 8, 9)};
    // Pre-increment hands out consecutive numbers: positions get capacity 21 and version 22,
    // rotations 23 and 24, scales 25 and 26, and names 27 and 28. The expected JSON below repeats
    // these numbers, so changing the start or the order here means changing it too.
    int32_t storage = 20;
    for (auto* l : {&cd->prefabPositionList, &cd->prefabRotationList, &cd->prefabScaleList}) {
        l->capacity = ++storage;
        l->version = ++storage;
    }
    cd->prefabNameList.capacity = ++storage;
    cd->prefabNameList.version = ++storage;
    MySerializedData table;
    table.courseDataList.Add(cd);

    const MySerializedData fromBinary = ReadTable(CourseTableWriter::Write(table));
    // Stops the test if the record is absent, since the next line indexes slot 0.
    ASSERT_EQ(fromBinary.courseDataList.size(), 1u);
    // Both sides are dereferenced so that the records are compared by value; the pointers
    // themselves always differ after a read.
    EXPECT_EQ(*fromBinary.courseDataList[0], *cd);

    std::string error;
    const auto files = CourseSources::ToFiles(table, error);
    ASSERT_TRUE(files) << error;
    const auto fromSources = CourseSources::FromFiles(*files, error);
    ASSERT_TRUE(fromSources) << error;
    EXPECT_EQ(*fromSources->courseDataList[0], *cd);

    // The dump is compared with JSON typed by hand, not with a loop back to a table, so a name or
    // value that is wrong in the same way on writing and reading still shows.
    const json dump = CourseDump::Record(*cd);
    const json want = json::parse(R"({
        "courseLevel": 7, "clearStar3": 1, "clearStar2": 2, "clearStar1": 3, "gameOver": 4, "courseType": 5,
        "cameraRadius": 12.5, "cameraY": 6.0, "itemType": 0, "itemNum": 9,
        "lists": {
            "prefabNameList": {"count": 2, "capacity": 27, "version": 28},
            "prefabPositionList": {"count": 2, "capacity": 21, "version": 22, "spare": [[7.0, 8.0, 9.0, 0.0]]},
            "prefabRotationList": {"count": 2, "capacity": 23, "version": 24},
            "prefabScaleList": {"count": 2, "capacity": 25, "version": 26}},
        "pieces": [
            {"name": "StartPiece", "position": [1.0, 2.0, 3.0, 0.0], "rotation": [10.0, 20.0, 30.0, 0.0],
             "scale": [4.0, 5.0, 6.0, 0.0]},
            {"name": "Hole", "position": [2.0, 3.0, 4.0, 0.0], "rotation": [11.0, 21.0, 31.0, 0.5],
             "scale": [5.0, 6.0, 7.0, 0.0]}]})");
    EXPECT_EQ(dump, want) << dump.dump(2);
}

TEST(CourseSources, SourcesToTableToSourcesIsTheIdentity) {
    std::string error;
    auto table = CourseSources::ReadFolder(KELVARIN_SOURCE_CONTENT_DIR "/courses", error);
    ASSERT_TRUE(table) << error;
    coursetest::TempDir out;
    // The table goes through its binary form before being written out again, so the text files
    // must survive both formats, down to their spacing and number style.
    ASSERT_TRUE(CourseSources::WriteFolder(ReadTable(CourseTableWriter::Write(*table)), out.path(), error));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(KELVARIN_SOURCE_CONTENT_DIR "/courses")) {
        if (e.path().extension() != ".json") continue;
        ++files;
        EXPECT_EQ(coursetest::ReadFile(e.path()), coursetest::ReadFile(out.path() / e.path().filename()))
            << e.path().filename();
    }
    // One file for each of the 110 slots plus table.json. The count also keeps the loop above from
    // passing because it found nothing to compare.
    EXPECT_EQ(files, 111u);
}

// The game plays what the sources say: the build's table is the compiled sources.
TEST(CourseSources, ShippedTableIsTheCompiledSources) {
    std::string error;
    auto table = CourseSources::ReadFolder(KELVARIN_SOURCE_CONTENT_DIR "/courses", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(coursetest::ReadFile(KELVARIN_CONTENT_BUILD_DIR "/course110.bin"), CourseTableWriter::Write(*table));
    // Passing the prefab folder makes the validator look for a template file for each piece name
    // as well. Warnings are let through here; only errors fail the test.
    EXPECT_FALSE(CourseValidator::HasErrors(CourseValidator::Check(*table, KELVARIN_SOURCE_CONTENT_DIR "/prefabs")));
}

TEST(CourseSources, FloatsAreWrittenExactly) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Hand-picked edges: a sign on zero, the smallest denormal, the largest finite float, and
    // 2^24, above which floats can no longer hold every integer.
    std::vector<float> values = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, 16777216.0f, 1.0f / 3.0f, 360.0f - 1e-5f};
    for (int i = 0; i < 20000; ++i) {
        // Random bits are reinterpreted as a float, which spreads the samples over all exponents
        // and both signs. Drawing from a numeric range would hardly touch the very small values.
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, 4);
        // Infinities and NaN are skipped, as JSON has no number syntax for them.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        const json j = json::parse(CourseSources::FormatFloat(f));
        // The text is parsed as a double and then narrowed, so its digits must lead back to the
        // same float after both roundings.
        const float back = float(j.get<double>());
        // Compares bits, because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back, &f, 4), 0) << CourseSources::FormatFloat(f);
    }
    EXPECT_EQ(CourseSources::FormatFloat(0.1f), "0.1");
    // The fraction matters: the JSON library reads a bare -0 as an integer, which loses the sign.
    EXPECT_EQ(CourseSources::FormatFloat(-0.0f), "-0.0");
}

TEST(CourseSources, BadSourcesNameTheFileAndPlace) {
    std::string error;
    auto files = CourseSources::ToFiles(CourseTool::PlaceholderTable(), error);
    ASSERT_TRUE(files);
    // The damage function edits the text of the named file in place, and the message is a fragment
    // that must occur somewhere in the resulting error.
    struct Case {
        const char* file;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    // The replace lengths are those of the searched text: 10 for "gameOver" with its quotes, 9 for
    // [0, 0, 2], the position of piece 1 counted from zero. Raising the slot count from 110 to 111
    // makes course-110.json the file that is missing. 1e999 and -1e400 overflow a double and fail
    // in the parser, whereas 1e300 fits a double and is refused only when narrowed to float, hence
    // the different messages.
    const std::vector<Case> cases = {
        {"course-004.json", [](std::string& s) { s.insert(s.find("\"courseType\""), "\"colour\": 1, "); },
         "course-004.json: unknown key \"colour\""},
        {"course-004.json", [](std::string& s) { s.replace(s.find("\"gameOver\""), 10, "\"gameover\""); },
         "course-004.json: unknown key"},
        {"course-004.json", [](std::string& s) { s.replace(s.find("[0, 0, 2]"), 9, "[0, 0]"); },
         "course-004.json: piece 1 position must be [x, y, z] or [x, y, z, w]"},
        {"course-004.json", [](std::string& s) { s.resize(s.size() / 2); }, "course-004.json: parse error at line"},
        {"table.json", [](std::string& s) { s.replace(s.find("110"), 3, "111"); }, "course-110.json: missing"},
        {"course-008.json", [](std::string& s) { s = "{\"sameAs\": 9}"; }, "must name an earlier slot"},
        {"course-004.json", [](std::string& s) { s.replace(s.find("[0, 0, 2]"), 9, "[0, 0, 1e999]"); },
         "course-004.json: number overflow"},
        {"course-004.json", [](std::string& s) { s.replace(s.find("[0, 0, 2]"), 9, "[0, 0, -1e400]"); },
         "course-004.json: number overflow"},
        {"course-004.json", [](std::string& s) { s.replace(s.find("[0, 0, 2]"), 9, "[0, 0, 1e300]"); },
         "course-004.json: piece 1 position does not fit a float"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so faults do not add up and hide one another.
        auto damaged = *files;
        c.damage(damaged[c.file]);
        EXPECT_FALSE(CourseSources::FromFiles(damaged, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Each broken rule is reported once, with its slot and piece.
TEST(CourseValidator, ReportsEachBrokenRuleWithSlotAndPiece) {
    // The text here is the whole expected message, compared for equality, including its severity,
    // slot and piece.
    struct Case {
        std::function<void(MySerializedData&)> damage;
        const char* text;
    };
    // The explicit reference return type lets an edit reach the record in the table. With a
    // deduced type the lambda would return a copy, and the damage would be lost.
    auto at = [](MySerializedData& t, int slot) -> CourseData& { return *t.courseDataList[size_t(slot)]; };
    // Each damage must break exactly one rule. Swapping names 0 and 1 keeps a single tee, so only
    // the entry 0 rule fires, while a second "StartPiece" at index 2 leaves entry 0 correct and
    // only the count is wrong. Level 7 in slot 6 is in range but misplaced; 120 is reported for
    // its range alone. With 105 slots the table is still playable and gets a warning, but with 90
    // it falls below the 100 that play needs and gets the error instead.
    const std::vector<Case> cases = {
        {[&](auto& t) { at(t, 3).prefabScaleList.items.pop_back(); },
         "error: slot 3: the piece lists differ in length: 21 names, 21 positions, 21 rotations, 20 scales"},
        {[&](auto& t) { std::swap(at(t, 4).prefabNameList[0], at(t, 4).prefabNameList[1]); },
         "error: slot 4 piece 0: entry 0 must be the tee \"StartPiece\", not \"Floor\""},
        {[&](auto& t) { at(t, 4).prefabNameList[2] = "StartPiece"; },
         "error: slot 4: 2 tees; a course has exactly one"},
        {[&](auto& t) {
             CourseData& cd = at(t, 5);
             // All four lists are emptied together, because clearing just one would report
             // differing lengths instead.
             cd.prefabNameList.items.clear(), cd.prefabPositionList.items.clear();
             cd.prefabRotationList.items.clear(), cd.prefabScaleList.items.clear();
             // A course without pieces has no chest, and an item set without a chest gives a
             // warning of its own. Setting both fields to -1 avoids that second problem.
             cd.itemType = cd.itemNum = -1;
         },
         "error: slot 5: no pieces; a course needs its tee \"StartPiece\""},
        {[&](auto& t) { at(t, 6).courseLevel = 7; }, "error: slot 6: courseLevel 7 differs from the slot"},
        {[&](auto& t) { at(t, 6).courseLevel = 120; }, "error: slot 6: courseLevel 120 is outside 0..109"},
        {[&](auto& t) { at(t, 8).prefabRotationList[2].y = 360; },
         "error: slot 8 piece 2: rotation y 360.000000 is outside [0, 360)"},
        {[&](auto& t) { at(t, 8).prefabRotationList[1].z = -0.5f; },
         "error: slot 8 piece 1: rotation z -0.500000 is outside [0, 360)"},
        {[&](auto& t) { at(t, 8).prefabPositionList[1].x = NAN; },
         "error: slot 8 piece 1: position x is not a finite number"},
        {[&](auto& t) { at(t, 9).prefabNameList[5] = "Windmill"; },
         "error: slot 9 piece 5: unknown template \"Windmill\""},
        {[&](auto& t) { at(t, 15).itemNum = 36; }, "error: slot 15: itemNum 36 is outside -1..35"},
        {[&](auto& t) { at(t, 15).itemType = 2; }, "error: slot 15: itemType 2 is not -1, 0 or 1"},
        {[&](auto& t) { at(t, 15).itemType = -1; },
         "error: slot 15: itemType and itemNum must both be -1 or both be set"},
        {[&](auto& t) { at(t, 15).prefabNameList[1] = "TreasureBox"; },
         "error: slot 15: 2 chests; a course has at most one"},
        {[&](auto& t) { at(t, 16).itemType = 1, at(t, 16).itemNum = 3; },
         "warning: slot 16: a chest item is set but the course has no chest"},
        {[&](auto& t) { t.courseDataList.items.resize(105); }, "warning: the table has 105 slots, not 110"},
        {[&](auto& t) { t.courseDataList.items.resize(90); }, "error: the table has 90 slots; play needs 100"},
    };
    // The undamaged table must report nothing; otherwise the count of one in the loop below would
    // not prove that the damage caused the problem.
    EXPECT_TRUE(CourseValidator::Check(CourseTool::PlaceholderTable()).empty());
    for (const Case& c : cases) {
        MySerializedData t = CourseTool::PlaceholderTable();
        c.damage(t);
        const auto problems = CourseValidator::Check(t);
        // The size is asserted before element 0 is used. The failure text checks for an empty list
        // itself, since it is built in exactly that situation too.
        ASSERT_EQ(problems.size(), 1u) << c.text << (problems.empty() ? "" : "; first: " + problems[0].Text());
        EXPECT_EQ(problems[0].Text(), c.text);
    }
}

TEST(CourseValidator, MissingTemplateFileAndSharedEditorTable) {
    coursetest::TempDir prefabs;
    std::filesystem::create_directories(prefabs.path() / "CoursePrefab");
    // "CameraTarget" is left out on purpose. Pieces 0 to 10 of slot 0 find their files, so piece
    // 11 is the first one reported.
    for (const char* n : {"StartPiece", "Floor", "WallLong", "Wall", "Hole", "Pole", "TreasureBox"}) {
        coursetest::WriteText(prefabs.path() / "CoursePrefab" / (std::string(n) + ".json"), "{}");
    }
    const auto problems = CourseValidator::Check(CourseTool::PlaceholderTable(), prefabs.path());
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Text(),
              "error: slot 0 piece 11: no template file for \"CameraTarget\" in " + prefabs.path().string());

    // The editor's table made from nothing: one record in every slot; a warning, not an error.
    auto shared = ReadTable(coursetest::Fixture("ref-shared.bin"));
    // A record used by many slots cannot match each slot's number. The mismatch that is an error
    // for a slot with its own record is therefore a warning here, reported once for the record and
    // not once per slot.
    const auto sp = CourseValidator::Check(shared);
    EXPECT_FALSE(CourseValidator::HasErrors(sp));
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].Text(),
              "warning: slot 0: courseLevel 5 differs from the slot (the record is shared with other slots)");
}

TEST(CourseDump, PrintsEveryFieldExactlyAndMarksSharedSlots) {
    MySerializedData t = CourseTool::PlaceholderTable();
    // 0.1f has no exact decimal value as short as its source text, so it shows whether the dump
    // prints enough digits to get the same float back.
    t.courseDataList[0]->cameraRadius = 0.1f;
    t.courseDataList[7] = t.courseDataList[2];
    const json j = CourseDump::Table(t);
    EXPECT_EQ(j["slots"], 110);
    EXPECT_EQ(j["capacity"], 128);
    const json& c0 = j["courses"][0];
    EXPECT_EQ(float(c0["cameraRadius"].get<double>()), 0.1f);
    for (const char* k : {"courseLevel", "clearStar3", "clearStar2", "clearStar1", "gameOver", "courseType", "cameraY",
                          "itemType", "itemNum", "lists", "pieces"}) {
        EXPECT_TRUE(c0.contains(k)) << k;
    }
    EXPECT_EQ(c0["pieces"][0]["name"], "StartPiece");
    // The dump writes all four components even when the last is zero, unlike the source files,
    // where the same position appears as [0, 0, 2].
    EXPECT_EQ(c0["pieces"][1]["position"], json::parse("[0.0, 0.0, 2.0, 0.0]"));
    EXPECT_EQ(c0["pieces"].size(), t.courseDataList[0]->PieceCount());
    // The later slot refers back to the earliest slot with the same record, and that earliest slot
    // is printed in full without a marker. Slot 2 must therefore not carry the key.
    EXPECT_EQ(j["courses"][7]["sameRecordAs"], 2);
    EXPECT_FALSE(j["courses"][2].contains("sameRecordAs"));
    // Reading the dump back through JSON gives the same numbers.
    EXPECT_EQ(json::parse(j.dump()), j);
}

TEST(CourseTool, CommandsReportThroughExitCodes) {
    coursetest::TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(CourseTool::Placeholders(dir.path() / "src", err), 0) << err.str();
    // The two missing options stand for "no prefab folder", here and in the validate calls, so
    // piece names are not checked against files on disk.
    ASSERT_EQ(CourseTool::Compile(dir.path() / "src", dir.path() / "t.bin", std::nullopt, err), 0) << err.str();
    EXPECT_EQ(CourseTool::Validate(dir.path() / "t.bin", std::nullopt, out, err), 0);
    // Validate takes either a binary table or a folder of sources, and both forms of the same
    // course set must pass.
    EXPECT_EQ(CourseTool::Validate(dir.path() / "src", std::nullopt, out, err), 0);
    EXPECT_EQ(CourseTool::Dump(dir.path() / "t.bin", out, err), 0);
    ASSERT_EQ(CourseTool::Decompile(dir.path() / "t.bin", dir.path() / "back", err), 0) << err.str();
    ASSERT_EQ(CourseTool::Compile(dir.path() / "back", dir.path() / "t2.bin", std::nullopt, err), 0);
    EXPECT_EQ(coursetest::ReadFile(dir.path() / "t.bin"), coursetest::ReadFile(dir.path() / "t2.bin"));

    // Sources with an error are not compiled, and nothing is written.
    coursetest::WriteText(dir.path() / "src/course-003.json",
                          R"({"courseLevel": 3, "courseType": 1, "clearStar3": 1, "clearStar2": 2, "clearStar1": 3,
                              "gameOver": 4, "cameraRadius": 9, "cameraY": 6, "itemType": -1, "itemNum": -1,
                              "pieces": [{"name": "Floor", "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1]}]})");
    err.str("");
    EXPECT_EQ(CourseTool::Compile(dir.path() / "src", dir.path() / "t3.bin", std::nullopt, err), 1);
    EXPECT_NE(err.str().find("slot 3 piece 0: entry 0 must be the tee"), std::string::npos) << err.str();
    // The output path is new for this step, so its absence shows that validation comes before any
    // writing.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "t3.bin"));
    out.str("");
    EXPECT_EQ(CourseTool::Validate(dir.path() / "src", std::nullopt, out, err), 1);
    EXPECT_NE(out.str().find("invalid"), std::string::npos);

    coursetest::WriteFile(dir.path() / "junk.bin", {1, 2, 3});
    EXPECT_EQ(CourseTool::Dump(dir.path() / "junk.bin", out, err), 2);
    EXPECT_EQ(CourseTool::Validate(dir.path() / "junk.bin", std::nullopt, out, err), 2);

    // The stream still holds the dump and the validation reports from above, and the next step
    // parses its whole content as JSON.
    out.str("");
    const std::string pole = "BFBvbGUAAIA/AAAAAAAAAEAAAAAAAAAAAAAAAAAAAIA/AACAPwAAgD8=";
    ASSERT_EQ(pole.size(), 56u);
    ASSERT_EQ(CourseTool::SnapshotDecode(pole, out, err), 0);
    const json decoded = json::parse(out.str());
    EXPECT_EQ(decoded[0]["name"], "Pole");
    EXPECT_EQ(decoded[0]["position"], json::parse("[1.0, 0.0, 2.0]"));
    // The decoder's output is fed to the encoder unchanged, which checks that the printed records
    // are a valid input format and that encoding restores the same text.
    coursetest::WriteText(dir.path() / "pieces.json", out.str());
    out.str("");
    ASSERT_EQ(CourseTool::SnapshotEncode(dir.path() / "pieces.json", 0, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), pole + "\n");
    // Cutting the text from 56 to 52 characters removes the end of the record, and the decoder
    // must refuse it with 2 instead of printing a partial piece.
    EXPECT_EQ(CourseTool::SnapshotDecode(pole.substr(0, 52), out, err), 2);
}

// Every input the tool cannot read as what the command needs is refused by name on one
// line of stderr with exit 2, as bad input is elsewhere: a device or a file far past any
// real size, a missing file, bytes that are not a table, text that is not JSON.
TEST(CourseTool, ReadersRefuseBadInputWithOneLineAndExitTwo) {
    coursetest::TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(CourseTool::Placeholders(dir.path() / "src", err), 0) << err.str();
    // The link leads to a device that never ends, so a reader that did not check the file type
    // first would keep reading.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.bin");
    coursetest::WriteFile(dir.path() / "huge.bin", {});
    // Growing an empty file sets its size to one byte over the limit without the test having to
    // write that much data.
    std::filesystem::resize_file(dir.path() / "huge.bin", engine::FileRead::kCourseTable + 1);
    // The padding is whitespace after a complete JSON array, so the text is valid and its size,
    // two bytes past the limit, is the only ground for refusing it.
    coursetest::WriteText(dir.path() / "pieces.json", "[]" + std::string(engine::FileRead::kCourseSource, ' '));
    coursetest::WriteFile(dir.path() / "junk.bin", {'K', 'V', 0, 7, 1, 2, 3});
    coursetest::WriteText(dir.path() / "prose.json", "a course, roughly\n");
    // The position has two numbers instead of three, and rotation and scale are absent, so the
    // text parses as JSON but fails as a record.
    coursetest::WriteText(dir.path() / "records.json", R"([{"name": "Pole", "position": [1, 2]}])");
    // Each command is stored as a function and run later in the loop, after the error stream has
    // been emptied. The message is a string and not a literal pointer, as one case builds it from
    // the temporary path.
    struct Case {
        const char* name;
        std::function<int()> run;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"dump of a device", [&] { return CourseTool::Dump(dir.path() / "zero.bin", out, err); },
         "zero.bin: not a regular file"},
        {"dump of an oversize table", [&] { return CourseTool::Dump(dir.path() / "huge.bin", out, err); },
         "huge.bin: larger than"},
        {"snapshot of oversize pieces",
         [&] { return CourseTool::SnapshotEncode(dir.path() / "pieces.json", 0, out, err); },
         "pieces.json: larger than"},
        {"compile with a source that is a device",
         [&] {
             // The link is put in place just before compiling. The regular file must be removed
             // first, since creating a symlink fails when the name is taken.
             std::filesystem::remove(dir.path() / "src/course-003.json");
             std::filesystem::create_symlink("/dev/zero", dir.path() / "src/course-003.json");
             return CourseTool::Compile(dir.path() / "src", dir.path() / "t.bin", std::nullopt, err);
         },
         "course-003.json: not a regular file"},
        {"dump of a missing table", [&] { return CourseTool::Dump(dir.path() / "absent.bin", out, err); },
         "absent.bin: "},
        {"dump of bytes that are no table", [&] { return CourseTool::Dump(dir.path() / "junk.bin", out, err); },
         "junk.bin: "},
        {"validate of bytes that are no table",
         [&] { return CourseTool::Validate(dir.path() / "junk.bin", std::nullopt, out, err); }, "junk.bin: "},
        {"validate of a folder without its table file",
         [&] { return CourseTool::Validate(dir.path() / "empty", std::nullopt, out, err); },
         (dir.path() / "empty").string() + ": table.json: missing"},
        {"decompile of bytes that are no table",
         [&] { return CourseTool::Decompile(dir.path() / "junk.bin", dir.path() / "out", err); }, "junk.bin: "},
        {"snapshot of text that is not JSON",
         [&] { return CourseTool::SnapshotEncode(dir.path() / "prose.json", 0, out, err); },
         "prose.json: not valid JSON"},
        {"snapshot of a record without its vectors",
         [&] { return CourseTool::SnapshotEncode(dir.path() / "records.json", 0, out, err); }, "snapshot encode: "},
        {"snapshot decode of a cut text", [&] { return CourseTool::SnapshotDecode("BFBvbGUAAIA", out, err); },
         "snapshot decode: "},
    };
    // Creating the folder after the case list is fine because the cases run only in the loop
    // below. It has to exist by then, so that the complaint is about the absent table.json and not
    // the folder.
    std::filesystem::create_directories(dir.path() / "empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.str("");
        EXPECT_EQ(c.run(), 2);
        const std::string text = err.str();
        // A search from the back limited to position 0 matches only at the start, so this requires
        // the program name as a prefix.
        EXPECT_EQ(text.rfind("kelvarin-course: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "t.bin"));
}

// The binary maps what the commands return, and its own command-line errors, to the exit
// status a script sees: bad input of either kind is one line on stderr and 2.
TEST(CourseTool, TheBinaryGivesBadInputOneLineAndExitTwo) {
    // The arguments are passed through a shell, which is why one of them carries its own quotes.
    // For a successful run the expected text is empty and standard error must be empty too.
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    const std::string table = KELVARIN_CONTENT_BUILD_DIR "/course110.bin";
    const std::vector<Case> cases = {
        {"dump /dev/zero", 2, "/dev/zero: not a regular file"},
        {"validate /nonexistent/course.bin", 2, "/nonexistent/course.bin"},
        {"snapshot decode '!!'", 2, "snapshot decode: "},
        {"dump", 2, "TABLE is required"},
        {"reshuffle " + table, 2, "subcommand"},
        {"robust --level 0", 2, "--level"},
        {"validate " + table, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The order of the redirections matters: standard error is first sent to the pipe, then
        // standard output is discarded. The other way round both would go to /dev/null and nothing
        // could be read.
        const std::string cmd = "'" KELVARIN_COURSE_BINARY "' " + c.args + " 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string err;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
        // pclose returns a wait status, not an exit code, so it must first be shown to be a normal
        // exit before the code is taken out of it.
        const int status = pclose(p);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << err;
        if (c.code == 0) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(err.rfind("kelvarin-course: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A check of a sources folder names every broken file in one run, and still checks the
// courses that did read, so fixing them one by one is not a loop of runs.
TEST(CourseTool, ValidateReportsEveryBrokenSourceFileAndTheRest) {
    coursetest::TempDir dir;
    std::ostringstream out, err;
    const auto src = dir.path() / "src";
    ASSERT_EQ(CourseTool::Placeholders(src, err), 0) << err.str();
    // Reads a source file, lets the callback change its text and writes it back to the same path,
    // so each edit below keeps the rest of the file as it was generated.
    auto edit = [&](const char* file, const std::function<void(std::string&)>& change) {
        const auto bytes = coursetest::ReadFile(src / file);
        std::string text(bytes.begin(), bytes.end());
        change(text);
        coursetest::WriteText(src / file, text);
    };
    edit("course-003.json", [](std::string& s) { s.resize(s.size() / 2); });
    edit("course-007.json", [](std::string& s) { s.insert(s.find("\"courseType\""), "\"colour\": 1, "); });
    // The search hits the first "Floor", which is piece 1. The file still reads, so this is a rule
    // error found by the validator, next to the reading errors of the other slots.
    edit("course-009.json", [](std::string& s) { s.replace(s.find("\"Floor\""), 7, "\"Windmill\""); });
    // Slot 20 now depends on slot 3, which the first edit broke. The reference itself is well
    // formed, since 3 is an earlier slot, and the report must blame the unread target.
    edit("course-020.json", [](std::string& s) { s = "{\"sameAs\": 3}"; });
    std::filesystem::remove(src / "course-012.json");

    // The result is 1 and not 2, because the folder as a whole could be examined; the unreadable
    // files count as problems in the report. Slots 3, 7, 9, 12 and 20 make up the five in the
    // summary line.
    EXPECT_EQ(CourseTool::Validate(src, std::nullopt, out, err), 1);
    const std::string text = out.str();
    for (const char* want : {"error: slot 3: course-003.json: parse error at line",
                             "error: slot 7: course-007.json: unknown key \"colour\"",
                             "error: slot 9 piece 1: unknown template \"Windmill\"",
                             "error: slot 12: course-012.json: missing (table.json has 110 slots)",
                             "error: slot 20: course-020.json: \"sameAs\" names slot 3, which did not read",
                             "110 slots, 5 problems, invalid"}) {
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    }
    // The unread slots are not reported a second time as empty.
    EXPECT_EQ(text.find("holds no record"), std::string::npos) << text;

    // Compiling stops on the first, as before: nothing half-read is ever written.
    err.str("");
    EXPECT_EQ(CourseTool::Compile(src, dir.path() / "t.bin", std::nullopt, err), 2);
    EXPECT_NE(err.str().find("course-003.json: parse error"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "t.bin"));
}

// The snapshot of a course is the same whether it comes from the course's source file or
// from the records JSON that "snapshot decode" prints (or an editor writes, with its
// "(Clone)" and " (3)" suffixes): the names are cut alike and the camera pivot is known
// by its cut name on both paths.
TEST(CourseTool, SnapshotOfRecordsAgreesWithTheCoursePath) {
    std::ostringstream fromRecords, fromCourse, err;
    ASSERT_EQ(
        CourseTool::SnapshotEncode(coursetest::FixtureDir() / "snapshot-clones-records.json", 0, fromRecords, err), 0)
        << err.str();
    ASSERT_EQ(CourseTool::SnapshotEncode(coursetest::FixtureDir() / "snapshot-clones-course.json", 0, fromCourse, err),
              0)
        << err.str();
    // Each stream holds one encoded text, so equality covers names, vectors and the camera data of
    // both input forms at once.
    EXPECT_EQ(fromRecords.str(), fromCourse.str());

    std::string text = fromRecords.str();
    // The encoder ends its output with a newline, which is not part of the snapshot text the
    // decoder expects.
    text.pop_back();
    std::ostringstream decoded;
    ASSERT_EQ(CourseTool::SnapshotDecode(text, decoded, err), 0) << err.str();
    const json records = json::parse(decoded.str());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["name"], "StartPiece");
    EXPECT_EQ(records[1]["name"], "Pole");
    // The trailing space is expected: shortening a name does not trim it, so it has to be kept
    // when names are compared.
    EXPECT_EQ(records[2]["name"], "Wall ");
    EXPECT_EQ(records[3]["name"], "CourseCameraPivot");
    EXPECT_EQ(records[3]["camera"]["scale"], json::parse("[1.0, 1.0, 1.0]"));
}

// Names in `dir` left behind by a write: a temporary must never outlive the command.
std::vector<std::string> Leftovers(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // The search is recursive, so a temporary left in a subfolder is found as well. It recognises
    // temporaries by the .tmp ending alone and must follow any change to how they are named.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().filename().string().ends_with(".tmp")) names.push_back(e.path().string());
    }
    return names;
}

// Tests run as root, which ignores permissions, so a write is made to fail by what stands
// in the way: a folder where the table must go, or a regular file where a folder must be.
TEST(CourseTool, FailedCompileLeavesNoTemporaryAndSaysWhy) {
    coursetest::TempDir dir;
    std::ostringstream err;
    ASSERT_EQ(CourseTool::Placeholders(dir.path() / "src", err), 0) << err.str();
    coursetest::WriteText(dir.path() / "plain", "not a folder");
    // The folder at the output path is not empty, so it cannot simply be replaced by a file, and
    // its content can be checked afterwards.
    std::filesystem::create_directories(dir.path() / "taken.bin/inside");
    struct Case {
        std::filesystem::path out;
        std::string reason;
    };
    // One case for each obstacle: the target is a folder, its parent is a regular file, or its
    // parent does not exist. The reasons are the system's own error texts.
    for (const Case& c : std::vector<Case>{{dir.path() / "taken.bin", "Is a directory"},
                                           {dir.path() / "plain/t.bin", "Not a directory"},
                                           {dir.path() / "missing/t.bin", "No such file or directory"}}) {
        SCOPED_TRACE(c.out);
        err.str("");
        EXPECT_EQ(CourseTool::Compile(dir.path() / "src", c.out, std::nullopt, err), 2);
        EXPECT_NE(err.str().find(c.out.string() + ": "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        const std::string text = err.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    }
    // A failed write must also leave the obstacle itself as it was, both the folder and the plain
    // file checked next.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.bin/inside"));
    const std::string plain = "not a folder";
    EXPECT_EQ(coursetest::ReadFile(dir.path() / "plain"), std::vector<uint8_t>(plain.begin(), plain.end()));

    // Compiling over an existing table replaces it whole and leaves nothing beside it.
    ASSERT_EQ(CourseTool::Compile(dir.path() / "src", dir.path() / "t.bin", std::nullopt, err), 0) << err.str();
    // The file already holds the placeholder table from the line before, so a result equal to the
    // shipped table shows that none of the earlier content remains.
    ASSERT_EQ(CourseTool::Compile(KELVARIN_SOURCE_CONTENT_DIR "/courses", dir.path() / "t.bin", std::nullopt, err), 0)
        << err.str();
    EXPECT_EQ(coursetest::ReadFile(dir.path() / "t.bin"),
              coursetest::ReadFile(KELVARIN_CONTENT_BUILD_DIR "/course110.bin"));
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

// A decompile over an existing folder that fails part-way leaves every file whole: each
// holds its old bytes or its new ones, the stale sources are not yet cleared, and the
// error names the file that could not be written and why.
TEST(CourseTool, DecompileFailingPartWayLeavesEveryFileWhole) {
    coursetest::TempDir dir;
    std::ostringstream err;
    const auto folder = dir.path() / "src";
    ASSERT_EQ(CourseTool::Decompile(KELVARIN_CONTENT_BUILD_DIR "/course110.bin", folder, err), 0) << err.str();
    std::map<std::string, std::vector<uint8_t>> fresh, old;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        fresh[name] = coursetest::ReadFile(e.path());
        // Old sources differ from the new ones, so a file written part-way would show.
        old[name] = fresh[name];
        // Trailing spaces keep the JSON valid while making every old file longer than its new
        // version. Overwriting in place without cutting the length would leave a tail that matches
        // neither map.
        old[name].insert(old[name].end(), 4096, ' ');
        coursetest::WriteFile(e.path(), old[name]);
    }
    ASSERT_EQ(fresh.size(), 111u);
    // A source for a slot the table does not have. A complete run deletes it, so its presence
    // tells whether the clean-up step was reached.
    coursetest::WriteText(folder / "course-999.json", "{}");
    std::filesystem::remove(folder / "course-060.json");
    // A folder with something inside takes the place of one source file, so writing that file
    // fails while the others can still be written.
    std::filesystem::create_directories(folder / "course-060.json/blocker");
    // That path is now a folder and can no longer be read as a file in the comparison loop.
    old.erase("course-060.json");

    EXPECT_EQ(CourseTool::Decompile(KELVARIN_CONTENT_BUILD_DIR "/course110.bin", folder, err), 2);
    EXPECT_NE(err.str().find((folder / "course-060.json").string() + ": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Is a directory"), std::string::npos) << err.str();
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    // Stale sources may go only after all new files are in place; clearing them earlier would lose
    // data in a run that then fails.
    EXPECT_TRUE(std::filesystem::exists(folder / "course-999.json"));
    size_t replaced = 0;
    for (const auto& [name, bytes] : old) {
        const auto now = coursetest::ReadFile(folder / name);
        EXPECT_TRUE(now == bytes || now == fresh[name]) << name;
        // The comparison counts as 1 when the file already has its new content and 0 when it still
        // has the old.
        replaced += now == fresh[name];
    }
    // At least one file replaced and at least one not: together these show that the run really
    // stopped in the middle. They depend on the blocked file being neither the first nor the last
    // one written.
    EXPECT_GT(replaced, 0u);
    EXPECT_LT(replaced, old.size());

    // Once the way is clear the same command finishes the job.
    std::filesystem::remove_all(folder / "course-060.json");
    ASSERT_EQ(CourseTool::Decompile(KELVARIN_CONTENT_BUILD_DIR "/course110.bin", folder, err), 0) << err.str();
    // After the repeated run every file must have its new content, including those the failed run
    // had already replaced and the one that was blocked.
    for (const auto& [name, bytes] : fresh) EXPECT_EQ(coursetest::ReadFile(folder / name), bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(folder / "course-999.json"));
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

}  // namespace
