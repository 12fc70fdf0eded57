/*
 * Runs a course with a given list of shots and reports how it went, either inside this process or
 * by launching the game binary through a shell. In-process plays boot a game, attach the
 * trajectory system and the shot bot, then step frames until something ends the play; the outcome
 * is read from the world after the last frame. The frame loop is separate from the boot, so a game
 * that was started elsewhere can be run to its end the same way.
 */
#include "tools/course/CoursePlay.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/Boot.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/StartPiece.h"
#include "game/play/TrajectoryHash.h"
#include "game/shell/AppManager.h"
#include "tools/course/ScratchDir.h"
#include "tools/course/SolutionFile.h"

namespace fs = std::filesystem;

namespace {

// Phases outside these three all become "Other"; "Error" never comes from here, since callers set
// it themselves.
std::string PhaseName(game::GamePhase p) {
    switch (p) {
        case game::GamePhase::GameClear:
            return "GameClear";
        case game::GamePhase::GameOver:
            return "GameOver";
        case game::GamePhase::GamePlay:
            return "GamePlay";
        default:
            return "Other";
    }
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

boot::BootOptions CoursePlay::Options(const fs::path& contentDir, const fs::path& dataDir, int level) {
    boot::BootOptions b;
    b.contentRoot = contentDir;
    b.platform.dataDir = dataDir;
    b.platform.lang = "en";
    b.presentation.headless = true;
    b.storeInMemory = true;
    b.recordDesktopCalls = true;
    b.exitOnCourseError = true;
    b.level = level;
    b.firstScene = "Game";
    return b;
}

// A start that fails returns at once with phase "Error" and the other fields at their defaults.
// Otherwise the trajectory system and the bot are both in place before the first frame runs, and
// the game lives until the outcome has been read.
PlayOutcome CoursePlay::Play(const fs::path& contentDir, const fs::path& dataDir, int level, const Shots& shots,
                             const FrameObserver& observe) {
    boot::Game game(Options(contentDir, dataDir, level));
    if (!game.Start()) {
        PlayOutcome out;
        out.phase = "Error";
        return out;
    }
    const game::TrajectoryHash& trajectory = game.world().AddSystem<game::TrajectoryHash>();
    const game::ShotBot& bot = game.StartShotBot(shots);
    return RunToEnd(game, bot, trajectory, observe);
}

// The flag can only go from true to false, so one bad frame marks the whole play even if later
// positions are finite again. With no controller or no ball it stays as it was.
void CoursePlay::CheckFinite(engine::World& world, PlayOutcome& out) {
    if (const game::GameController* gc = world.FindObjectOfType<game::GameController>();
        gc != nullptr && gc->myBall != nullptr) {
        const engine::Vec3 p = gc->myBall->transform().position();
        out.finite = out.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
}

PlayOutcome CoursePlay::RunToEnd(boot::Game& game, const game::ShotBot& bot, const game::TrajectoryHash& trajectory,
                                 const FrameObserver& observe, PlayOutcome out, bool runFrames) {
    engine::World& world = game.world();
    // The limit is compared with the game's own frame count, so frames run before this call use up
    // part of it.
    while (runFrames && !world.quitRequested() && game.frames() < game::ShotBot::kFrameLimit) {
        game.Frame();
        // Checked before the observer is asked, so the frame on which it ends the play is covered
        // too.
        CheckFinite(world, out);
        if (observe && !observe(world, bot)) break;
    }
    out.shotsDone = bot.shotsDone();
    const game::GameController* gc = world.FindObjectOfType<game::GameController>();
    // A fatal message outranks whatever phase the world is in.
    out.phase = game.session().fatalMessage ? "Error" : PhaseName(game::AppManager::currentGamePhase(world));
    out.hits = gc != nullptr && gc->startPiece != nullptr ? gc->startPiece->hits : 0;
    // Stars stay 0 unless the clear flag is set.
    out.stars = gc != nullptr && gc->flagGameClear ? gc->GetStarCount() : 0;
    if (gc != nullptr && gc->myBall != nullptr) out.ball = gc->myBall->transform().position();
    out.frames = world.time().frameCount();
    out.trajectory = trajectory.hash();
    out.steps = trajectory.steps();
    return out;
}

PlayOutcome CoursePlay::PlayBinary(const fs::path& gameBinary, const fs::path& contentDir, int level,
                                   const Shots& shots) {
    PlayOutcome out;
    out.phase = "Error";
    ScratchDir dir;
    const fs::path result = dir.path() / "result.json";
    const std::string cmd =
        Quote(gameBinary.string()) + " --headless --scene Game --level " + std::to_string(level) + " --content-dir " +
        Quote(contentDir.string()) + " --data-dir " + Quote((dir.path() / "data").string()) + " --shots " +
        Quote(SolutionFile::ShotsText(shots)) + " --print-result >" + Quote(result.string()) + " 2>/dev/null";
    // The shell sends standard output to the result file and drops standard error; a child that
    // was killed or exited non-zero leaves the phase at "Error".
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
    std::string why;
    const std::string line = engine::FileRead::Text(result, engine::FileRead::kSettings, why).value_or("");
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object, so an empty or broken result also ends as "Error".
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return out;
    out.phase = j.value("phase", "Error");
    out.hits = j.value("hits", 0);
    out.stars = j.value("stars", 0);
    out.frames = j.value("frames", int64_t(0));
    return out;
}
