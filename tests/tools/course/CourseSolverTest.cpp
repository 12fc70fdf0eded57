// The solution file format and the solver's plays: a bad file names its line, numbers
// read back exactly, the in-process play ends as the game binary's does on the same
// shots (also with two games side by side in one process, interleaved on one thread or
// on two), and a course that cannot be built or solved fails with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/FileRead.h"
#include "game/boot/Boot.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"
#include "game/shell/AppManager.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseSolver.h"
#include "tools/course/DifficultyCurve.h"
#include "tools/course/MarginCheck.h"
#include "tools/course/RobustnessRun.h"
#include "tools/course/ShotSearch.h"
#include "tools/course/SolutionFile.h"

namespace {

namespace fs = std::filesystem;

TEST(SolutionFileTest, ParsesCommentsAndOneShotsLineAndWritesItBackExactly) {
    std::string error;
    const auto f = SolutionFile::Parse("# course 8: strokes: 1\n\n  12.25:9.1;0:0.3\r\n# after\n", error);
    ASSERT_TRUE(f) << error;
    ASSERT_EQ(f->shots.size(), 2u);
    EXPECT_EQ(f->shots[0].yaw, 12.25f);
    EXPECT_EQ(f->shots[1].power, 0.3f);
    EXPECT_EQ(f->comments, (std::vector<std::string>{"course 8: strokes: 1", "after"}));
    const auto again = SolutionFile::Parse(f->Text(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->comments, f->comments);
    EXPECT_EQ(SolutionFile::ShotsText(again->shots), "12.25:9.1;0:0.3");
    EXPECT_EQ(SolutionFile::FileName(8), "008.txt");
}

// A file saved with CR LF endings twice over ("\r\r\n") must read as that file does: a
// stray carriage return kept in a comment is lost on the next rewrite, and one on a
// blank line made it a bad shots line.
TEST(SolutionFileTest, RepeatedCarriageReturnsEndTheLine) {
    std::string error;
    const auto f = SolutionFile::Parse("# solved\r\r\n\r\r\n1.5:2\r\r\n", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->comments, (std::vector<std::string>{"solved"}));
    EXPECT_EQ(SolutionFile::ShotsText(f->shots), "1.5:2");
    const auto again = SolutionFile::Parse(f->Text(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->comments, f->comments);
}

TEST(SolutionFileTest, ABadFileNamesItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# c\n0:1\nx:2\n", "3: a second shots line"},
        {"# c\n\n0:abc\n", "3: shot 1 '0:abc' is not YAW:POWER"},
        {"0:18\n", "1: shot 1: power 18 is outside 0..17.5"},
        {"# only comments\n", "no shots line"},
        {"", "no shots line"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SolutionFile::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    const fs::path file = fs::temp_directory_path() / ("kelvarin_solution_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "# c\n1:2;3\n";
    std::string error;
    EXPECT_FALSE(SolutionFile::Read(file, error));
    EXPECT_EQ(error.rfind(file.string() + ":2: ", 0), 0u) << error;
    fs::remove(file);
}

// A solution that is a device or padded far past any real one is refused by name.
TEST(SolutionFileTest, ADeviceOrOversizeFileIsRefusedByName) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_solution_big_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_symlink("/dev/zero", dir / "001.txt");
    std::ofstream(dir / "002.txt") << "1:2\n" << std::string(engine::FileRead::kSolution, '\n');
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"001.txt", ": not a regular file"}, {"002.txt", ": larger than"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SolutionFile::Read(dir / c.file, error)) << c.file;
        EXPECT_EQ(error.rfind((dir / c.file).string() + c.reason, 0), 0u) << error;
    }
    fs::remove_all(dir);
}

TEST(CourseSolverTest, LevelListsAndTheirErrors) {
    std::string error;
    EXPECT_EQ(CourseSolver::ParseLevels("1-3,8", error), (std::vector<int>{1, 2, 3, 8}));
    for (const char* bad : {"0", "101", "5-2", "a", "", "1,,2"}) {
        EXPECT_FALSE(CourseSolver::ParseLevels(bad, error)) << bad;
    }
}

// The solver's search rests on this: its own plays end where the shipped binary's do.
TEST(CourseSolverTest, AnInProcessPlayEndsAsTheGameBinarysDoes) {
    const fs::path scratch = fs::temp_directory_path() / ("kelvarin_solver_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const CourseSolver::Shots shotLists[] = {{{0, 0.3f}, {0, 10.0f}}, {{10, 6.0f}}, {{0, 13.0f}}};
    for (const auto& shots : shotLists) {
        const auto here = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, 2, shots);
        const auto there = CoursePlay::PlayBinary(KELVARIN_BINARY, KELVARIN_CONTENT_BUILD_DIR, 2, shots);
        EXPECT_EQ(here.phase, there.phase);
        EXPECT_EQ(here.hits, there.hits);
        EXPECT_EQ(here.stars, there.stars);
        EXPECT_EQ(here.frames, there.frames);
        EXPECT_TRUE(here.finite);
    }
    fs::remove_all(scratch);
}

TEST(CourseSolverTest, ACourseThatCannotBeBuiltIsNotSolved) {
    const fs::path empty = fs::temp_directory_path() / ("kelvarin_nocontent_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    CourseSolver::Options o;
    o.contentDir = empty;
    o.budgetSeconds = 5;
    const auto r = CourseSolver::Solve(3, o);
    EXPECT_FALSE(r.solved);
    EXPECT_NE(r.error.find("cannot be built"), std::string::npos) << r.error;
    fs::remove_all(empty);
}

}  // namespace

namespace {

TEST(CourseSolverTest, NoSolutionWithinTheBudgetFailsTheRun) {
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.budgetSeconds = 0.01;
    const auto r = CourseSolver::Solve(2, o);
    EXPECT_FALSE(r.solved);
    EXPECT_NE(r.error.find("no solution"), std::string::npos) << r.error;
    std::ostringstream out;
    EXPECT_EQ(CourseSolver::SolveAll({2}, o, out), 1);
    EXPECT_NE(out.str().find("course   2: NOT SOLVED"), std::string::npos) << out.str();
}

}  // namespace

namespace {

TEST(CourseSolverTest, EveryCourseRunsOnceWhateverTheJobsAndFailuresAreCounted) {
    const std::vector<int> levels{1, 2, 3, 4, 5, 6, 7};
    for (int jobs : {0, 1, 3, 20}) {
        std::mutex lock;
        std::map<int, int> runs;
        const int failures = CourseSolver::ForEachCourse(levels, jobs, [&](int level) {
            const std::lock_guard guard(lock);
            ++runs[level];
            return level % 3 != 0;
        });
        EXPECT_EQ(failures, 2) << jobs << " jobs";
        ASSERT_EQ(runs.size(), levels.size()) << jobs << " jobs";
        for (const auto& [level, n] : runs) EXPECT_EQ(n, 1) << "course " << level << ", " << jobs << " jobs";
    }
}

// Two courses played side by side in one process, by two games in Worlds of their own,
// end exactly as each does alone in a process of its own (the game binary) and in this
// process alone: no game state is shared between Worlds.
struct SideBySide {
    int level;
    Shots shots;
};
const SideBySide kSideBySide[] = {{8, {{0.01f, 9.7f}}}, {31, {{0, 11.25f}, {96, 9.75f}}}};

bool SamePlay(const PlayOutcome& a, const PlayOutcome& b) {
    return a.phase == b.phase && a.hits == b.hits && a.stars == b.stars && a.frames == b.frames && a.ball == b.ball;
}

TEST(CourseSolverTest, TwoWorldsInOneProcessPlayTwoCoursesAsSeparateRunsDo) {
    const fs::path scratch = fs::temp_directory_path() / ("kelvarin_side_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::map<int, PlayOutcome> alone;
    for (const auto& c : kSideBySide) {
        alone[c.level] = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, c.level, c.shots);
        const PlayOutcome binary =
            CoursePlay::PlayBinary(KELVARIN_BINARY, KELVARIN_CONTENT_BUILD_DIR, c.level, c.shots);
        ASSERT_TRUE(alone[c.level].cleared()) << "course " << c.level;
        EXPECT_EQ(alone[c.level].hits, binary.hits) << "course " << c.level;
        EXPECT_EQ(alone[c.level].stars, binary.stars) << "course " << c.level;
        EXPECT_EQ(alone[c.level].frames, binary.frames) << "course " << c.level;
    }

    // Interleaved on this thread: a frame of one, then a frame of the other.
    std::vector<std::unique_ptr<boot::Game>> games;
    for (const auto& c : kSideBySide) {
        boot::BootOptions o;
        o.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
        o.platform.dataDir = scratch / std::to_string(c.level);
        o.platform.lang = "en";
        o.presentation.headless = true;
        o.storeInMemory = true;
        o.level = c.level;
        o.firstScene = "Game";
        games.push_back(std::make_unique<boot::Game>(std::move(o)));
        ASSERT_TRUE(games.back()->Start()) << games.back()->error();
        games.back()->StartShotBot(c.shots);
    }
    auto running = [](boot::Game& g) { return !g.world().quitRequested() && g.frames() < game::ShotBot::kFrameLimit; };
    while (running(*games[0]) || running(*games[1])) {
        for (auto& g : games) {
            if (running(*g)) g->Frame();
        }
    }
    for (size_t i = 0; i < games.size(); ++i) {
        engine::World& w = games[i]->world();
        const auto* gc = w.FindObjectOfType<game::GameController>();
        ASSERT_NE(gc, nullptr);
        const PlayOutcome& a = alone[kSideBySide[i].level];
        EXPECT_EQ(game::AppManager::currentGamePhase(w), game::GamePhase::GameClear)
            << "course " << kSideBySide[i].level;
        EXPECT_EQ(gc->levelNum, kSideBySide[i].level - 1);
        EXPECT_EQ(gc->startPiece->hits, a.hits);
        EXPECT_EQ(w.time().frameCount(), a.frames);
        EXPECT_EQ(gc->myBall->transform().position(), a.ball) << "the ball rests exactly where it does alone";
    }

    // On two threads at once, as the solver's workers play.
    std::mutex lock;
    std::map<int, PlayOutcome> threaded;
    const int failures = CourseSolver::ForEachCourse({8, 31}, 2, [&](int level) {
        const auto& c = level == 8 ? kSideBySide[0] : kSideBySide[1];
        const fs::path dir = scratch / ("t" + std::to_string(level));
        fs::create_directories(dir);
        const PlayOutcome o = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, dir, level, c.shots);
        const std::lock_guard guard(lock);
        threaded[level] = o;
        return o.cleared();
    });
    EXPECT_EQ(failures, 0);
    for (const auto& c : kSideBySide) EXPECT_TRUE(SamePlay(threaded[c.level], alone[c.level])) << "course " << c.level;
    fs::remove_all(scratch);
}

TEST(RobustnessRunTest, RandomShotsAreFixedBySeedAndCourseAndStayInRange) {
    RobustnessRun::Options o;
    o.strokes = 200;
    const auto a = RobustnessRun::RandomShots(5, o);
    ASSERT_EQ(a.size(), 200u);
    const auto same = RobustnessRun::RandomShots(5, o);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].yaw, same[i].yaw);
        EXPECT_EQ(a[i].power, same[i].power);
        EXPECT_GE(a[i].yaw, 0.0f);
        EXPECT_LT(a[i].yaw, 360.0f);
        EXPECT_GE(a[i].power, 0.3f);
        EXPECT_LE(a[i].power, 17.5f);
    }
    const auto other = RobustnessRun::RandomShots(6, o);
    o.seed = 2;
    const auto reseeded = RobustnessRun::RandomShots(5, o);
    EXPECT_NE(SolutionFile::ShotsText(a), SolutionFile::ShotsText(other));
    EXPECT_NE(SolutionFile::ShotsText(a), SolutionFile::ShotsText(reseeded));
}

