#include "tools/course/CourseSolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Presentation.h"
#include "app/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/StartPiece.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "tools/course/CourseTool.h"
#include "tools/course/SolutionFile.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Shot = game::ShotBot::Shot;

namespace {

// The bot's own cap (ten minutes of play); a run still going then is a hung course.
constexpr int64_t kFrameLimit = 36000;
constexpr float kMaxPower = 17.5f;

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "kelvarin-solve-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string PhaseName(game::GamePhase p) {
    switch (p) {
        case game::GamePhase::GameClear: return "GameClear";
        case game::GamePhase::GameOver: return "GameOver";
        case game::GamePhase::GamePlay: return "GamePlay";
        default: return "Other";
    }
}

float Wrap(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    if (y < 0) y += 360.0f;
    // Two decimals keep the stored files readable; the search works on that grid anyway.
    return std::round(y * 100.0f) / 100.0f;
}

float Clamp(float power) { return std::round(std::clamp(power, 0.3f, kMaxPower) * 100.0f) / 100.0f; }

float YawTowards(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z, dy = a.y - b.y;
    return std::sqrt(dx * dx + dz * dz) + 3.0f * std::fabs(dy);
}

// What the search needs of the course record: where the tee and the cup are, and how
// many strokes give 3 stars.
struct CourseFacts {
    engine::Vec3 tee{0}, cup{0};
    int star3 = 1;
    bool hasCup = false;
};

std::optional<CourseFacts> ReadFacts(const fs::path& contentDir, int level, std::string& error) {
    auto table = CourseTool::Load(contentDir / "course110.bin", error);
    if (!table) return std::nullopt;
    const int slot = level - 1;
    if (slot < 0 || size_t(slot) >= table->courseDataList.size() || !table->courseDataList[size_t(slot)]) {
        error = "course " + std::to_string(level) + " is not in the table";
        return std::nullopt;
    }
    const CourseData& cd = *table->courseDataList[size_t(slot)];
    CourseFacts f;
    const auto& limits = CourseMakeController::strokeLimitTable[size_t(
        CourseMakeController::courseTypeTable[size_t(std::clamp(cd.courseLevel, 0, 109))] - 1)];
    f.star3 = limits.clearStar3;
    for (size_t i = 0; i < cd.PieceCount() && i < cd.prefabPositionList.size(); ++i) {
        if (cd.prefabNameList[i] == "StartPiece") f.tee = cd.prefabPositionList[i].Vec3();
        if (cd.prefabNameList[i] == "Hole") {
            f.cup = cd.prefabPositionList[i].Vec3();
            f.hasCup = true;
        }
    }
    if (!f.hasCup) {
        error = "course " + std::to_string(level) + " has no cup";
        return std::nullopt;
    }
    return f;
}

// The margin ladders: the steps a shot is turned (degrees) or changed (strength) by.
const std::vector<float> kYawSteps = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
const std::vector<float> kPowerSteps = {0.05f, 0.1f, 0.25f, 0.5f, 1.0f};

// How far a sequence's shots may vary. Its score is the smaller of the two margins, each
// as a share of its ladder's top, so a wide yaw cannot make up for a knife-edge strength.
struct Margins {
    float yaw = 0, power = 0;
    float Score() const { return std::min(yaw / kYawSteps.back(), power / kPowerSteps.back()); }
    float Sum() const { return yaw / kYawSteps.back() + power / kPowerSteps.back(); }
};

struct Found {
    CourseSolver::Shots shots;
    Margins margins;
};

// One node of the search: the shots that lead to a resting ball, and where it rests.
struct Node {
    CourseSolver::Shots shots;
    engine::Vec3 ball{0};
};

struct Try {
    Shot shot;
    CourseSolver::Outcome outcome;
};

class Search {
public:
    Search(int level, const CourseSolver::Options& o, const CourseFacts& f)
        : level_(level), options_(o), facts_(f), start_(Clock::now()) {}

    bool outOfTime() const { return seconds() > options_.budgetSeconds; }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    int plays() const { return plays_; }

