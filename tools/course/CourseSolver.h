// `kelvarin-course solve`: finds the fewest strokes that clear a course by playing the
// real game scene in this process, headless, with the shot bot the game's --shots
// drives (same templates, same fixed step, a fresh scene and a fresh in-memory save for
// every try). The search itself is ShotSearch: of the fewest-stroke solutions it keeps
// the one with the widest margins. The best sequence is confirmed by the game binary
// itself before it is written. Several courses are solved in parallel, one child process
// per course.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class World;
}
#include "game/play/ShotBot.h"

class CourseSolver {
public:
    using Shots = std::vector<game::ShotBot::Shot>;

    struct Options {
        double budgetSeconds = 120;        ///< wall time allowed per course
        std::filesystem::path contentDir;  ///< the game's data (build/content)
        std::filesystem::path outDir;      ///< where NNN.txt goes; empty: write nothing
        std::filesystem::path gameBinary;  ///< the kelvarin binary that confirms a solution
        int jobs = 1;                      ///< courses solved at once
        /// Wanted margins (degrees, strength); 0: none. When the fewest-stroke solution is
        /// narrower, longer lines (still 3 stars) are searched and one is kept if it reaches them or is wider.
        float fairYaw = 0, fairPower = 0;
        /// A known answer (Solve reads it from outDir's file): kept unless a wider one of the
        /// same strokes is found.
        Shots previous;
    };

    /// The end of one play.
    struct Outcome {
        std::string phase;  ///< "GameClear", "GameOver", "GamePlay", or "Error"
        int hits = 0;
        int stars = 0;
        engine::Vec3 ball{0};  ///< where the ball ended
        bool finite = true;    ///< the ball's position stayed a finite number
        int64_t frames = 0;
        int shotsDone = 0;  ///< shots the bot injected (a shot with the ball off screen counts)
        bool cleared() const { return phase == "GameClear"; }
    };

    struct Report {
        int level = 0;  ///< course number 1..100
        bool solved = false;
        int strokes = 0;
        float yawMargin = 0;    ///< degrees every shot may turn either way with the same result
        float powerMargin = 0;  ///< strength every shot may change either way with the same result
        double seconds = 0;
        int plays = 0;  ///< plays simulated
        Shots shots;
        std::string error;  ///< why it is not solved
    };

    /// Plays course `level` (1..100) with `shots` in this process. `dataDir` is a scratch
    /// folder for the cache (the save itself lives in memory).
    static Outcome Play(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, int level,
                        const Shots& shots);
    /// Called after every frame of a play with the world and its shot bot; false ends the play there.
    using FrameObserver = std::function<bool(engine::World&, const game::ShotBot&)>;
    /// As Play above, with `observe` called after every frame.
    static Outcome Play(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, int level,
                        const Shots& shots, const FrameObserver& observe);
    /// Plays the shots through the game binary (--headless --print-result) in a fresh data folder.
    static Outcome PlayBinary(const std::filesystem::path& gameBinary, const std::filesystem::path& contentDir,
                              int level, const Shots& shots);
    /// Searches course `level` within the budget; writes the solution when solved and outDir is set.
    static Report Solve(int level, const Options& options);
    /// Solves every level, `options.jobs` at a time in child processes; one line per course
    /// on `out`. Returns the exit code: 0 when every course was solved, 1 otherwise.
    static int SolveAll(const std::vector<int>& levels, const Options& options, std::ostream& out, std::ostream& err);
    /// Runs `child(level)` for every level in a child process of its own, `jobs` at a time
    /// (the game keeps its state in process-wide singletons, and a course that crashes
    /// takes only its own child down). Returns how many children failed (false or crashed);
    /// a crash is named on `err`.
    static int ForEachCourse(const std::vector<int>& levels, int jobs, const std::function<bool(int)>& child,
                             std::ostream& err);
    /// One report per course: its text (a line or more) and whether the course passed.
    using CourseReport = std::function<std::pair<std::string, bool>(int)>;
    /// ForEachCourse with `report`, each course's text written whole to stdout as its child
    /// ends it; the exit status of the run, 0 when every course passed, else 1.
    static int ReportEach(const std::vector<int>& levels, int jobs, const CourseReport& report, std::ostream& out,
                          std::ostream& err);
    /// "8", "1-20" or "1,3,5-7" -> course numbers 1..100; nullopt with `error` on a bad list.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, std::string& error);
    /// The one-line summary of a report.
    static std::string ReportLine(const Report& r);
};