// The detector itself: with a rest limit shorter than any roll, the first stroke is
// reported with where the ball was; with the real limit the same course plays through,
// retrying after each end of play.
TEST(RobustnessRunTest, AStrokeThatDoesNotRestInTimeIsReportedWithItsPiece) {
    RobustnessRun::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.strokes = 8;
    const auto fine = RobustnessRun::Run(2, o);
    EXPECT_TRUE(fine.ok()) << RobustnessRun::ReportText(fine);
    EXPECT_EQ(fine.shots, 8);
    // Course 2 gives up after four strokes, so eight shots need at least one retry.
    EXPECT_GE(fine.plays, 2);
    EXPECT_GE(fine.plays, fine.clears + fine.gameOvers);
    EXPECT_LE(fine.plays, fine.clears + fine.gameOvers + 1);
    EXPECT_GT(fine.longestRest, 0.2);
    EXPECT_LT(fine.longestRest, 60.0);

    o.restSeconds = 0.25;
    const auto hasty = RobustnessRun::Run(2, o);
    ASSERT_FALSE(hasty.ok());
    EXPECT_NE(hasty.problems.front().find("still moving after 0.25 s"), std::string::npos) << hasty.problems.front();
    EXPECT_NE(hasty.problems.front().find(" on "), std::string::npos) << hasty.problems.front();
}

}  // namespace

