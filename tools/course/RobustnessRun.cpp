/*
 * Turns a course number and a seed into a list of shots and spends that list over as many plays of
 * the course as it takes. Each play is handed the shots still unspent, and an observer called
 * during the play fills a small plain record of releases, rests and the ball's last position.
 * After the play that record and the outcome become counters and problem texts, and the list
 * advances by the shots really made. The course's piece list is read once beforehand, only to name
 * the place where something went wrong. One report is built per course, then turned into text.
 */
#include "tools/course/RobustnessRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "tools/course/CourseFork.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseTool.h"
#include "tools/course/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

struct Piece {
    std::string name;
    engine::Vec3 position{0};
};

// Returns an empty list when the table or the course cannot be read, and the error text is
// dropped: problems then say "no piece" but the run itself goes on. A level of 0 becomes a huge
// index when cast to size_t, so the size test rejects it too.
std::vector<Piece> CoursePieces(const fs::path& contentDir, int level) {
    std::vector<Piece> pieces;
    std::string error;
    const auto table = CourseTool::Load(contentDir / "course110.bin", error);
    if (!table || size_t(level - 1) >= table->courseDataList.size() || !table->courseDataList[size_t(level - 1)]) {
        return pieces;
    }
    const CourseData& cd = *table->courseDataList[size_t(level - 1)];
    for (size_t i = 0; i < cd.PieceCount() && i < cd.prefabPositionList.size(); ++i) {
        pieces.push_back({cd.prefabNameList[i], cd.prefabPositionList[i].Vec3()});
    }
    return pieces;
}

// Which piece a problem happened on: the nearest by ground distance, walls only when
// nothing else is near (a ball stuck on a wall is on the tile beside it first).
std::string NearestPiece(const std::vector<Piece>& pieces, engine::Vec3 at) {
    const Piece* best = nullptr;
    float bestD = 0;
    // The best piece carries over from the first pass to the second. A tile 1.4 away ends the
    // search even if a wall is 0.3 away; with the nearest tile at 2.0, a wall at 1.2 replaces it,
    // but a wall at 2.5 does not.
    for (bool walls : {false, true}) {
        for (const Piece& p : pieces) {
            if ((p.name == "Wall" || p.name == "WallLong" || p.name == "Rail") != walls || p.name == "CameraTarget") {
                continue;
            }
            const float d = std::hypot(p.position.x - at.x, p.position.z - at.z);
            if (best == nullptr || d < bestD) {
                best = &p;
                bestD = d;
            }
        }
        if (best != nullptr && bestD < 1.5f) break;
    }
    if (best == nullptr) return "no piece";
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s at (%g, %g, %g)", best->name.c_str(), double(best->position.x),
                  double(best->position.y), double(best->position.z));
    return buf;
}

