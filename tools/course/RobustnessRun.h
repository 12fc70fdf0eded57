// `kelvarin-course robust`: plays every course with a fixed seed of random shots (any
// yaw, any strength) through the real game scene, headless, restarting the course on a
// clear or a game over as Retry does, and reports what a course must never do: crash,
// put the ball at a position that is not a finite number, or keep it rolling longer than
// the rest limit after a stroke. Courses run side by side on worker threads, each play in a
// World of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/course/CourseSolver.h"

class RobustnessRun {
public:
    struct Options {
        std::filesystem::path contentDir;  ///< the game's data (build/content)
        int strokes = 30;                  ///< random shots per course
        uint32_t seed = 1;                 ///< with the course number, fixes every shot
        double restSeconds = 60;           ///< game time a stroke may take to come to rest
        int jobs = 1;                      ///< courses played at once
    };

    struct Report {
        int level = 0;
        int shots = 0;  ///< shots played
        int plays = 0;  ///< starts of the course (the first and every retry)
        int clears = 0;
        int gameOvers = 0;
        double longestRest = 0;             ///< game seconds of the slowest stroke to come to rest
        std::vector<std::string> problems;  ///< one line each: the stroke, what went wrong, where
        bool ok() const { return problems.empty(); }
    };

    /// The random shots of course `level`: the same for the same seed on every machine.
    static CourseSolver::Shots RandomShots(int level, const Options& options);
    /// Plays course `level` (1..100) in this process.
    static Report Run(int level, const Options& options);
    /// The one-line summary of a report (problems follow on their own lines).
    static std::string ReportText(const Report& r);
    /// Runs every level, `options.jobs` at a time; exit code 0 when no course had a problem.
    static int RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out);
};
