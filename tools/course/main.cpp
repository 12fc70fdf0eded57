// kelvarin-course: the course table tool. Dumps and validates tables, compiles the
// course sources into the table the game ships and back, and encodes and decodes
// course snapshot texts. Run with --help for the commands.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "game/player/Data.h"
#include "tools/course/ContentWithTable.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseSolver.h"
#include "tools/course/CourseTool.h"
#include "tools/course/DifficultyCurve.h"
#include "tools/course/MarginCheck.h"
#include "tools/course/RobustnessRun.h"
#include "tools/course/ScratchDir.h"
#include "tools/course/SolutionFile.h"

namespace {

// The course list of a --level option; nullopt after naming the fault on stderr.
std::optional<std::vector<int>> LevelsOrComplain(const std::string& text) {
    // ParseLevels only fills in the reason; the program and option name are put before it here, so
    // every command that takes a list reports a bad one alike. Callers answer nullopt with exit
    // code 2 and start no work.
    std::string error;
    auto list = CourseSolver::ParseLevels(text, error);
    if (!list) std::cerr << "kelvarin-course: --level: " << error << '\n';
    return list;
}

// The folder of this binary: the defaults (build/content, the game) are found beside it.
std::filesystem::path ToolDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The game's data folder beside the tool: share/kelvarin once installed, else the build tree's.
std::filesystem::path ContentBeside(const std::filesystem::path& self) {
    // Both candidates are relative to the folder above the binary's: a tool in build/bin looks for
    // build/share/kelvarin and then settles for build/content. The error_code overload makes an
    // unreadable path count as "not installed" instead of throwing. The fallback is returned
    // without a check that it exists.
    const auto installed = self / ".." / "share" / "kelvarin";
    std::error_code ec;
    return std::filesystem::is_directory(installed, ec) ? installed : self / ".." / "content";
}

// Worker threads a course run starts unless --jobs says otherwise.
int EveryCore() { return int(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kelvarin-course: course table and course snapshot tool"};
    // Exactly one command runs per call. That is why the commands can share the variables below:
    // a, b and prefabs are bound to options of several commands, but a single parse fills them for
    // one command only.
    app.require_subcommand(1);
    std::string a, b, text;
    // Optional, so that an option left out can be told from an empty one: the callbacks pass
    // nullopt on when --prefabs was not given.
    std::optional<std::string> prefabs;
    int slot = 0;
    // The exit code of the whole run. Each callback stores its result here, because a CLI11
    // callback returns nothing; main returns it after the parse. It stays 0 when a command
    // finishes without setting it, as play does when every list could be played.
    int code = 0;

    auto* dump = app.add_subcommand("dump", "Print the whole table as JSON");
    dump->add_option("TABLE", a, "Table file (or sources folder)")->required();
    dump->callback([&] { code = CourseTool::Dump(a, std::cout, std::cerr); });

    auto* validate = app.add_subcommand("validate", "Check a table or a sources folder; exit 1 on errors");
    validate->add_option("INPUT", a, "Table file or sources folder")->required();
    validate->add_option("--prefabs", prefabs, "Template folder (content/prefabs) whose files must exist");
    // The options are bound by reference and the callback runs inside app.parse, after this
    // command's arguments were stored, so a and prefabs hold their final values by the time they
    // are read here.
    validate->callback([&] {
        code = CourseTool::Validate(a, prefabs ? std::optional<CourseTool::Path>(*prefabs) : std::nullopt, std::cout,
                                    std::cerr);
    });

    auto* compile = app.add_subcommand("compile", "Build the table from the course sources");
    compile->add_option("DIR", a, "Sources folder")->required();
    compile->add_option("OUT", b, "Table file to write")->required();
    compile->add_option("--prefabs", prefabs, "Template folder (content/prefabs) whose files must exist");
    compile->callback([&] {
        code = CourseTool::Compile(a, b, prefabs ? std::optional<CourseTool::Path>(*prefabs) : std::nullopt, std::cerr);
    });

    auto* decompile = app.add_subcommand("decompile", "Write the course sources of a table");
    decompile->add_option("TABLE", a, "Table file")->required();
    decompile->add_option("DIR", b, "Sources folder to write")->required();
    decompile->callback([&] { code = CourseTool::Decompile(a, b, std::cerr); });

    auto* snapshot = app.add_subcommand("snapshot", "Course snapshot texts");
    // The nested commands need the same rule as the top level: without it a bare "snapshot" would
    // parse, run no callback and end with exit code 0 as if something had been done.
    snapshot->require_subcommand(1);
    auto* encode = snapshot->add_subcommand("encode", "Snapshot text of a course");
    encode
        ->add_option("INPUT", a,
                     "Course table (.bin, with --slot), sources folder, course source file or JSON of snapshot records")
        ->required();
    // Not required: without it slot keeps its initial 0, so a table given alone encodes its first
    // slot.
    encode->add_option("--slot", slot, "Slot to encode when INPUT is a table or a sources folder");
    encode->callback([&] { code = CourseTool::SnapshotEncode(a, slot, std::cout, std::cerr); });
    auto* decode = snapshot->add_subcommand("decode", "Print the records of a snapshot text as JSON");
    decode->add_option("TEXT", text, "Snapshot text")->required();
    decode->callback([&] { code = CourseTool::SnapshotDecode(text, std::cout, std::cerr); });

    auto* placeholders = app.add_subcommand("placeholders", "Write 110 simple placeholder course sources");
    placeholders->add_option("DIR", a, "Sources folder to write")->required();
    placeholders->callback([&] { code = CourseTool::Placeholders(a, std::cerr); });

    std::string levels;
    // The options are bound straight to the fields of this struct, so a field whose option is not
    // given keeps the default from SolveOptions. Paths go through optional strings instead, since
    // their defaults depend on where the tool lies and are worked out in the callback.
    CourseSolver::Options solveOptions;
    std::optional<std::string> outDir, contentDir, gameBinary, solveTable;
    // Owned out here and not in the callback: contentDir is set to this object's path(), so the
    // object has to live for as long as the solver may read from that folder.
    std::unique_ptr<ContentWithTable> solveContent;
    auto* solve = app.add_subcommand("solve", "Find the fewest strokes of courses by playing the game scene");
    solve->add_option("--level", levels, "Course numbers: 8, 1-20 or 1,3,5-7")->required();
    solve->add_option("--budget", solveOptions.budgetSeconds, "Seconds of search allowed per course")
        ->check(CLI::PositiveNumber);
    solve->add_option("--out", outDir, "Folder for the solution files NNN.txt (default: print only)");
    solve->add_option("--content-dir", contentDir,
                      "The game's data folder (default: share/kelvarin or build/content beside the tool)");
    solve->add_option("--course-table", solveTable,
                      "Solve the courses of this table (the course editor's Data/course110.bin) instead of the "
                      "content folder's");
    solve->add_option("--game", gameBinary,
                      "The kelvarin binary that confirms each solution (default: beside the tool)");
    solve->add_option("--jobs", solveOptions.jobs, "Courses solved at once (default: every core)")
        ->check(CLI::PositiveNumber);
    // Zero passes the check on purpose: it is the default and means that no margin is wanted. The
    // same holds for --fair-power; only negative values are turned away while parsing.
    solve
        ->add_option("--fair-yaw", solveOptions.fairYaw,
                     "Wanted yaw margin in degrees: below it, a longer solution (still 3 stars) that reaches "
                     "it, or else is wider, is preferred")
        ->check(CLI::NonNegativeNumber);
    solve->add_option("--fair-power", solveOptions.fairPower, "Wanted strength margin, as --fair-yaw")
        ->check(CLI::NonNegativeNumber);
    solve->add_flag("--widen-stored", solveOptions.widenStored,
                    "Centre the stored answer's shots first and keep it without a search when it then reaches "
                    "--fair-yaw and --fair-power");
    solve->add_flag("--extend-stored", solveOptions.extendStored,
                    "Keep the stored answer's shots but its last and search only the strokes after them (a course "
                    "whose end changed)");
    solve->callback([&] {
        const auto list = LevelsOrComplain(levels);
        if (!list) {
            code = 2;
            return;
        }
        const auto self = ToolDir();
        solveOptions.contentDir = contentDir ? std::filesystem::path(*contentDir) : ContentBeside(self);
        // The content folder has to be settled before this point, because the replacement is built
        // from it and the given table together. From here on contentDir names the combined folder,
        // so the solver needs to know nothing about the swapped table. An empty path() is how the
        // constructor reports a failure, with the reason in error(); the command then ends with 2
        // before any search.
        if (solveTable) {
            solveContent = std::make_unique<ContentWithTable>(solveOptions.contentDir, *solveTable);
            if (solveContent->path().empty()) {
                std::cerr << "kelvarin-course: solve: --course-table: " << solveContent->error() << '\n';
                code = 2;
                return;
            }
            solveOptions.contentDir = solveContent->path();
        }
        solveOptions.gameBinary = gameBinary ? std::filesystem::path(*gameBinary) : self / "kelvarin";
        // Without --out the field stays an empty path, which the solver's options define as "write
        // nothing", so the results are only printed.
        if (outDir) solveOptions.outDir = *outDir;
        // The field itself cannot tell whether the option was used, as its default of 1 is also a
        // value a user may ask for. Counting the option's appearances keeps an explicit --jobs 1
        // at one course at a time, while a call without it gets every core.
        if (solve->count("--jobs") == 0) solveOptions.jobs = EveryCore();
        code = CourseSolver::SolveAll(*list, solveOptions, std::cout);
    });

    // Taken from the game's own course count, so the default range and the help texts built from
    // it follow that constant instead of a number repeated here.
    const std::string everyLevel = "1-" + std::to_string(game::Data::CourseMaxNum);
    // Starts as the full range, and since --level is not required here the text simply stays when
    // the option is missing. The callback then parses it as it would a typed list, so the default
    // needs no path of its own.
    std::string robustLevels = everyLevel;
    RobustnessRun::Options robustOptions;
    std::optional<std::string> robustContent;
    auto* robust =
        app.add_subcommand("robust",
                           "Play courses with a fixed seed of random shots; exit 1 on a crash, a non-finite ball or a "
                           "ball that does not come to rest");
    robust->add_option("--level", robustLevels, "Course numbers: 8, 1-20 or 1,3,5-7 (default: " + everyLevel + ")");
    robust->add_option("--strokes", robustOptions.strokes, "Random shots per course (default 30)")
        ->check(CLI::PositiveNumber);
    robust->add_option("--seed", robustOptions.seed, "Seed of the shots (default 1)");
    robust
        ->add_option("--rest-limit", robustOptions.restSeconds,
                     "Game seconds a stroke may take to come to rest (default 60)")
        ->check(CLI::PositiveNumber);
    robust->add_option("--content-dir", robustContent,
                       "The game's data folder (default: share/kelvarin or build/content beside the tool)");
    robust->add_option("--jobs", robustOptions.jobs, "Courses played at once (default: every core)")
        ->check(CLI::PositiveNumber);
    robust->callback([&] {
        const auto list = LevelsOrComplain(robustLevels);
        if (!list) {
            code = 2;
            return;
        }
        const auto self = ToolDir();
        robustOptions.contentDir = robustContent ? std::filesystem::path(*robustContent) : ContentBeside(self);
        if (robust->count("--jobs") == 0) robustOptions.jobs = EveryCore();
        code = RobustnessRun::RunAll(*list, robustOptions, std::cout);
    });

    // A separate string per command, although each starts with the same range, because every
    // option needs its own variable to write to and its own default.
    std::string marginLevels = everyLevel;
    MarginCheck::Options marginOptions;
    std::optional<std::string> marginContent, marginSolutions, marginTable;
    std::unique_ptr<ContentWithTable> marginTableContent;
    auto* margins = app.add_subcommand(
        "margins",
        "Measure the margins of the stored solutions again; exit 1 when one does not clear in 3 stars "
        "or is below a floor");
    margins->add_option("--level", marginLevels, "Course numbers: 8, 1-20 or 1,3,5-7 (default: " + everyLevel + ")");
    margins->add_option("--solutions", marginSolutions, "Solutions folder (default: content/solutions)");
    margins->add_option("--content-dir", marginContent,
                        "The game's data folder (default: share/kelvarin or build/content beside the tool)");
    margins->add_option("--course-table", marginTable,
                        "Measure on the courses of this table (the course editor's) instead of the content "
                        "folder's");
    margins->add_option("--min-yaw", marginOptions.minYaw, "Fail a course whose yaw margin is below this (degrees)")
        ->check(CLI::NonNegativeNumber);
    margins->add_option("--min-power", marginOptions.minPower, "Fail a course whose strength margin is below this")
        ->check(CLI::NonNegativeNumber);
    margins
        ->add_option("--ace-min-yaw", marginOptions.aceMinYaw,
                     "The yaw floor of a course whose 3 stars need a hole in one (default: --min-yaw)")
        ->check(CLI::NonNegativeNumber);
    margins
        ->add_option("--ace-min-power", marginOptions.aceMinPower,
                     "The strength floor of a course whose 3 stars need a hole in one (default: --min-power)")
        ->check(CLI::NonNegativeNumber);
    margins->add_option("--jobs", marginOptions.jobs, "Courses measured at once (default: every core)")
        ->check(CLI::PositiveNumber);
    margins->callback([&] {
        const auto list = LevelsOrComplain(marginLevels);
        if (!list) {
            code = 2;
            return;
        }
        const auto self = ToolDir();
        marginOptions.contentDir = marginContent ? std::filesystem::path(*marginContent) : ContentBeside(self);
        // The same swap as in solve: the chosen content folder is joined with the given table, and
        // the result takes its place. The owner is declared outside the callback, so it outlives
        // the measuring that reads from it.
        if (marginTable) {
            marginTableContent = std::make_unique<ContentWithTable>(marginOptions.contentDir, *marginTable);
            if (marginTableContent->path().empty()) {
                std::cerr << "kelvarin-course: margins: --course-table: " << marginTableContent->error() << '\n';
                code = 2;
                return;
            }
            marginOptions.contentDir = marginTableContent->path();
        }
        // The default is found from the tool's folder and not from contentDir, so neither
        // --content-dir nor --course-table moves it. Two levels up from build/bin is the source
        // tree, which gives its content/solutions. A tool placed elsewhere needs --solutions.
        marginOptions.solutionsDir =
            marginSolutions ? std::filesystem::path(*marginSolutions) : self / ".." / ".." / "content" / "solutions";
        if (margins->count("--jobs") == 0) marginOptions.jobs = EveryCore();
        code = MarginCheck::RunAll(*list, marginOptions, std::cout);
    });

    std::string curveLevels = everyLevel;
    DifficultyCurve::Options curveOptions;
    std::optional<std::string> curveContent, curveSolutions;
    auto* curve = app.add_subcommand(
        "curve",
        "Replay each stored solution with every shot varied at random (fixed seed) and print, per block of ten "
        "courses, the share that still clears in 3 stars; exit 1 when the blocks do not fall");
    curve->add_option("--level", curveLevels, "Course numbers: 8, 1-20 or 1,3,5-7 (default: " + everyLevel + ")");
    curve->add_option("--solutions", curveSolutions, "Solutions folder (default: content/solutions)");
    curve->add_option("--content-dir", curveContent,
                      "The game's data folder (default: share/kelvarin or build/content beside the tool)");
    curve->add_option("--variants", curveOptions.variants, "Varied replays per course (default 24)")
        ->check(CLI::PositiveNumber);
    curve->add_option("--yaw", curveOptions.yawSpread, "Degrees a shot may turn either way (default 1.5)")
        ->check(CLI::NonNegativeNumber);
    // A share of the shot's own strength, not an absolute amount. It is held to 0..1 because a
    // share above 1, taken off the shot, would leave a strength below zero.
    curve
        ->add_option("--power", curveOptions.powerSpread,
                     "Share of a shot's strength it may change either way (default 0.08)")
        ->check(CLI::Range(0.0f, 1.0f));
    curve->add_option("--seed", curveOptions.seed, "Seed of the variations (default 1)");
    curve->add_option("--max-rise", curveOptions.maxRise, "Points a block may rise over the one before (default 5)")
        ->check(CLI::NonNegativeNumber);
    curve->add_option("--jobs", curveOptions.jobs, "Courses replayed at once (default: every core)")
        ->check(CLI::PositiveNumber);
    curve->callback([&] {
        const auto list = LevelsOrComplain(curveLevels);
        if (!list) {
            code = 2;
            return;
        }
        const auto self = ToolDir();
        curveOptions.contentDir = curveContent ? std::filesystem::path(*curveContent) : ContentBeside(self);
        // The stored solutions are looked for as in margins, two folders above the tool, whatever
        // content folder is used for the replays.
        curveOptions.solutionsDir =
            curveSolutions ? std::filesystem::path(*curveSolutions) : self / ".." / ".." / "content" / "solutions";
        if (curve->count("--jobs") == 0) curveOptions.jobs = EveryCore();
        code = DifficultyCurve::RunAll(*list, curveOptions, std::cout);
    });

    int playLevel = 0;
    std::vector<std::string> playShots;
    std::optional<std::string> playContent;
    auto* playCmd = app.add_subcommand(
        "play",
        "Play a course with shot lists in the game scene, headless; one line per list: the end and where the "
        "ball rests");
    // A single number and not a list, so the parser can check the range itself and a bad value
    // never reaches the callback.
    playCmd->add_option("--level", playLevel, "Course number 1..100")->required()->check(CLI::Range(1, 100));
    playCmd->add_option("--shots", playShots, "Shot lists YAW:POWER;YAW:POWER;... (the option repeats)")->required();
    playCmd->add_option("--content-dir", playContent,
                        "The game's data folder (default: share/kelvarin or build/content beside the tool)");
    playCmd->callback([&] {
        const auto content = playContent ? std::filesystem::path(*playContent) : ContentBeside(ToolDir());
        // One scratch folder serves all the lists, which are played one after the other, and it is
        // released when the callback ends, on the early return too.
        ScratchDir scratch("kelvarin-play-");
        for (const auto& list : playShots) {
            std::string error;
            // The lists are parsed as their turn comes, so a bad third list stops the command with
            // 2 after the results of the first two were printed.
            const auto shots = game::ShotBot::ParseShots(list, error);
            if (!shots) {
                std::cerr << "kelvarin-course: --shots " << list << ": " << error << '\n';
                code = 2;
                return;
            }
            const PlayOutcome o = CoursePlay::Play(content, scratch.path(), playLevel, *shots);
            std::cout << list << ' ' << o.phase << ' ' << o.hits << ' ' << o.stars << ' ' << o.ball.x << ' ' << o.ball.y
                      << ' ' << o.ball.z << '\n';
            // Only a play that could not be carried out counts as a failure. A list that ends in
            // GameOver or with the ball still in play is a valid answer and leaves the code at 0.
            // The loop goes on after an error, so the remaining lists still get their lines.
            if (o.phase == "Error") code = 1;
        }
    });

    std::string solutionsDir;
    auto* check =
        app.add_subcommand("check-solutions", "Parse every solution file NNN.txt of a folder; exit 1 on errors");
    check->add_option("DIR", solutionsDir, "Solutions folder (content/solutions)")->required();
    check->callback([&] {
        int files = 0, bad = 0;
        std::error_code ec;
        // With the error_code overload a folder that cannot be opened yields an empty range, so
        // the loop does not run and ec is reported below it. An error while stepping to the next
        // entry is thrown instead and ends in main's handler, also with 2.
        for (const auto& entry : std::filesystem::directory_iterator(solutionsDir, ec)) {
            if (entry.path().extension() != ".txt") continue;
            ++files;
            std::string error;
            // A bad file is reported and counted but does not stop the loop, so one run names
            // every file that needs attention. The parsed shots are dropped; only whether the
            // parse worked matters.
            if (!SolutionFile::Read(entry.path(), error)) {
                std::cerr << error << '\n';
                ++bad;
            }
        }
        if (ec) {
            std::cerr << "kelvarin-course: " << solutionsDir << ": " << ec.message() << '\n';
            code = 2;
            return;
        }
        std::cout << solutionsDir << ": " << files << " solution files, " << bad << " with errors\n";
        // A folder without any solution files has no errors either and gives 0; the printed count
        // is what shows that nothing was checked.
        code = bad == 0 ? 0 : 1;
    });

    try {
        // The callbacks run inside this call, so exceptions thrown by the commands arrive here as
        // well as those of the parser. ParseError has to be caught first, because it is a
        // std::exception too and the second handler would swallow it. --help also comes this way:
        // app.exit prints the help and returns 0 for it, and an error code for real mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const std::exception& e) {
        std::cerr << "kelvarin-course: " << e.what() << '\n';
        return 2;
    }
    return code;
}