std::string Where(engine::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

bool Finite(engine::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

CourseSolver::Shots RobustnessRun::RandomShots(int level, const Options& options) {
    // The engine's own mapping of the generator's words, not std's distributions, whose
    // results differ between standard libraries.
    std::mt19937 rng(options.seed * 1000003u + uint32_t(level));
    // A 32-bit word divided by 2^32 lies in [0, 1), so 1 is never reached and the yaw below stops
    // at 359.99. A word of 2147483648 gives 0.5, hence yaw 180.
    auto unit = [&] { return double(rng()) / 4294967296.0; };
    CourseSolver::Shots shots;
    for (int i = 0; i < options.strokes; ++i) {
        // Yaw is drawn before power, two words a stroke. Swapping or adding a draw changes the
        // shots a seed stands for, while raising the stroke count only appends to them.
        const float yaw = float(std::floor(unit() * 36000.0) / 100.0);
        const float power = float(std::round((0.3 + unit() * (game::Ball::kMaxPower - 0.3)) * 100.0) / 100.0);
        shots.push_back({yaw, power});
    }
    return shots;
}

RobustnessRun::Report RobustnessRun::Run(int level, const Options& options) {
    Report r;
    r.level = level;
    const auto pieces = CoursePieces(options.contentDir, level);
    const CourseSolver::Shots all = RandomShots(level, options);
    // Declared before the course, so destroyed after it: the folder outlives the CourseFork that
    // is given its path.
    ScratchDir scratch("kelvarin-robust-");
    CourseFork course(options.contentDir, scratch.path(), level);  // built once for every play
    size_t next = 0;
    // `next` counts the shots already spent. Every pass either raises it by at least one or leaves
    // the loop, so the run ends; a play cut short by a stall or a broken position is followed by a
    // fresh one with the remaining shots.
    while (next < all.size()) {
        const CourseSolver::Shots shots(all.begin() + long(next), all.end());
        // A stroke's time runs from its release to the next release or the end of the
        // play: the bot shoots again as soon as the ball rests. The record is plain data, as
        // the play may run in a child process that sends it back.
        struct Watch {
            int seen = 0;
            double releasedAt = 0;
            bool stalled = false, broken = false, rested = false;
            int restFrames = 0;
            engine::Vec3 last{0};
            double longestRest = 0;
        } watch;
        const CourseFork::StateObserver<Watch> observe = [&options](engine::World& world, const game::ShotBot& bot,
                                                                    Watch& w) {
            const double now = world.time().time();
            if (bot.shotsDone() > w.seen) {
                w.seen = bot.shotsDone();
                w.releasedAt = now;
                w.rested = false;
                w.restFrames = 0;
            }
            const game::GameController* gc = world.FindObjectOfType<game::GameController>();
            if (gc == nullptr || gc->myBall == nullptr) return true;
            const engine::Vec3 p = gc->myBall->transform().position();
            if (!Finite(p)) {
                w.broken = true;
                return false;
            }
            // Stored only after the finite test, so a broken ball is reported at its last finite
            // position.
            w.last = p;
            const bool ended = gc->flagGameClear || gc->flagGameOver;
            // Rest as the bot sees it (a few still frames), once the hit has had time to move the ball.
            w.restFrames = gc->myBall->CheckBallStop() || ended ? w.restFrames + 1 : 0;
            // `rested` lets each stroke be timed once. The end of the play counts as rest above,
            // so a stroke that finishes the course can be timed as well.
            if (w.seen > 0 && !w.rested && w.restFrames >= 3 && now - w.releasedAt > 0.2) {
                w.rested = true;
                w.longestRest = std::max(w.longestRest, now - w.releasedAt);
            }
            // The clock is not stopped by rest, so a ball that lies still without a new release
            // stalls too. With a limit of 60, a stroke released at 12 s stalls once the time
            // passes 72 s; `rested` later picks the wording.
            if (w.seen > 0 && !ended && now - w.releasedAt > options.restSeconds) {
                w.stalled = true;
                return false;
            }
            return true;
        };
        const PlayOutcome o = course.Play(shots, watch, observe);
        r.longestRest = std::max(r.longestRest, watch.longestRest);
        const int seen = watch.seen;
        const bool stalled = watch.stalled, broken = watch.broken, rested = watch.rested;
        const engine::Vec3 last = watch.last;
        ++r.plays;
        if (o.phase == "Error") {
            r.problems.push_back("the course cannot be played (the game scene reports an error)");
            break;
        }
        // Strokes are numbered from 1 across all plays. With 12 shots spent and 3 released in this
        // play it is stroke 15; trouble before the first release counts towards the coming one,
        // stroke 13.
        const int stroke = int(next) + std::max(seen, 1);
        if (broken || !o.finite) {
            r.problems.push_back("stroke " + std::to_string(stroke) +
                                 ": the ball's position is not a finite number; last seen at " + Where(last) + " on " +
                                 NearestPiece(pieces, last));
        } else if (stalled) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g s", options.restSeconds);
            r.problems.push_back(
                "stroke " + std::to_string(stroke) + ": " +
                (rested ? "the ball rests but the play does not go on within " : "the ball is still moving after ") +
                buf + " at " + Where(last) + " on " + NearestPiece(pieces, last));
        }
        if (o.phase == "GameClear") ++r.clears;
        if (o.phase == "GameOver") ++r.gameOvers;
        // Must leave the loop here: with no shot made `next` would not move, and the same play
        // would repeat forever.
        if (o.shotsDone <= 0) {
            r.problems.push_back("stroke " + std::to_string(next + 1) + ": the play ended (" + o.phase +
                                 ") before any shot was made");
            break;
        }
        next += size_t(o.shotsDone);
        r.shots += o.shotsDone;
        // A play still in "GamePlay" is normal once the list is used up. With shots left, and no
        // stall or broken position to explain it, the course is given up instead of restarted.
        if (!broken && !stalled && o.phase == "GamePlay" && next < all.size()) {
            r.problems.push_back("stroke " + std::to_string(next) + ": the play stopped at frame " +
                                 std::to_string(o.frames) + " with shots left");
            break;
        }
    }
    return r;
}

std::string RobustnessRun::ReportText(const Report& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "course %3d: %s, %d shots in %d plays (%d clears, %d game overs), slowest rest %.1f s", r.level,
                  r.ok() ? "ok" : "PROBLEM", r.shots, r.plays, r.clears, r.gameOvers, r.longestRest);
    // Problems are added to the string, not the fixed buffer, so their number and length are not
    // cut.
    std::string text = buf;
    for (const auto& p : r.problems) text += "\n  course " + std::to_string(r.level) + ": " + p;
    return text;
}

int RobustnessRun::RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out) {
    return CourseSolver::ReportEach(
        levels, options.jobs,
        [&](int level) {
            const Report r = Run(level, options);
            return std::pair{ReportText(r), r.ok()};
        },
        out);
}
