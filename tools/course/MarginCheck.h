// `kelvarin-course margins`: measures the stored solution of each course again, in the
// real game scene, on the solver's ladders (each shot turned or made stronger and weaker,
// one at a time, the later shots as stored). A solution's header states its margins, but
// lines found by hand state what their finder measured; this is the check that does not
// take their word for it, and with a floor it fails the courses a player cannot repeat.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class MarginCheck {
public:
    struct Options {
        std::filesystem::path contentDir;    ///< the game's data (build/content)
        std::filesystem::path solutionsDir;  ///< content/solutions
        float minYaw = 0;                    ///< degrees; a course below it fails
        float minPower = 0;                  ///< strength; a course below it fails
        /// The floors of a course whose 3 stars need a hole in one (type 1), where one shot
        /// carries the whole line; negative: the same as minYaw and minPower.
        float aceMinYaw = -1, aceMinPower = -1;
        int jobs = 1;  ///< courses measured at once
    };

    struct Report {
        int level = 0;
        int strokes = 0;
        bool ace = false;                    ///< 3 stars need a hole in one: the ace floors apply
        float floorYaw = 0, floorPower = 0;  ///< the floors this course was judged against
        float yaw = 0, power = 0;            ///< measured margins
        bool stated = false;                 ///< the header states margins
        float statedYaw = 0, statedPower = 0;
        int plays = 0;
        std::string error;  ///< unreadable, unbuildable or not clearing in 3 stars
        bool fair = true;   ///< at or above both floors
        bool ok() const { return error.empty() && fair; }
    };

    /// Measures the stored solution of course `level` (1..100) in this process.
    static Report Run(int level, const Options& options);
    /// One line: the measured margins, the stated ones when they differ, and the verdict.
    static std::string ReportText(const Report& r);
    /// Measures every course of `levels` on `options.jobs` worker threads; 0 when all are ok, else 1.
    static int RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out);
};
