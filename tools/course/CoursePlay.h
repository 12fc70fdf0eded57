// One play of a course with a shot list, headless, as the game binary's --shots plays it:
// in this process through the game's one start-up (boot::Game, a fresh World and an
// in-memory save each time, safe to run on several threads at once), or through the game
// binary itself, which confirms what the in-process plays found.
#pragma once

#include <filesystem>
#include <functional>

#include "tools/course/SolverTypes.h"

namespace boot {
struct BootOptions;
class Game;
}  // namespace boot
namespace engine {
class World;
}
namespace game {
class TrajectoryHash;
}

class CoursePlay {
public:
    /// Called after every frame of a play with the world and its shot bot; false ends the play there.
    using FrameObserver = std::function<bool(engine::World&, const game::ShotBot&)>;

    /// Plays course `level` (1..100) with `shots` in this process, `observe` (may be empty)
    /// called after every frame. `dataDir` is a scratch folder for the cache (the save itself
    /// lives in memory). The play ends when the game quits, `observe` says so or the bot's
    /// frame limit passes.
    static PlayOutcome Play(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, int level,
                            const Shots& shots, const FrameObserver& observe = {});
    /// The start-up of an in-process play of course `level`: headless, in-memory store, the game scene first.
    static boot::BootOptions Options(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                                     int level);
    /// Runs a started game with its bot to the end of the play (as Play does) and reads the
    /// outcome; `out` carries what earlier frames of the same play found. With `runFrames`
    /// false (an observer ended the play already) it only reads the outcome.
    static PlayOutcome RunToEnd(boot::Game& game, const game::ShotBot& bot, const game::TrajectoryHash& trajectory,
                                const FrameObserver& observe, PlayOutcome out = {}, bool runFrames = true);
    /// Marks `out` not finite when the ball's position in `world` is not a finite number.
    static void CheckFinite(engine::World& world, PlayOutcome& out);
    /// Plays the shots through the game binary (--headless --print-result) in a fresh data folder.
    static PlayOutcome PlayBinary(const std::filesystem::path& gameBinary, const std::filesystem::path& contentDir,
                                  int level, const Shots& shots);
};
