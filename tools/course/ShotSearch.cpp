#include "tools/course/ShotSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "engine/core/MathTypes.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/Ball.h"
#include "tools/course/CourseFork.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseTool.h"
#include "tools/course/ScratchDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Shot = game::ShotBot::Shot;

namespace {

float Wrap(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    if (y < 0) y += 360.0f;
    // Two decimals keep the stored files readable; the search works on that grid anyway.
    return std::round(y * 100.0f) / 100.0f;
}

float Clamp(float power) { return std::round(std::clamp(power, 0.3f, game::Ball::kMaxPower) * 100.0f) / 100.0f; }

float YawTowards(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::kRadToDeg;
}

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z, dy = a.y - b.y;
    return std::sqrt(dx * dx + dz * dz) + 3.0f * std::fabs(dy);
}

}  // namespace

std::optional<ShotSearch::Facts> ShotSearch::ReadFacts(const fs::path& contentDir, int level, std::string& error) {
    auto table = CourseTool::Load(contentDir / "course110.bin", error);
    if (!table) return std::nullopt;
    const int slot = level - 1;
    if (slot < 0 || size_t(slot) >= table->courseDataList.size() || !table->courseDataList[size_t(slot)]) {
        error = "course " + std::to_string(level) + " is not in the table";
        return std::nullopt;
    }
    const CourseData& cd = *table->courseDataList[size_t(slot)];
    Facts f;
    bool hasCup = false;
    const int stored = std::clamp(cd.courseLevel, 0, CourseMakeController::courseCount - 1);
    const auto& limits =
        CourseMakeController::strokeLimitTable[size_t(CourseMakeController::courseTypeTable[size_t(stored)] - 1)];
    f.star3 = limits.clearStar3;
    for (size_t i = 0; i < cd.PieceCount() && i < cd.prefabPositionList.size(); ++i) {
        if (cd.prefabNameList[i] == "StartPiece") f.tee = cd.prefabPositionList[i].Vec3();
        if (cd.prefabNameList[i] == "Hole") {
            f.cup = cd.prefabPositionList[i].Vec3();
            hasCup = true;
        }
    }
    if (!hasCup) {
        error = "course " + std::to_string(level) + " has no cup";
        return std::nullopt;
    }
    return f;
}

namespace {

// The margin ladders: the steps a shot is turned (degrees) or changed (strength) by.
const std::vector<float> kYawSteps = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
const std::vector<float> kPowerSteps = {0.05f, 0.1f, 0.25f, 0.5f, 1.0f};

// One node of the search: the shots that lead to a resting ball, and where it rests.
struct Node {
    Shots shots;
    engine::Vec3 ball{0};
};

struct Try {
    Shot shot;
    PlayOutcome outcome;
};

}  // namespace

class ShotSearch::Impl {
public:
    Impl(int level, const SolveOptions& o, const Facts& f)
        : level_(level), options_(o), facts_(f), start_(Clock::now()) {}

    bool outOfTime() const { return seconds() > options_.budgetSeconds; }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    int plays() const { return plays_; }

    // The course is built on the first play and every later one starts from that build.
    CourseFork& Course() {
        if (snapshot_ == nullptr) {
            // The cores not taken by the other courses solved at the same time play a grid's
            // shots side by side.
            const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
            const int atOnce = std::max(1, cores / std::max(1, options_.jobs));
            snapshot_ = std::make_unique<CourseFork>(options_.contentDir, scratch_.path(), level_, atOnce);
        }
        return *snapshot_;
    }

    PlayOutcome Play(const Shots& shots) {
        ++plays_;
        return Course().Play(shots);
    }

    bool Good(const PlayOutcome& o, int strokes) const {
        return o.cleared() && o.hits == strokes && o.hits <= facts_.star3;
    }

