#include "tools/course/CourseSolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Presentation.h"
#include "app/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/StartPiece.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "tools/course/ScratchDir.h"
#include "tools/course/ShotSearch.h"
#include "tools/course/SolutionFile.h"

namespace fs = std::filesystem;

namespace {

// The bot's own cap (ten minutes of play); a run still going then is a hung course.
constexpr int64_t kFrameLimit = game::ShotBot::kPlayFrameLimit;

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

CourseSolver::Outcome CourseSolver::Play(const fs::path& contentDir, const fs::path& dataDir, int level,
                                         const Shots& shots) {
    return Play(contentDir, dataDir, level, shots, FrameObserver());
}

CourseSolver::Outcome CourseSolver::Play(const fs::path& contentDir, const fs::path& dataDir, int level,
                                         const Shots& shots, const FrameObserver& observe) {
    Outcome out;
    engine::PlatformOptions po;
    po.dataDir = dataDir;
    po.lang = "en";
    engine::Platform platform(po);
    engine::PlayerPrefs prefs;
    std::unique_ptr<app::Presentation> presentation;
    {
        engine::World world(0);
        // The same start-up order as the game binary's, so the two play alike.
        world.resources().SetRoot(contentDir);
        world.AddSystem<engine::PhysicsWorld>();
        engine::RegisterPhysicsComponents(world.componentRegistry());
        app::RegisterScenes(world);
        app::PresentationOptions o;
        o.headless = true;
        std::string error;
        presentation = app::Presentation::Create(world, platform, o, error);
        if (!presentation) {
            out.phase = "Error";
            return out;
        }
        game::CreateAppServices(world, prefs, platform);
        game::PlaySession& session = world.AddSystem<game::PlaySession>();
        session.LoadLinks(world.resources());
        session.exitOnCourseError = true;
        game::AppManager::currentSelectLevel = level - 1;
        world.LoadSceneImmediate("Game");
        auto& bot = world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = shots;
        bot.frameLimit = kFrameLimit;
        bot.keepRunningUntilFrame = 2;
        int64_t frame = 0;
        while (!world.quitRequested() && frame < kFrameLimit) {
            world.Tick(presentation->BeginFrame(1.0 / 60.0));
            presentation->EndFrame(frame);
            ++frame;
            if (const game::GameController* gc = world.FindObjectOfType<game::GameController>();
                gc != nullptr && gc->myBall != nullptr) {
                const engine::Vec3 p = gc->myBall->transform().position();
                out.finite = out.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            }
            if (observe && !observe(world, bot)) break;
        }
        out.shotsDone = bot.shotsDone();
        const game::GameController* gc = world.FindObjectOfType<game::GameController>();
        out.phase = session.fatalMessage ? "Error" : PhaseName(game::AppManager::currentGamePhase);
        out.hits = gc != nullptr && gc->startPiece != nullptr ? gc->startPiece->hits : 0;
        out.stars = gc != nullptr && gc->flagGameClear ? gc->GetStarCount() : 0;
        if (gc != nullptr && gc->myBall != nullptr) out.ball = gc->myBall->transform().position();
        out.frames = world.time().frameCount();
        presentation.reset();
    }
    return out;
}

CourseSolver::Outcome CourseSolver::PlayBinary(const fs::path& gameBinary, const fs::path& contentDir, int level,
                                               const Shots& shots) {
    Outcome out;
    out.phase = "Error";
    ScratchDir dir;
    const fs::path result = dir.path() / "result.json";
    const std::string cmd =
        Quote(gameBinary.string()) + " --headless --scene Game --level " + std::to_string(level) + " --content-dir " +
        Quote(contentDir.string()) + " --data-dir " + Quote((dir.path() / "data").string()) + " --shots " +
        Quote(SolutionFile::ShotsText(shots)) + " --print-result >" + Quote(result.string()) + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
    std::ifstream in(result);
    std::string line;
    std::getline(in, line);
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return out;
    out.phase = j.value("phase", "Error");
    out.hits = j.value("hits", 0);
    out.stars = j.value("stars", 0);
    out.frames = j.value("frames", int64_t(0));
    return out;
}

CourseSolver::Report CourseSolver::Solve(int level, const Options& options) {
    Report r;
    r.level = level;
    std::string error;
    const auto facts = ShotSearch::ReadFacts(options.contentDir, level, error);
    if (!facts) {
        r.error = "cannot be built: " + error;
        return r;
    }
    Options o = options;
    std::string previousError;
    if (!options.outDir.empty()) {
        if (const auto old = SolutionFile::Read(options.outDir / SolutionFile::FileName(level), previousError)) {
            o.previous = old->shots;
        }
    }
    ShotSearch search(level, o, *facts);
    const Outcome probe = search.Play({});
    if (probe.phase == "Error") {
        r.error = "cannot be built: the game scene could not make it";
        return r;
    }
    const auto found = search.Run();
    r.seconds = search.seconds();
    r.plays = search.plays();
    if (!found) {
        r.error = "no solution in " + std::to_string(facts->star3) + " strokes within " +
                  std::to_string(int(options.budgetSeconds)) + " s";
        return r;
    }
    r.shots = found->shots;
    r.strokes = int(found->shots.size());
    r.yawMargin = found->margins.yaw;
    r.powerMargin = found->margins.power;
    r.plays = search.plays();
    r.seconds = search.seconds();
    if (!options.gameBinary.empty()) {
        const Outcome check = PlayBinary(options.gameBinary, options.contentDir, level, r.shots);
        if (!check.cleared() || check.hits != r.strokes || check.stars != 3) {
            r.error = "the game binary does not confirm the solution (" + check.phase + " in " +
                      std::to_string(check.hits) + ")";
            return r;
        }
    }
    r.solved = true;
    if (!options.outDir.empty()) {
        SolutionFile f;
        f.shots = r.shots;
        char buf[160];
        std::snprintf(buf, sizeof buf, "course %d: strokes: %d; yaw margin: %g deg; power margin: %g; solved in %.1f s",
                      level, r.strokes, double(r.yawMargin), double(r.powerMargin), r.seconds);
        f.comments.push_back(buf);
        const fs::path file = options.outDir / SolutionFile::FileName(level);
        // A chest sequence is found by hand and checked by the replay, not by the solver:
        // re-solving a course keeps it.
        std::string oldError;
        if (const auto old = SolutionFile::Read(file, oldError)) {
            for (const auto& c : old->comments) {
                if (c.rfind("chest:", 0) == 0) f.comments.push_back(c);
            }
        }
        std::error_code ec;
        fs::create_directories(options.outDir, ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << f.Text();
        if (!out) {
            r.solved = false;
            r.error = file.string() + ": cannot write";
        }
    }
    return r;
}

std::string CourseSolver::ReportLine(const Report& r) {
    char buf[512];
    if (r.solved) {
        std::snprintf(buf, sizeof buf,
                      "course %3d: %d strokes, yaw margin %g deg, power margin %g, %.1f s, %d plays: %s", r.level,
                      r.strokes, double(r.yawMargin), double(r.powerMargin), r.seconds, r.plays,
                      SolutionFile::ShotsText(r.shots).c_str());
    } else {
        std::snprintf(buf, sizeof buf, "course %3d: NOT SOLVED, %s (%.1f s, %d plays)", r.level, r.error.c_str(),
                      r.seconds, r.plays);
    }
    return buf;
}

int CourseSolver::SolveAll(const std::vector<int>& levels, const Options& options, std::ostream& out,
                           std::ostream& err) {
    return ReportEach(
        levels, options.jobs,
        [&](int level) {
            const Report r = Solve(level, options);
            return std::pair{ReportLine(r), r.solved};
        },
        out, err);
}

int CourseSolver::ReportEach(const std::vector<int>& levels, int jobs, const CourseReport& report, std::ostream& out,
                             std::ostream& err) {
    // Children write with one fwrite each, so their lines do not interleave.
    out.flush();
    const int failures = ForEachCourse(
        levels, jobs,
        [&](int level) {
            const auto [text, ok] = report(level);
            const std::string line = text + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            return ok;
        },
        err);
    return failures == 0 ? 0 : 1;
}

int CourseSolver::ForEachCourse(const std::vector<int>& levels, int jobs, const std::function<bool(int)>& child,
                                std::ostream& err) {
    std::map<pid_t, int> running;
    int failures = 0;
    size_t nextLevel = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid <= 0) return false;
        const int level = running[pid];
        running.erase(pid);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failures;
            if (WIFSIGNALED(status)) err << "course " << level << ": crashed (signal " << WTERMSIG(status) << ")\n";
        }
        return true;
    };
    while (nextLevel < levels.size() || !running.empty()) {
        if (nextLevel < levels.size() && int(running.size()) < std::max(1, jobs)) {
            const int level = levels[nextLevel++];
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                const bool ok = child(level);
                std::fflush(nullptr);
                ::_exit(ok ? 0 : 1);
            }
            if (pid < 0) {
                err << "course " << level << ": cannot start a child process\n";
                ++failures;
                continue;
            }
            running[pid] = level;
            continue;
        }
        if (!reap()) break;
    }
    return failures;
}

std::optional<std::vector<int>> CourseSolver::ParseLevels(const std::string& text, std::string& error) {
    std::vector<int> levels;
    std::stringstream ss(text);
    std::string part;
    auto number = [](const std::string& s) -> std::optional<int> {
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 3) return std::nullopt;
        const int v = std::stoi(s);
        if (v < 1 || v > 100) return std::nullopt;
        return v;
    };
    while (std::getline(ss, part, ',')) {
        const size_t dash = part.find('-');
        const auto a = number(part.substr(0, dash));
        const auto b = dash == std::string::npos ? a : number(part.substr(dash + 1));
        if (!a || !b || *b < *a) {
            error = "'" + part + "' is not a course number 1..100 or a range N-M";
            return std::nullopt;
        }
        for (int l = *a; l <= *b; ++l) levels.push_back(l);
    }
    if (levels.empty()) {
        error = "no course numbers";
        return std::nullopt;
    }
    return levels;
}
