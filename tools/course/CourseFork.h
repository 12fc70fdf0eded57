// A course built once and played many times, each play starting from exactly the state the
// build left. Start-up and the course build (about half of a short play) happen once; every
// play then runs in a forked child process, whose memory is a copy-on-write image of the
// built course, so the ball, the tee and stroke counters, moving pieces, triggers, chests,
// timers, the World's clocks, random source and physics caches all start as they were, bit
// for bit, and nothing a play changes reaches the next one. The child sends the outcome back
// through a pipe and exits without tearing its World down.
//
// An observer of the frames runs in the child too; what it finds goes into a plain state
// record that comes back with the outcome (a closure's captures would stay in the child).
// A play falls back to a fresh in-process play (CoursePlay::Play), with the same result,
// when the course could not be built (its outcome is then the fresh play's error), when an
// observer keeps what it finds in its captures, or when the child fails or stops answering.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "tools/course/CoursePlay.h"
#include "tools/course/SolverTypes.h"

namespace boot {
class Game;
}
namespace engine {
class World;
}
namespace game {
class ShotBot;
class TrajectoryHash;
}  // namespace game

class CourseFork {
public:
    /// Boots the game on course `level` (1..100) and runs its first frame, which builds the
    /// course. `dataDir` is a scratch folder for the cache; it must outlive the snapshot.
    /// `atOnce` (at least 1) is how many plays PlayAll runs side by side, each on a core.
    CourseFork(std::filesystem::path contentDir, std::filesystem::path dataDir, int level, int atOnce = 1);
    ~CourseFork();
    CourseFork(const CourseFork&) = delete;
    CourseFork& operator=(const CourseFork&) = delete;

    /// Plays `shots` from the built course: the outcome a fresh CoursePlay::Play gives. With
    /// `observe` the play is a fresh one in this process.
    PlayOutcome Play(const Shots& shots, const CoursePlay::FrameObserver& observe = {});
    /// Plays every line of `lines` as Play would, up to `atOnce` of them at the same time;
    /// the outcomes in the order of `lines`.
    std::vector<PlayOutcome> PlayAll(const std::vector<Shots>& lines);
    /// How many plays PlayAll runs at once.
    int atOnce() const { return atOnce_; }

    /// Called after every frame with the play's state record; false ends the play there.
    template <class State>
    using StateObserver = std::function<bool(engine::World&, const game::ShotBot&, State&)>;
    /// Plays `shots` from the built course with `observe` called after every frame, as a fresh
    /// play with that observer would, `state` ending as the observer left it.
    template <class State>
    PlayOutcome Play(const Shots& shots, State& state, const StateObserver<State>& observe) {
        static_assert(std::is_trivially_copyable_v<State>, "the record comes back from the child as bytes");
        const CoursePlay::FrameObserver bound = [&](engine::World& w, const game::ShotBot& b) {
            return observe(w, b, state);
        };
        PlayOutcome out;
        if (game_ != nullptr && PlayInChild(shots, bound, &state, sizeof state, out)) {
            ++snapshotPlays_;
            return out;
        }
        ++freshPlays_;
        return CoursePlay::Play(contentDir_, dataDir_, level_, shots, bound);
    }

    /// True when plays start from the built course (else every play is a fresh one).
    bool built() const { return game_ != nullptr; }
    /// Plays so far that ran from the built course.
    int snapshotPlays() const { return snapshotPlays_; }
    /// Plays so far that had to be fresh ones.
    int freshPlays() const { return freshPlays_; }

private:
    /// The play in a child process, `observe` (may be empty) called there after every frame
    /// and the `stateSize` bytes at `state` sent back with the outcome; false (and nothing
    /// changed here) when the child gave no answer.
    bool PlayInChild(const Shots& shots, const CoursePlay::FrameObserver& observe, void* state, size_t stateSize,
                     PlayOutcome& out);

    /// A single-threaded process, forked from the built course, that forks each plain play.
    struct Keeper {
        int pid = -1;  ///< -1: none (never started, or stopped after a broken answer)
        int fd = -1;   ///< this side of the socket to it
    };
    /// Forks a keeper; one with pid -1 when that failed.
    Keeper StartKeeper();
    /// Ends a keeper and forgets it.
    static void StopKeeper(Keeper& k);
    /// Hands a keeper one plain play; false (and the keeper stopped) when it would not take it.
    static bool SendToKeeper(Keeper& k, const Shots& shots);
    /// The keeper's answer to the play it was handed; false when it refused the play, and false
    /// with the keeper stopped when no answer came.
    static bool ReceiveFromKeeper(Keeper& k, PlayOutcome& out);
    /// A plain play through the first keeper; false (and the keeper gone) when it gave no answer.
    bool PlayInKeeper(const Shots& shots, PlayOutcome& out);

    std::filesystem::path contentDir_;
    std::filesystem::path dataDir_;
    int level_;
    std::unique_ptr<boot::Game> game_;
    game::ShotBot* bot_ = nullptr;
    const game::TrajectoryHash* trajectory_ = nullptr;
    PlayOutcome firstFrame_;  ///< what the first frame found (the finite check)
    int atOnce_ = 1;
    std::vector<Keeper> keepers_;  ///< the first serves Play; PlayAll uses them all
    bool spawned_ = false;         ///< the keepers past the first have been started
    int snapshotPlays_ = 0;
    int freshPlays_ = 0;
};