namespace {

// The margins the solver stores and prints: course 1's putt clears with 2 degrees either
// way but not 4, and with a strength change of 1 either way (the top of that ladder).
TEST(ShotSearchTest, MarginsOfAStoredSolutionAreTheLadderStepsThatStillClear) {
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    std::string error;
    const auto facts = ShotSearch::ReadFacts(o.contentDir, 1, error);
    ASSERT_TRUE(facts) << error;
    EXPECT_EQ(facts->star3, 1);
    ShotSearch search(1, o, *facts);
    const auto m = search.Measure({{359.88f, 8.05f}}, 1);
    EXPECT_EQ(m.yaw, 2.0f);
    EXPECT_EQ(m.power, 1.0f);
    EXPECT_EQ(m.Score(), 0.5f);
    const auto miss = search.Measure({{90.0f, 8.05f}}, 1);
    EXPECT_EQ(miss.yaw, 0.0f);
    EXPECT_EQ(miss.Score(), 0.0f);
}

}  // namespace

namespace {

// A re-solve starts from the stored file: with no time to search, its answer is kept (and
// measured), and the chest sequence found by hand stays in the file.
TEST(CourseSolverTest, AReSolveKeepsTheStoredAnswerAndItsChestLine) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_resolve_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "002.txt") << "# course 2: old\n# chest: 0:3;90:3\n359.88:12.5\n";
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.outDir = dir;
    o.budgetSeconds = 0.01;
    const auto r = CourseSolver::Solve(2, o);
    ASSERT_TRUE(r.solved) << r.error;
    EXPECT_EQ(SolutionFile::ShotsText(r.shots), "359.88:12.5");
    EXPECT_GE(r.yawMargin, 0.25f);
    EXPECT_GE(r.powerMargin, 0.05f);
    std::string error;
    const auto f = SolutionFile::Read(dir / "002.txt", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(SolutionFile::ShotsText(f->shots), "359.88:12.5");
    EXPECT_EQ(f->comments.size(), 2u);
    EXPECT_EQ(f->comments.back(), "chest: 0:3;90:3");
    EXPECT_EQ(f->comments.front().rfind("course 2: strokes: 1; yaw margin: ", 0), 0u) << f->comments.front();
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The re-measure of stored lines does not take a file's word for its margins: a stated
// margin that is wrong is shown beside the measured one, a floor above the measured margin
// fails the course, and a line that misses or a missing file is a problem, not a margin of 0.
TEST(MarginCheckTest, StoredLinesAreMeasuredAgainAndJudgedAgainstTheFloor) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_margins_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "001.txt") << "# course 1: strokes: 1; yaw margin: 4 deg; power margin: 1; by hand\n"
                                      "359.88:8.05\n";
    std::ofstream(dir / "002.txt") << "90:12.5\n";
    MarginCheck::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.solutionsDir = dir;

    const auto fair = MarginCheck::Run(1, o);
    EXPECT_TRUE(fair.ok()) << MarginCheck::ReportText(fair);
    EXPECT_EQ(fair.strokes, 1);
    EXPECT_EQ(fair.yaw, 2.0f);
    EXPECT_EQ(fair.power, 1.0f);
    EXPECT_NE(MarginCheck::ReportText(fair).find("the file states 4 deg"), std::string::npos)
        << MarginCheck::ReportText(fair);

    o.minYaw = 4;
    const auto floor = MarginCheck::Run(1, o);
    EXPECT_FALSE(floor.ok());
    EXPECT_TRUE(floor.error.empty());
    EXPECT_NE(MarginCheck::ReportText(floor).find("BELOW THE FLOOR"), std::string::npos);

    const auto miss = MarginCheck::Run(2, o);
    EXPECT_FALSE(miss.ok());
    EXPECT_NE(miss.error.find("stored solution ends in"), std::string::npos) << miss.error;

    const auto none = MarginCheck::Run(3, o);
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("003.txt"), std::string::npos) << none.error;
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The hole-in-one floor applies where 3 stars need a hole in one and nowhere else: course 1
// (type 1, its line 2 degrees and 1 wide) passes a yaw floor of 4 when its own floor is 1,
// fails the hole-in-one floor of 4, and course 21 (type 2, its stored line) is judged by the
// common floor however high the hole-in-one one is.
TEST(MarginCheckTest, TheHoleInOneFloorAppliesToTypeOneCoursesOnly) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_ace_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "001.txt") << "359.88:8.05\n";
    fs::copy_file(fs::path(KELVARIN_SOLUTIONS_DIR) / "021.txt", dir / "021.txt");
    struct Case {
        int level;
        float minYaw, aceMinYaw;
        bool ace, ok;
    };
    const Case cases[] = {
        {1, 4, 1, true, true},
        {1, 0, 4, true, false},
        {1, 4, -1, true, false},
        {21, 0, 100, false, true},
    };
    for (const Case& c : cases) {
        MarginCheck::Options o;
        o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
        o.solutionsDir = dir;
        o.minYaw = c.minYaw;
        o.aceMinYaw = c.aceMinYaw;
        const auto r = MarginCheck::Run(c.level, o);
        const std::string text = MarginCheck::ReportText(r);
        EXPECT_TRUE(r.error.empty()) << text;
        EXPECT_EQ(r.ace, c.ace) << text;
        EXPECT_EQ(r.ok(), c.ok) << "course " << c.level << ", floors " << c.minYaw << "/" << c.aceMinYaw << ": "
                                << text;
        EXPECT_EQ(text.find("BELOW THE FLOOR") != std::string::npos, !c.ok) << text;
        EXPECT_EQ(text.find("hole-in-one floor") != std::string::npos, !c.ok && c.ace) << text;
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

DifficultyCurve::CourseResult Result(int level, int clears, int variants = 24, std::string error = {}) {
    DifficultyCurve::CourseResult r;
    r.level = level;
    r.clears = clears;
    r.variants = variants;
    r.error = std::move(error);
    return r;
}

// The blocks sum their courses' replays (a course that could not be replayed is left out,
// not counted as a miss), and the shape is judged on the shares: a rise of more than the
// allowed points, or a last block that is not the hardest, is named.
TEST(DifficultyCurveTest, BlocksSumTheirCoursesAndTheShapeNamesWhatDoesNotFall) {
    const auto blocks = DifficultyCurve::Blocks(
        {Result(12, 12), Result(3, 24), Result(1, 18), Result(19, 6), Result(15, 0, 0, "no file"), Result(25, 3)});
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].first, 1);
    EXPECT_EQ(blocks[0].last, 10);
    EXPECT_EQ(blocks[0].courses, 2);
    EXPECT_DOUBLE_EQ(blocks[0].Share(), 87.5);
    EXPECT_EQ(blocks[1].first, 11);
    EXPECT_EQ(blocks[1].courses, 2);
    EXPECT_EQ(blocks[1].variants, 48);
    EXPECT_DOUBLE_EQ(blocks[1].Share(), 37.5);
    EXPECT_DOUBLE_EQ(blocks[2].Share(), 12.5);
    EXPECT_NE(DifficultyCurve::TableText(blocks).find("| 11-20 | 2 | 37.5 % (18 of 48) |"), std::string::npos)
        << DifficultyCurve::TableText(blocks);

    struct Case {
        std::vector<int> clears;  // of 24, one course per block
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {{24, 20, 12}, {}},
        {{24, 12, 13, 6}, {}},  // a rise of 4.2 points is allowed
        {{24, 12, 14, 6}, {"block 21-30 rises 8.3 points over block 11-20"}},
        {{20, 10, 11}, {"not harder than block 11-20"}},
        {{10, 20}, {"block 11-20 rises 41.7", "not harder than block 1-10"}},
        {{5}, {}},
    };
    for (const Case& c : cases) {
        std::vector<DifficultyCurve::CourseResult> results;
        for (size_t i = 0; i < c.clears.size(); ++i) results.push_back(Result(int(i) * 10 + 1, c.clears[i]));
        const auto faults = DifficultyCurve::ShapeFaults(DifficultyCurve::Blocks(results), 5);
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        EXPECT_EQ(faults.size(), c.faults.size()) << all;
        for (const auto& want : c.faults) EXPECT_NE(all.find(want), std::string::npos) << want << " in\n" << all;
    }
}

