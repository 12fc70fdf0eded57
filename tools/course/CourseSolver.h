// `kelvarin-course solve`: finds the fewest strokes that clear a course by playing the
// real game scene in this process, headless, with the shot bot the game's --shots
// drives (same templates, same fixed step, a fresh World and a fresh in-memory save for
// every try; see CoursePlay). The search itself is ShotSearch: of the fewest-stroke
// solutions it keeps the one with the widest margins. The best sequence is confirmed by
// the game binary itself before it is written. Several courses are solved at once, one
// worker thread per course, each with Worlds of its own.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/course/SolverTypes.h"

class CourseSolver {
public:
    using Shots = ::Shots;
    using Options = SolveOptions;
    using Outcome = PlayOutcome;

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

    /// Searches course `level` within the budget; writes the solution when solved and outDir is set.
    static Report Solve(int level, const Options& options);
    /// Solves every level, `options.jobs` at a time on worker threads; one line per course
    /// on `out`. Returns the exit code: 0 when every course was solved, 1 otherwise.
    static int SolveAll(const std::vector<int>& levels, const Options& options, std::ostream& out);
    /// Runs `work(level)` for every level on `jobs` worker threads (at least one), each level
    /// once, in no fixed order; `work` must be safe to call from several threads (a play's
    /// World and save are its own). Returns how many calls answered false.
    static int ForEachCourse(const std::vector<int>& levels, int jobs, const std::function<bool(int)>& work);
    /// One report per course: its text (a line or more) and whether the course passed.
    using CourseReport = std::function<std::pair<std::string, bool>(int)>;
    /// ForEachCourse with `report`, each course's text written whole to `out` as its course
    /// ends; the exit status of the run, 0 when every course passed, else 1.
    static int ReportEach(const std::vector<int>& levels, int jobs, const CourseReport& report, std::ostream& out);
    /// "8", "1-20" or "1,3,5-7" -> course numbers 1..100; nullopt with `error` on a bad list.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, std::string& error);
    /// The one-line summary of a report.
    static std::string ReportLine(const Report& r);
};