    CourseSolver::Outcome Play(const CourseSolver::Shots& shots) {
        ++plays_;
        return CourseSolver::Play(options_.contentDir, scratch_.path(), level_, shots);
    }

    bool Good(const CourseSolver::Outcome& o, int strokes) const {
        return o.cleared() && o.hits == strokes && o.hits <= facts_.star3;
    }

    // Every yaw and strength of the grid from one node; stops early once out of time.
    std::vector<Try> Expand(const Node& n, const std::vector<float>& yaws, const std::vector<float>& powers) {
        std::vector<Try> tries;
        for (float yaw : yaws) {
            for (float power : powers) {
                if (outOfTime()) return tries;
                CourseSolver::Shots s = n.shots;
                const Shot shot{Wrap(yaw), Clamp(power)};
                s.push_back(shot);
                tries.push_back({shot, Play(s)});
            }
        }
        return tries;
    }

    // The shots that clear with how many of their grid neighbours clear too, best
    // surrounded first (ties to the one nearest the aim).
    std::vector<std::pair<int, Shot>> MostRobust(const std::vector<Try>& tries, int strokes, float yawStep,
                                                 float powerStep, float aim) const {
        std::map<std::pair<long, long>, bool> good;
        auto key = [&](const Shot& s) {
            return std::make_pair(std::lround(s.yaw / yawStep * 4), std::lround(s.power / powerStep * 4));
        };
        for (const auto& t : tries) good[key(t.shot)] = Good(t.outcome, strokes);
        std::vector<std::pair<std::pair<int, float>, Shot>> ranked;
        for (const auto& t : tries) {
            if (!Good(t.outcome, strokes)) continue;
            int score = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dp = -1; dp <= 1; ++dp) {
                    const Shot n{Wrap(t.shot.yaw + float(dy) * yawStep), Clamp(t.shot.power + float(dp) * powerStep)};
                    const auto it = good.find(key(n));
                    if (it != good.end() && it->second) ++score;
                }
            }
            const float off = std::fabs(std::remainder(t.shot.yaw - aim, 360.0f));
            ranked.push_back({{-score, off}, t.shot});
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, Shot>> best;
        for (size_t i = 0; i < ranked.size() && i < 3; ++i) best.push_back({-ranked[i].first.first, ranked[i].second});
        return best;
    }

    // Tries every depth up to the 3-star limit; at each, a coarse ring from the kept
    // nodes, then a fine grid round the plays that ended nearest the cup. The first depth
    // that clears is the answer's stroke count; of its clearing shots, the few best
    // surrounded are widened and the widest kept.
    std::optional<Found> Run() {
        std::vector<Node> frontier = {Node{{}, facts_.tee}};
        // The fewest-stroke answer; a longer one (still 3 stars) replaces it only when it
        // reaches the wanted margins and the fewest does not.
        std::optional<Found> fewest;
        for (int depth = 1; depth <= facts_.star3 && !outOfTime(); ++depth) {
            std::vector<std::pair<float, Node>> next;
            std::vector<std::pair<float, std::pair<Node, Shot>>> near;
            std::vector<Candidate> found;
            for (const Node& n : frontier) {
                const float aim = YawTowards(n.ball, facts_.cup);
                std::vector<float> yaws;
                for (int d = -24; d <= 24; d += 3) yaws.push_back(aim + float(d));
                for (int d = 30; d < 360; d += 30) yaws.push_back(aim + float(d));
                std::vector<float> powers;
                for (float p = 1.0f; p <= kMaxPower; p += 0.75f) powers.push_back(p);
                powers.push_back(kMaxPower);
                const auto tries = Expand(n, yaws, powers);
                for (const auto& [score, s] : MostRobust(tries, depth, 3.0f, 0.75f, aim)) found.push_back({n, s, score});
                for (const auto& t : tries) {
                    if (!t.outcome.finite) continue;
                    const float d = Distance(t.outcome.ball, facts_.cup);
                    near.push_back({d, {n, t.shot}});
                    if (t.outcome.phase == "GamePlay") {
                        Node child = n;
                        child.shots.push_back(t.shot);
                        child.ball = t.outcome.ball;
                        next.push_back({d, child});
                    }
                }
            }
            std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // Once the ring has cleared, a few refinements only add other openings to compare;
            // before that they are the search itself.
            const size_t refinements = found.empty() ? 10 : 3;
            for (size_t i = 0; i < near.size() && i < refinements && !outOfTime(); ++i) {
                if (!found.empty() && seconds() > options_.budgetSeconds * 0.4) break;
                const auto& [n, shot] = near[i].second;
                std::vector<float> yaws, powers;
                for (float d = -2.5f; d <= 2.51f; d += 0.5f) yaws.push_back(shot.yaw + d);
                for (float d = -1.2f; d <= 1.21f; d += 0.3f) powers.push_back(shot.power + d);
                const auto tries = Expand(n, yaws, powers);
                for (const auto& [score, s] : MostRobust(tries, depth, 0.5f, 0.3f, shot.yaw)) found.push_back({n, s, score});
            }
            if (!found.empty()) {
                auto widest = Widest(std::move(found), depth);
                if (!fewest) fewest = widest;
                if (widest && Fair(widest->margins)) return widest;
                if (!Wanted() || outOfTime()) return fewest;
            }
            frontier = Keep(std::move(next));
        }
        return fewest;
    }

    // The largest of the ladder's steps by which every shot may move either way (one at a
    // time, the later shots as stored) and the course still clears in the same strokes.
    float Margin(const CourseSolver::Shots& shots, int strokes, const std::vector<float>& steps, bool yaw) {
        float margin = steps.back();
        for (size_t i = 0; i < shots.size() && margin > 0; ++i) {
            float ok = 0;
            for (float step : steps) {
                if (step > margin) break;
                bool both = true;
                for (float sign : {-1.0f, 1.0f}) {
                    if (!both) break;
                    both = Clears(Moved(shots, i, sign * step, yaw), strokes);
                }
                if (!both) break;
                ok = step;
            }
            margin = std::min(margin, ok);
        }
        return margin;
    }

    Margins Measure(const CourseSolver::Shots& shots, int strokes) {
        Margins m;
        m.yaw = Margin(shots, strokes, kYawSteps, true);
        m.power = Margin(shots, strokes, kPowerSteps, false);
        return m;
    }