// The variations are the same for the same seed and course, and another seed or course
// gives others; every shot stays within the spread of its own stored value (a share of
// its strength) and within the strength the game allows, on the files' two-decimal grid.
TEST(DifficultyCurveTest, VariantsRepeatBySeedAndStayWithinTheSpread) {
    DifficultyCurve::Options o;
    const Shots stored = {{359.5f, game::Ball::kMaxPower}, {10.0f, 2.0f}};
    const auto a = DifficultyCurve::Variants(stored, 7, o);
    ASSERT_EQ(a.size(), 24u);
    EXPECT_EQ(SolutionFile::ShotsText(a[5]), SolutionFile::ShotsText(DifficultyCurve::Variants(stored, 7, o)[5]));
    EXPECT_NE(SolutionFile::ShotsText(a[0]), SolutionFile::ShotsText(DifficultyCurve::Variants(stored, 8, o)[0]));
    o.seed = 2;
    EXPECT_NE(SolutionFile::ShotsText(a[0]), SolutionFile::ShotsText(DifficultyCurve::Variants(stored, 7, o)[0]));
    float widestYaw = 0, widestPower = 0;
    for (const Shots& v : a) {
        ASSERT_EQ(v.size(), stored.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const float turn = std::fabs(std::remainder(v[i].yaw - stored[i].yaw, 360.0f));
            EXPECT_LE(turn, 1.5f + 0.006f) << v[i].yaw;
            EXPECT_GE(v[i].yaw, 0.0f);
            EXPECT_LT(v[i].yaw, 360.0f);
            const float change = std::fabs(v[i].power - stored[i].power) / stored[i].power;
            EXPECT_LE(change, 0.08f + 0.003f) << v[i].power;
            EXPECT_LE(v[i].power, game::Ball::kMaxPower);
            EXPECT_EQ(std::round(v[i].power * 100.0f) / 100.0f, v[i].power);
            widestYaw = std::max(widestYaw, turn);
            widestPower = std::max(widestPower, change);
        }
    }
    // 24 draws of a uniform spread reach well into it: the variation is not a token one.
    EXPECT_GT(widestYaw, 1.0f);
    EXPECT_GT(widestPower, 0.04f);
}