    // Every yaw and strength of the grid from one node, as many at once as the course plays
    // side by side; stops early once out of time.
    std::vector<Try> Expand(const Node& n, const std::vector<float>& yaws, const std::vector<float>& powers) {
        std::vector<Shot> grid;
        for (float yaw : yaws) {
            for (float power : powers) grid.push_back({Wrap(yaw), Clamp(power)});
        }
        std::vector<Try> tries;
        const size_t batch = size_t(Course().atOnce());
        for (size_t first = 0; first < grid.size() && !outOfTime(); first += batch) {
            std::vector<Shots> lines;
            for (size_t i = first; i < grid.size() && i < first + batch; ++i) {
                lines.push_back(n.shots);
                lines.back().push_back(grid[i]);
            }
            plays_ += int(lines.size());
            const std::vector<PlayOutcome> outcomes = Course().PlayAll(lines);
            for (size_t i = 0; i < outcomes.size(); ++i) tries.push_back({grid[first + i], outcomes[i]});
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
    std::optional<ShotSearch::Found> Run() {
        if (options_.widenStored) {
            if (auto widened = WidenStored()) return widened;
        }
        std::vector<Node> frontier = {Node{{}, facts_.tee}};
        int firstDepth = 1;
        // A course changed after its last stretch (the cup moved on) keeps the way there:
        // the search starts where the stored shots but the last leave the ball.
        if (options_.extendStored && options_.previous.size() > 1) {
            const Shots prefix(options_.previous.begin(), options_.previous.end() - 1);
            const PlayOutcome o = Play(prefix);
            if (o.phase == "GamePlay" && o.finite && o.hits == int(prefix.size())) {
                frontier = {Node{prefix, o.ball}};
                firstDepth = int(prefix.size()) + 1;
            }
        }
        // The fewest-stroke answer; when it falls short of the wanted margins, a longer one
        // (still 3 stars) replaces it if it is wider: a line a player can repeat in one
        // stroke more says more about the course than a knife-edge bank that saves one.
        std::optional<ShotSearch::Found> fewest;
        for (int depth = firstDepth; depth <= facts_.star3 && !outOfTime(); ++depth) {
            std::vector<std::pair<float, Node>> next;
            std::vector<std::pair<float, std::pair<Node, Shot>>> near;
            std::vector<Candidate> found;
            for (const Node& n : frontier) {
                // With something that clears in hand and much of the budget gone, the time
                // left is better spent widening it than ringing the other resting places.
                if (!found.empty() && seconds() > options_.budgetSeconds * 0.4) break;
                const float aim = YawTowards(n.ball, facts_.cup);
                std::vector<float> yaws;
                for (int d = -24; d <= 24; d += 3) yaws.push_back(aim + float(d));
                for (int d = 30; d < 360; d += 30) yaws.push_back(aim + float(d));
                std::vector<float> powers;
                for (float p = 1.0f; p <= game::Ball::kMaxPower; p += 0.75f) powers.push_back(p);
                powers.push_back(game::Ball::kMaxPower);
                const auto tries = Expand(n, yaws, powers);
                for (const auto& [score, s] : MostRobust(tries, depth, 3.0f, 0.75f, aim))
                    found.push_back({n, s, score});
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
                for (const auto& [score, s] : MostRobust(tries, depth, 0.5f, 0.3f, shot.yaw))
                    found.push_back({n, s, score});
            }
            if (!found.empty()) {
                auto widest = Widest(std::move(found), depth);
                if (widest && Fair(widest->margins)) return widest;
                if (!fewest || (widest && widest->margins.Score() > fewest->margins.Score())) fewest = widest;
                if (!Wanted() || outOfTime()) return fewest;
            }
            frontier = Keep(std::move(next));
        }
        // Out of budget before anything cleared: a stored answer that still clears is kept
        // rather than lost.
        const int stored = int(options_.previous.size());
        if (!fewest && stored > 0 && stored <= facts_.star3 && Clears(options_.previous, stored)) {
            fewest = ShotSearch::Found{options_.previous, Measure(options_.previous, stored)};
        }
        return fewest;
    }

    // The stored answer, every shot centred on both axes from the last, twice, as Widest
    // centres a candidate: a stored line is often a shot at the edge of a wide run, and
    // centring it costs a few dozen plays where a new search costs thousands. Returned when
    // it reaches the wanted margins; otherwise, when wider than before, it becomes the
    // answer the search has to beat.
    std::optional<ShotSearch::Found> WidenStored() {
        const int strokes = int(options_.previous.size());
        if (strokes == 0 || strokes > facts_.star3 || !Clears(options_.previous, strokes)) return std::nullopt;
        Shots shots = options_.previous;
        for (int round = 0; round < 2; ++round) {
            for (size_t i = shots.size(); i-- > 0;) {
                CentreAxis(shots, i, strokes, true, true);
                CentreAxis(shots, i, strokes, false, true);
            }
        }
        if (!Clears(shots, strokes)) return std::nullopt;
        const ShotSearch::Margins m = Measure(shots, strokes);
        if (Fair(m)) return ShotSearch::Found{shots, m};
        const ShotSearch::Margins before = Measure(options_.previous, strokes);
        if (m.Score() > before.Score() || (m.Score() == before.Score() && m.Sum() > before.Sum())) {
            options_.previous = shots;
        }
        return std::nullopt;
    }

    // The largest of the ladder's steps by which every shot may move either way (one at a
    // time, the later shots as stored) and the course still clears in the same strokes.
    float Margin(const Shots& shots, int strokes, const std::vector<float>& steps, bool yaw) {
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

    ShotSearch::Margins Measure(const Shots& shots, int strokes) {
        ShotSearch::Margins m;
        m.yaw = Margin(shots, strokes, kYawSteps, true);
        m.power = Margin(shots, strokes, kPowerSteps, false);
        return m;
    }

private:
    bool Wanted() const { return options_.fairYaw > 0 || options_.fairPower > 0; }
    bool Fair(const ShotSearch::Margins& m) const {
        return !Wanted() || (m.yaw >= options_.fairYaw && m.power >= options_.fairPower);
    }

    struct Candidate {
        Node node;
        Shot shot;
        int neighbours = 0;  ///< clearing grid neighbours where it was found
    };

    static Shots Moved(Shots s, size_t i, float by, bool yaw) {
        if (yaw) {
            s[i].yaw = Wrap(s[i].yaw + by);
        } else {
            s[i].power = std::clamp(s[i].power + by, 0.0f, game::Ball::kMaxPower);
        }
        return s;
    }

    bool Clears(const Shots& s, int strokes) {
        const auto o = Play(s);
        return o.cleared() && o.hits == strokes;
    }

    // Moves shot i along one axis to the middle of the unbroken run of values round it
    // that still clear (the later shots as stored): the widest margin either way is at
    // the run's middle, not where the search happened to land.
    void CentreAxis(Shots& shots, size_t i, int strokes, bool yaw, bool mayOverrun) {
        const float step = yaw ? 0.25f : 0.1f;
        const int reach = yaw ? 20 : 12;
        float extent[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            float last = yaw ? shots[i].yaw : shots[i].power;
            for (int k = 1; k <= reach && (mayOverrun || !outOfTime()); ++k) {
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
    std::optional<ShotSearch::Found> Widest(std::vector<Candidate> found, int depth) {
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.neighbours > b.neighbours; });
        std::vector<Candidate> distinct;
        for (const auto& c : found) {
            bool close = false;
            for (const auto& d : distinct) {
                close = close ||
                        (c.node.shots.size() == d.node.shots.size() &&
                         std::fabs(std::remainder(c.shot.yaw - d.shot.yaw, 360.0f)) < 1.0f &&
                         std::fabs(c.shot.power - d.shot.power) < 0.4f && Distance(c.node.ball, d.node.ball) < 0.1f);
            }
            if (!close) distinct.push_back(c);
            if (distinct.size() >= 6) break;
        }
        std::optional<ShotSearch::Found> best;
        // The answer stored before, when it still clears in these strokes, is the one to beat:
        // a re-solve never keeps a narrower one.
        if (int(options_.previous.size()) == depth && Clears(options_.previous, depth)) {
            best = ShotSearch::Found{options_.previous, Measure(options_.previous, depth)};
        }
        for (const auto& c : distinct) {
            if (best && outOfTime()) break;
            Shots shots = c.node.shots;
            shots.push_back(c.shot);
            for (int round = 0; round < 2; ++round) {
                for (size_t i = shots.size(); i-- > 0;) {
                    // The first candidate is always centred, even past the budget (a few
                    // dozen plays): an answer left where the search stumbled on it is often
                    // at the very edge of what clears.
                    CentreAxis(shots, i, depth, true, !best);
                    CentreAxis(shots, i, depth, false, !best);
                }
            }
            if (!Clears(shots, depth)) {
                shots = c.node.shots;
                shots.push_back(c.shot);
            }
            const ShotSearch::Margins m = Measure(shots, depth);
            if (!best || m.Score() > best->margins.Score() ||
                (m.Score() == best->margins.Score() && m.Sum() > best->margins.Sum())) {
                best = ShotSearch::Found{shots, m};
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
    SolveOptions options_;
    Facts facts_;
    Clock::time_point start_;
    ScratchDir scratch_;
    std::unique_ptr<CourseFork> snapshot_;  // after scratch_: its cache folder outlives it
    int plays_ = 0;
};

ShotSearch::ShotSearch(int level, const SolveOptions& options, const Facts& facts)
    : impl_(std::make_unique<Impl>(level, options, facts)) {}
ShotSearch::~ShotSearch() = default;
PlayOutcome ShotSearch::Play(const Shots& shots) { return impl_->Play(shots); }
std::optional<ShotSearch::Found> ShotSearch::Run() { return impl_->Run(); }
ShotSearch::Margins ShotSearch::Measure(const Shots& shots, int strokes) { return impl_->Measure(shots, strokes); }
double ShotSearch::seconds() const { return impl_->seconds(); }
int ShotSearch::plays() const { return impl_->plays(); }
