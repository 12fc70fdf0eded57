// The solver's search of one course, in this process: it keeps the best few resting
// places per stroke, tries a ring of yaws and strengths from each, refines round the
// near misses, and of the first stroke count that clears widens the best surrounded
// clearing shots (each moved to the middle of what still clears) and keeps the widest.
// The course is built once per search and every play starts from that build (CourseSnapshot),
// with the outcome of a fresh game scene and in-memory save (CoursePlay::Play).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tools/course/SolverTypes.h"

class ShotSearch {
public:
    /// What the search needs of the course record.
    struct Facts {
        engine::Vec3 tee{0}, cup{0};  ///< where the tee and the cup are
        int star3 = 1;                ///< the most strokes that still give 3 stars
    };

    /// How far a sequence's shots may vary with the same result. Its score is the smaller of
    /// the two margins, each as a share of the largest measured (4 degrees, strength 1), so
    /// a wide yaw cannot make up for a knife-edge strength.
    struct Margins {
        float yaw = 0;    ///< degrees
        float power = 0;  ///< strength
        /// The smaller normalised margin, 0..1.
        float Score() const { return std::min(yaw / 4.0f, power / 1.0f); }
        /// Both normalised margins added: breaks ties of Score.
        float Sum() const { return yaw / 4.0f + power / 1.0f; }
    };

    /// A clearing sequence and its margins.
    struct Found {
        Shots shots;
        Margins margins;
    };

    /// The tee, cup and 3-star limit of course `level` (1..100) from the built table;
    /// nullopt with `error` when the table or the course cannot be read or has no cup.
    static std::optional<Facts> ReadFacts(const std::filesystem::path& contentDir, int level, std::string& error);

    /// A search of course `level`; its clock (options.budgetSeconds) starts now.
    ShotSearch(int level, const SolveOptions& options, const Facts& facts);
    ~ShotSearch();
    ShotSearch(const ShotSearch&) = delete;
    ShotSearch& operator=(const ShotSearch&) = delete;

    /// One play of the course with these shots, counted in plays().
    PlayOutcome Play(const Shots& shots);
    /// The fewest strokes within the 3-star limit with the widest margins found in the
    /// budget (or, when those fall short of options.fairYaw/fairPower, a longer one that
    /// reaches them or is wider); nullopt when none clears.
    std::optional<Found> Run();
    /// The margins of a clearing sequence of `strokes` shots, on the ladders 0.1..4 degrees
    /// and 0.05..1 strength (every shot moved either way, one at a time, the later as stored).
    Margins Measure(const Shots& shots, int strokes);
    /// Seconds since the search started.
    double seconds() const;
    /// Plays simulated so far.
    int plays() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
