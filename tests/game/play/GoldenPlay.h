// The golden determinism run that the test (GoldenPlayTest.cpp) and the benchmark
// (bench/GoldenBench.cpp) share: course 100, the busiest course (every kind of piece,
// seven strokes), played headless in this process by the shot bot from a fresh save,
// with a TrajectoryHash watching the ball after every physics step. The whole start-up
// is PlayGolden's, so when the way the game starts changes, it changes here once.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/World.h"
#include "game/boot/Boot.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/play/StartPiece.h"
#include "game/play/TrajectoryHash.h"
#include "game/shell/AppManager.h"
#include "game/shell/GamePhase.h"

namespace golden {

/// Course number (1..100) of the golden run.
inline constexpr int kLevel = 100;

/// The shots of the golden run: course 100's stored solution when the golden values were
/// written, kept here so that re-solving the course does not move the golden run.
inline const std::vector<game::ShotBot::Shot>& Shots() {
    static const std::vector<game::ShotBot::Shot> shots = {{0, 8.75f}, {0, 4.35f},   {90, 12},   {0, 6},
                                                           {0, 10},    {268, 8.25f}, {12, 5.25f}};
    return shots;
}

/// How the golden run ended.
struct Result {
    bool started = false;  ///< false: the headless presentation could not start (`error` says why)
    std::string error;
    game::GamePhase phase = game::GamePhase::Launch;
    int hits = 0;
    int stars = 0;
    int64_t frames = 0;      ///< frames of 1/60 s until the bot ended the run
    int64_t steps = 0;       ///< physics steps of the whole run
    int64_t ballSteps = 0;   ///< of those, the steps that hashed a ball in play
    int64_t clearTick = -1;  ///< the step in which the ball dropped into the cup
    uint64_t hash = 0;       ///< TrajectoryHash::hash at the end of the run
    std::string resultJson;  ///< ShotBot::ResultJson, for messages
};

/// A scratch data folder of this run, removed when the run is over.
class ScratchData {
public:
    ScratchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelvarin-golden-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~ScratchData() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    /// Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Plays the golden run on the content in `contentDir` (build/content), as `kelvarin
/// --headless --scene Game --level 100 --shots ...` does on a fresh data folder.
inline Result PlayGolden(const std::filesystem::path& contentDir) {
    Result r;
    ScratchData dir;
    if (dir.path().empty()) {
        r.error = "no scratch data folder could be made";
        return r;
    }
    boot::BootOptions o;
    o.contentRoot = contentDir;
    o.platform.dataDir = dir.path() / "data";
    o.platform.lang = "en";
    o.presentation.headless = true;
    o.exitOnCourseError = true;
    o.level = kLevel;
    boot::Game game(std::move(o));
    if (!game.Start()) {
        r.error = game.error();
        return r;
    }
    r.started = true;
    engine::World& world = game.world();
    const auto& hasher = world.AddSystem<game::TrajectoryHash>();
    world.LoadSceneImmediate("Game");
    const game::ShotBot& bot = game.StartShotBot(Shots());
    while (!world.quitRequested() && game.frames() < bot.frameLimit) game.Frame();
    r.phase = game::AppManager::currentGamePhase(world);
    if (const auto* gc = world.FindObjectOfType<game::GameController>()) {
        r.hits = gc->startPiece != nullptr ? gc->startPiece->hits : 0;
        r.stars = gc->flagGameClear ? gc->GetStarCount() : 0;
    }
    r.frames = world.time().frameCount();
    r.steps = hasher.steps();
    r.ballSteps = hasher.ballSteps();
    r.clearTick = hasher.clearTick();
    r.hash = hasher.hash();
    r.resultJson = game::ShotBot::ResultJson(world);
    return r;
}

}  // namespace golden
