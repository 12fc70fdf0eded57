// A course saved in the editor, taken further by the programs an author uses next: the
// game binary plays it from the editor's table as a player would, and kelvarin-course
// writes the same snapshot text for it as the editor's copy button.
#include <cstdio>
#include <fstream>

#include "tests/tools/editor/EditorFixture.h"

namespace {

namespace fs = std::filesystem;

// A code of -1 means there was no exit status: the command couldn't be started, or a signal ended
// it.
struct Output {
    int code = -1;
    std::string text;
};

// Runs the command through the shell and waits for it to end. Error output is joined into the
// text, so tests can look for refusal messages there.
Output RunCommand(const std::string& command) {
    Output out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
    // pclose gives a wait status, not the exit code: on Linux exit 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    const int status = pclose(p);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Single quotes keep the shell from splitting or expanding an argument; the text itself must hold
// no single quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

struct EditorTable : editortest::EditorScene {
    /// Course 1's straight, saved as course index 4 (Lv 5).
    void SaveStraightAsLevel5() {
        Place("StartPiece", {0, 0, 0});
        Place("Floor", {0, 0, 2});
        Place("Floor", {0, 0, 4});
        Place("Hole", {0, 0, 6});
        // Walls stand 1.1 to either side of each piece, those at +1.1 turned by 180 degrees. The
        // end wall at 7.1 is the same 1.1 beyond the cup.
        for (float z : {0.0f, 2.0f, 4.0f, 6.0f}) {
            Place("Wall", {1.1f, 0, z})->transform().SetEulerAngles(engine::Vec3(0, 180, 0));
            Place("Wall", {-1.1f, 0, z});
        }
        Place("Wall", {0, 0, 7.1f})->transform().SetEulerAngles(engine::Vec3(0, 270, 0));
        // Index 4 counts from zero: the game and the margin check call this course --level 5, the
        // snapshot command --slot 4.
        FillFields(4);
        ed->OnClickSave();
        ASSERT_TRUE(std::filesystem::exists(tablePath())) << ed->lastMessage();
    }
};

// The player's data folder is separate from the editor's, so the saved course reaches the game
// through --course-table. One shot must clear it with three stars.
TEST_F(EditorTable, TheGameBinaryPlaysTheEditorsTableAsAPlayerWould) {
    SaveStraightAsLevel5();
    const Output play = RunCommand(Quote(KELVARIN_BINARY) + " --headless --scene Game --level 5 --data-dir " +
                                   Quote((dir.path() / "player").string()) + " --course-table " +
                                   Quote(tablePath().string()) + " --shots '359.88:8.05' --print-result");
    EXPECT_EQ(play.code, 0) << play.text;
    EXPECT_NE(play.text.find("\"phase\":\"GameClear\""), std::string::npos) << play.text;
    EXPECT_NE(play.text.find("\"stars\":3"), std::string::npos) << play.text;

    // A table that was asked for but isn't there must end the run with 2 and name the option, not
    // start the level without it.
    const Output missing = RunCommand(
        Quote(KELVARIN_BINARY) + " --headless --scene Game --level 5 --frames 2 --data-dir " +
        Quote((dir.path() / "player").string()) + " --course-table " + Quote((dir.path() / "nothing.bin").string()));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.text.find("--course-table"), std::string::npos) << missing.text;
}

TEST_F(EditorTable, TheMarginCheckMeasuresACourseOfTheEditorsTable) {
    SaveStraightAsLevel5();
    const fs::path solutions = dir.path() / "solutions";
    fs::create_directories(solutions);
    { std::ofstream(solutions / "005.txt") << "359.88:8.05\n"; }
    // Both runs share this command and differ in the table alone, so the refusal below comes from
    // the damaged file.
    const std::string common = Quote(KELVARIN_COURSE_TOOL) + " margins --level 5 --jobs 1 --content-dir " +
                               Quote(KELVARIN_CONTENT_BUILD_DIR) + " --solutions " + Quote(solutions.string());
    const Output measured = RunCommand(common + " --course-table " + Quote(tablePath().string()));
    EXPECT_EQ(measured.code, 0) << measured.text;
    EXPECT_NE(measured.text.find("course   5: 1 strokes"), std::string::npos) << measured.text;

    const fs::path damaged = dir.path() / "damaged.bin";
    { std::ofstream(damaged) << "not a table"; }
    const Output refused = RunCommand(common + " --course-table " + Quote(damaged.string()));
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.text.find("--course-table"), std::string::npos) << refused.text;
}

// One text comes from the scene and the other from the saved file, so their equality also shows
// that saving lost nothing the snapshot holds.
TEST_F(EditorTable, TheCourseToolWritesTheEditorsSnapshotTextAndReadsItBack) {
    SaveStraightAsLevel5();
    const std::string copied = tools->SnapshotText();
    const Output encoded =
        RunCommand(Quote(KELVARIN_COURSE_TOOL) + " snapshot encode " + Quote(tablePath().string()) + " --slot 4");
    ASSERT_EQ(encoded.code, 0) << encoded.text;
    EXPECT_EQ(encoded.text, copied + "\n");

    const Output decoded = RunCommand(Quote(KELVARIN_COURSE_TOOL) + " snapshot decode " + Quote(copied));
    EXPECT_EQ(decoded.code, 0) << decoded.text;
    EXPECT_NE(decoded.text.find("\"Hole\""), std::string::npos);
    // The last 8 characters are cut off; the tool must notice the loss and report a byte position.
    const Output damaged =
        RunCommand(Quote(KELVARIN_COURSE_TOOL) + " snapshot decode " + Quote(copied.substr(0, copied.size() - 8)));
    EXPECT_EQ(damaged.code, 2);  // unreadable input, not a course that breaks the rules
    EXPECT_NE(damaged.text.find("byte "), std::string::npos) << damaged.text;
}

}  // namespace