// Replays in the game scene: course 1's putt, 2 degrees and 1 of strength wide, clears
// in every variation; a putt off to the side clears in none; a missing line is a problem.
TEST(DifficultyCurveTest, ReplaysCountTheVariationsThatClearInThreeStars) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_curve_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "001.txt") << "359.88:8.05\n";
    std::ofstream(dir / "002.txt") << "90:12.5\n";
    DifficultyCurve::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.solutionsDir = dir;
    const auto wide = DifficultyCurve::Run(1, o);
    EXPECT_TRUE(wide.error.empty()) << wide.error;
    EXPECT_EQ(wide.variants, 24);
    EXPECT_EQ(wide.clears, 24);
    const auto miss = DifficultyCurve::Run(2, o);
    EXPECT_EQ(miss.variants, 24);
    EXPECT_EQ(miss.clears, 0);
    const auto none = DifficultyCurve::Run(3, o);
    EXPECT_NE(none.error.find("003.txt"), std::string::npos) << none.error;
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A stored line near the edge of what clears (course 1's putt turned 1.4 degrees and made 0.45
// stronger) is centred before any search: with no time to search, the answer is the centred
// putt, as wide as the wanted margins, found in a few dozen plays rather than thousands.
TEST(CourseSolverTest, WideningCentresTheStoredLineBeforeAnySearch) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_widen_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "001.txt") << "# course 1: at the edge\n358.5:8.5\n";
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.outDir = dir;
    o.budgetSeconds = 0.01;
    o.fairYaw = 1;
    o.fairPower = 0.5;
    const auto narrow = CourseSolver::Solve(1, o);
    ASSERT_TRUE(narrow.solved) << narrow.error;
    EXPECT_LT(narrow.yawMargin, 1.0f) << "the edge shot is not at the edge: the test shows nothing";
    std::ofstream(dir / "001.txt") << "# course 1: at the edge\n358.5:8.5\n";
    o.widenStored = true;
    const auto r = CourseSolver::Solve(1, o);
    ASSERT_TRUE(r.solved) << r.error;
    EXPECT_GE(r.yawMargin, 1.0f) << CourseSolver::ReportLine(r);
    EXPECT_GE(r.powerMargin, 0.5f) << CourseSolver::ReportLine(r);
    EXPECT_LT(r.plays, 200) << CourseSolver::ReportLine(r);
    fs::remove_all(dir);
}

// A course whose end changed keeps the way there: the search starts where the stored
// shots but the last leave the ball, so the answer begins with them (centred, as every
// answer is, so a little moved).
TEST(CourseSolverTest, ExtendingKeepsTheStoredShotsButTheLast) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_extend_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A first stroke most of the way up course 11's lane, so the search for the last one
    // is short; a weak first stroke left a long putt that took minutes to find.
    std::ofstream(dir / "011.txt") << "0:14;90:1\n";
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.outDir = dir;
    // The search ends as soon as a line clears; the budget only bounds a machine that is
    // very slow or very busy.
    o.budgetSeconds = 240;
    o.extendStored = true;
    const auto r = CourseSolver::Solve(11, o);
    ASSERT_TRUE(r.solved) << r.error;
    ASSERT_EQ(r.shots.size(), 2u) << CourseSolver::ReportLine(r);
    EXPECT_LT(std::fabs(std::remainder(r.shots[0].yaw, 360.0f)), 3.0f) << CourseSolver::ReportLine(r);
    EXPECT_NEAR(r.shots[0].power, 14.0f, 1.25f) << CourseSolver::ReportLine(r);
    fs::remove_all(dir);
}

}  // namespace
