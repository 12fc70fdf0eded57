// `kelvarin-course curve`: how forgiving each block of ten courses is. Every shot of a
// course's stored line is varied at random (a fixed seed) by up to a yaw and a share of its
// strength either way, as a player's hand varies, and the share of the varied replays that
// still clear in 3 stars is summed per block. A set a person can master starts forgiving
// and ends hardest, without a block that is suddenly easier than the one before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/course/SolverTypes.h"

class DifficultyCurve {
public:
    struct Options {
        std::filesystem::path contentDir;    ///< the game's data (build/content)
        std::filesystem::path solutionsDir;  ///< content/solutions
        int variants = 24;                   ///< varied replays per course
        float yawSpread = 1.5f;              ///< degrees a shot may turn either way
        float powerSpread = 0.08f;           ///< share of a shot's strength it may change either way
        uint32_t seed = 1;                   ///< with the course number, fixes every variant
        float maxRise = 5;                   ///< percentage points a block may rise over the one before
        int jobs = 1;                        ///< courses replayed at once
    };

    /// One course's replays.
    struct CourseResult {
        int level = 0;
        int clears = 0;     ///< variants that cleared in 3 stars
        int variants = 0;   ///< variants played
        std::string error;  ///< the stored line is missing or unreadable
    };

    /// The courses `first`..`last` of one block of ten and their replays together.
    struct Block {
        int first = 0, last = 0;
        int courses = 0;  ///< courses measured in it
        int clears = 0, variants = 0;
        /// Percentage of the block's varied replays that cleared in 3 stars; 0 without any.
        double Share() const { return variants == 0 ? 0.0 : 100.0 * clears / variants; }
    };

    /// The `variants` varied copies of `stored` for course `level`: the same on every
    /// machine for the same seed, each yaw within yawSpread of the stored one and each
    /// strength within powerSpread of it (as a share), on the two-decimal grid of the files.
    static std::vector<Shots> Variants(const Shots& stored, int level, const Options& options);
    /// Replays the varied lines of course `level` (1..100) in this process.
    static CourseResult Run(int level, const Options& options);
    /// The results grouped by blocks of ten (1-10, 11-20, ...), in course order; courses
    /// with an error are left out of their block's figures.
    static std::vector<Block> Blocks(const std::vector<CourseResult>& results);
    /// Why the blocks do not make a falling curve: a block that rises more than maxRise
    /// points over the one before, a last block that is not the hardest, a last block no
    /// harder than the first. Empty when the curve falls (or has fewer than two blocks).
    static std::vector<std::string> ShapeFaults(const std::vector<Block>& blocks, float maxRise);
    /// The table: one row per block with its courses and share, in a fixed layout.
    static std::string TableText(const std::vector<Block>& blocks);
    /// Replays every course of `levels` on `options.jobs` threads, prints each course's
    /// count, the table and the verdict; 0 when no course failed and the curve falls, else 1.
    static int RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out);
};