private:
    bool Wanted() const { return options_.fairYaw > 0 || options_.fairPower > 0; }
    bool Fair(const Margins& m) const {
        return !Wanted() || (m.yaw >= options_.fairYaw && m.power >= options_.fairPower);
    }

    struct Candidate {
        Node node;
        Shot shot;
        int neighbours = 0;  ///< clearing grid neighbours where it was found
    };

    static CourseSolver::Shots Moved(CourseSolver::Shots s, size_t i, float by, bool yaw) {
        if (yaw) {
            s[i].yaw = Wrap(s[i].yaw + by);
        } else {
            s[i].power = std::clamp(s[i].power + by, 0.0f, kMaxPower);
        }
        return s;
    }

    bool Clears(const CourseSolver::Shots& s, int strokes) {
        const auto o = Play(s);
        return o.cleared() && o.hits == strokes;
    }

    // Moves shot i along one axis to the middle of the unbroken run of values round it
    // that still clear (the later shots as stored): the widest margin either way is at
    // the run's middle, not where the search happened to land.
    void CentreAxis(CourseSolver::Shots& shots, size_t i, int strokes, bool yaw) {
        const float step = yaw ? 0.25f : 0.1f;
        const int reach = yaw ? 20 : 12;
        float extent[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            float last = yaw ? shots[i].yaw : shots[i].power;
            for (int k = 1; k <= reach && !outOfTime(); ++k) {
                const auto s = Moved(shots, i, sign * step * float(k), yaw);
                const float v = yaw ? s[i].yaw : s[i].power;
                if (v == last) {
                    // Pinned at the end of the strength range: the far side is as good as the shot.
                    extent[side] = step * float(reach);
                    break;
                }
                last = v;
                if (!Clears(s, strokes)) break;
                extent[side] = step * float(k);
            }
        }
        shots = Moved(shots, i, (extent[1] - extent[0]) / 2, yaw);
        if (!yaw) shots[i].power = Clamp(shots[i].power);
    }

    // Each candidate is centred on both axes, shot by shot from the last, twice (a run
    // across one axis moves with the other), then measured; the best score wins, ties
    // to the one found first (the best surrounded).
    std::optional<Found> Widest(std::vector<Candidate> found, int depth) {
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.neighbours > b.neighbours; });
        std::vector<Candidate> distinct;
        for (const auto& c : found) {
            bool close = false;
            for (const auto& d : distinct) {
                close = close || (c.node.shots.size() == d.node.shots.size() &&
                                  std::fabs(std::remainder(c.shot.yaw - d.shot.yaw, 360.0f)) < 1.0f &&
                                  std::fabs(c.shot.power - d.shot.power) < 0.4f &&
                                  Distance(c.node.ball, d.node.ball) < 0.1f);
            }
            if (!close) distinct.push_back(c);
            if (distinct.size() >= 6) break;
        }
        std::optional<Found> best;
        for (const auto& c : distinct) {
            if (best && outOfTime()) break;
            CourseSolver::Shots shots = c.node.shots;
            shots.push_back(c.shot);
            for (int round = 0; round < 2; ++round) {
                for (size_t i = shots.size(); i-- > 0;) {
                    CentreAxis(shots, i, depth, true);
                    CentreAxis(shots, i, depth, false);
                }
            }
            if (!Clears(shots, depth)) {
                shots = c.node.shots;
                shots.push_back(c.shot);
            }
            const Margins m = Measure(shots, depth);
            if (!best || m.Score() > best->margins.Score() ||
                (m.Score() == best->margins.Score() && m.Sum() > best->margins.Sum())) {
                best = Found{shots, m};
            }
            if (best->margins.Score() >= 1.0f) break;
        }
        return best;
    }

    // The nearest resting places, each at least a ball-roll apart, so the beam does not
    // spend itself on one spot.
    static std::vector<Node> Keep(std::vector<std::pair<float, Node>> next) {
        std::sort(next.begin(), next.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Node> kept;
        for (auto& [d, n] : next) {
            bool close = false;
            for (const Node& k : kept) close = close || Distance(k.ball, n.ball) < 0.6f;
            if (!close) kept.push_back(std::move(n));
            if (kept.size() >= 3) break;
        }
        return kept;
    }

    int level_;
    CourseSolver::Options options_;
    CourseFacts facts_;
    Clock::time_point start_;
    ScratchDir scratch_;
    int plays_ = 0;
};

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
    const std::string cmd = Quote(gameBinary.string()) + " --headless --scene Game --level " + std::to_string(level) +
                            " --content-dir " + Quote(contentDir.string()) + " --data-dir " +
                            Quote((dir.path() / "data").string()) + " --shots " +
                            Quote(SolutionFile::ShotsText(shots)) + " --print-result >" + Quote(result.string()) +
                            " 2>/dev/null";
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
    const auto facts = ReadFacts(options.contentDir, level, error);
    if (!facts) {
        r.error = "cannot be built: " + error;
        return r;
    }
    Search search(level, options, *facts);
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
        std::snprintf(buf, sizeof buf, "course %3d: %d strokes, yaw margin %g deg, power margin %g, %.1f s, %d plays: %s",
                      r.level, r.strokes, double(r.yawMargin), double(r.powerMargin), r.seconds, r.plays,
                      SolutionFile::ShotsText(r.shots).c_str());
    } else {
        std::snprintf(buf, sizeof buf, "course %3d: NOT SOLVED, %s (%.1f s, %d plays)", r.level, r.error.c_str(),
                      r.seconds, r.plays);
    }
    return buf;
}

int CourseSolver::SolveAll(const std::vector<int>& levels, const Options& options, std::ostream& out,
                           std::ostream& err) {
    out.flush();
    const int failures = ForEachCourse(
        levels, options.jobs,
        [&](int level) {
            const Report r = Solve(level, options);
            const std::string line = ReportLine(r) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            return r.solved;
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
