// The records the course solver, its search and its plays share: a shot list, the search's
// options and the end of one play. Their own header, so the search (ShotSearch) and the
// solver that drives it (CourseSolver) need not include each other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/play/ShotBot.h"

/// The shots of one play, in order.
using Shots = std::vector<game::ShotBot::Shot>;

struct SolveOptions {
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
    /// With wanted margins: centre the known answer's shots first and keep it without a
    /// search when it then reaches them, though a line of fewer strokes may exist.
    bool widenStored = false;
    /// Keep every shot of the known answer but its last and search only the strokes after
    /// them: for a course whose end was changed and whose way there was not.
    bool extendStored = false;
};

/// The end of one play.
struct PlayOutcome {
    std::string phase;  ///< "GameClear", "GameOver", "GamePlay", or "Error"
    int hits = 0;
    int stars = 0;
    engine::Vec3 ball{0};  ///< where the ball ended
    bool finite = true;    ///< the ball's position stayed a finite number
    int64_t frames = 0;
    int shotsDone = 0;        ///< shots the bot injected (a shot with the ball off screen counts)
    uint64_t trajectory = 0;  ///< the ball's trajectory hash (game::TrajectoryHash); 0 from the game binary
    int64_t steps = 0;        ///< physics steps of the play; 0 from the game binary
    bool cleared() const { return phase == "GameClear"; }
};
