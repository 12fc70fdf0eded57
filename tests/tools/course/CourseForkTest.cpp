// Plays from a course built once end exactly as fresh plays of the same shots do: the
// ball's trajectory hash, physics steps, frames, phase, strokes, stars and resting place,
// bit for bit, on courses with doors, rotating segments, crates, a chest and a ball that
// goes out, played several times over in changing orders so that anything one play left
// behind would show in the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/ShotBot.h"
#include "tools/course/CourseFork.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/SolutionFile.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& what) {
    const fs::path dir = fs::temp_directory_path() / ("kelvarin_snapshot_" + what + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

Shots Parse(const std::string& text) {
    std::string error;
    const auto shots = game::ShotBot::ParseShots(text, error);
    EXPECT_TRUE(shots) << text << ": " << error;
    return shots.value_or(Shots{});
}

void ExpectSamePlay(const PlayOutcome& fresh, const PlayOutcome& again, const std::string& what) {
    EXPECT_EQ(again.trajectory, fresh.trajectory) << what;
    EXPECT_EQ(again.steps, fresh.steps) << what;
    EXPECT_EQ(again.frames, fresh.frames) << what;
    EXPECT_EQ(again.phase, fresh.phase) << what;
    EXPECT_EQ(again.hits, fresh.hits) << what;
    EXPECT_EQ(again.stars, fresh.stars) << what;
    EXPECT_EQ(again.shotsDone, fresh.shotsDone) << what;
    EXPECT_EQ(again.finite, fresh.finite) << what;
    EXPECT_EQ(std::memcmp(&again.ball, &fresh.ball, sizeof fresh.ball), 0)
        << what << ": rests at " << again.ball.x << "," << again.ball.y << "," << again.ball.z << " not "
        << fresh.ball.x << "," << fresh.ball.y << "," << fresh.ball.z;
}

// Did the ball leave the course in a fresh play of `shots` (fell below its limit, or was
// put back on its tee from afar)? Asked so the out case of the table is known to be one.
bool WentOut(int level, const Shots& shots) {
    const fs::path scratch = Scratch("out");
    bool out = false;
    engine::Vec3 last(0);
    bool seen = false;
    CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, shots,
                     [&](engine::World& world, const game::ShotBot&) {
                         const auto* gc = world.FindObjectOfType<game::GameController>();
                         if (gc == nullptr || gc->myBall == nullptr) return true;
                         const engine::Vec3 p = gc->myBall->transform().position();
                         const engine::Vec3 d = p - last;
                         if (p.y < gc->myBall->fallLimit || (seen && d.x * d.x + d.y * d.y + d.z * d.z > 1.0f))
                             out = true;
                         last = p;
                         seen = true;
                         return true;
                     });
    fs::remove_all(scratch);
    return out;
}

struct Case {
    int level;
    const char* pieces;
    std::vector<std::string> lines;  // the first is the stored solution
};

TEST(CourseForkTest, PlaysFromOneBuildEndAsFreshPlaysDoInAnyOrder) {
    const Case cases[] = {
        {6, "a chest", {"359.88:4.9", "0:3;90:3;0:0;0:0", "20:12"}},
        {8, "an automatic door", {"0.01:9.7", "0.01:4", "350:17.5"}},
        {11, "rotating segments", {"0:9.65;0.01:10.15", "359.88:8", "10:17.5;0:5"}},
        {12, "crates", {"0:9.5;359.5:10", "5:17.5", "0:6;0:6"}},
        {67, "crates and a chest", {"0:13.5;0:9;357.5:8.5;357:14", "20:8;90:3;0:0;0:0", "90:17.5"}},
        {60, "doors, crates and segments", {"0.63:8.5;17:8.6;358.75:13.1", "180:17.5;0:8"}},
    };
    // Each line more than once, in an order where each is also followed by a different one.
    const std::vector<size_t> order = {0, 1, 2, 0, 2, 1, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE("course " + std::to_string(c.level) + " with " + c.pieces);
        const fs::path scratch = Scratch(std::to_string(c.level));
        std::vector<Shots> lines;
        std::vector<PlayOutcome> fresh;
        std::set<uint64_t> trajectories;
        for (const auto& text : c.lines) {
            lines.push_back(Parse(text));
            fresh.push_back(CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, c.level, lines.back()));
            trajectories.insert(fresh.back().trajectory);
            EXPECT_GT(fresh.back().steps, 0) << text;
        }
        EXPECT_TRUE(fresh.front().cleared())
            << "the stored solution " << c.lines.front() << " ends " << fresh.front().phase;
        EXPECT_EQ(fresh.front().stars, 3);
        EXPECT_EQ(trajectories.size(), lines.size()) << "different lines leave different trajectories";

        CourseFork course(KELVARIN_CONTENT_BUILD_DIR, scratch, c.level, 3);
        ASSERT_TRUE(course.built());
        int plays = 0;
        std::vector<size_t> played;
        for (size_t i : order) {
            if (i >= lines.size()) continue;
            ExpectSamePlay(fresh[i], course.Play(lines[i]), "play " + std::to_string(++plays) + ": " + c.lines[i]);
            played.push_back(i);
        }
        // The same lines again, three at a time, more lines than plays at once.
        std::vector<Shots> batch;
        for (size_t i : played) batch.push_back(lines[i]);
        const std::vector<PlayOutcome> together = course.PlayAll(batch);
        ASSERT_EQ(together.size(), batch.size());
        for (size_t j = 0; j < batch.size(); ++j)
            ExpectSamePlay(fresh[played[j]], together[j],
                           "side by side " + std::to_string(j) + ": " + c.lines[played[j]]);
        EXPECT_EQ(course.snapshotPlays(), plays * 2) << "every play started from the build";
        EXPECT_EQ(course.freshPlays(), 0);
        fs::remove_all(scratch);
    }
}

TEST(CourseForkTest, ABallThatWentOutIsPutBackAsInAFreshPlay) {
    // Course 15 lies open beside rough ground: a shot off to the side leaves the course, and the
    // ball comes back to its tee for the next shot, the stored solution, which then clears.
    const int level = 15;
    const Shots out = Parse("45:12;0:10.45");
    ASSERT_TRUE(WentOut(level, out)) << "the fixture's shot must leave the course";
    const fs::path scratch = Scratch("wentout");
    const PlayOutcome fresh = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, out);
    const PlayOutcome straight = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, Parse("0:10.45"));
    EXPECT_EQ(fresh.hits, 2);
    EXPECT_TRUE(fresh.cleared()) << fresh.phase;
    EXPECT_NE(fresh.trajectory, straight.trajectory);
    CourseFork course(KELVARIN_CONTENT_BUILD_DIR, scratch, level);
    ASSERT_TRUE(course.built());
    ExpectSamePlay(fresh, course.Play(out), "out first");
    ExpectSamePlay(straight, course.Play(Parse("0:10.45")), "straight after the out");
    ExpectSamePlay(fresh, course.Play(out), "out after the straight one");
    EXPECT_EQ(course.snapshotPlays(), 3);
    fs::remove_all(scratch);
}

// What an observer records in a play from the build comes back whole, frame 1 included, and
// an observer that ends the play ends it on the same frame as in a fresh play.
TEST(CourseForkTest, AnObserverRecordComesBackAsAFreshPlayLeavesIt) {
    struct Seen {
        int64_t frames = 0;
        int64_t firstFrame = -1;
        float highest = -1e9f;
        int shotsSeen = 0;
    };
    const auto watcher = [](int64_t stopAt) {
        return CourseFork::StateObserver<Seen>([stopAt](engine::World& world, const game::ShotBot& bot, Seen& s) {
            ++s.frames;
            if (s.firstFrame < 0) s.firstFrame = world.time().frameCount();
            if (const auto* gc = world.FindObjectOfType<game::GameController>(); gc && gc->myBall)
                s.highest = std::max(s.highest, gc->myBall->transform().position().y);
            s.shotsSeen = bot.shotsDone();
            return world.time().frameCount() < stopAt;
        });
    };
    const fs::path scratch = Scratch("observer");
    const int level = 21;
    const Shots shots = Parse("41.31:17.5;7.06:5.5");
    CourseFork course(KELVARIN_CONTENT_BUILD_DIR, scratch, level);
    ASSERT_TRUE(course.built());
    for (const int64_t stopAt : {int64_t(1), int64_t(150), game::ShotBot::kFrameLimit}) {
        SCOPED_TRACE("stopped at frame " + std::to_string(stopAt));
        Seen fresh, again;
        const auto freshWatch = watcher(stopAt);
        const PlayOutcome f =
            CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, shots,
                             [&](engine::World& w, const game::ShotBot& b) { return freshWatch(w, b, fresh); });
        const PlayOutcome a = course.Play(shots, again, watcher(stopAt));
        ExpectSamePlay(f, a, "observed");
        EXPECT_EQ(again.frames, fresh.frames);
        EXPECT_EQ(again.firstFrame, 1);
        EXPECT_EQ(std::memcmp(&again.highest, &fresh.highest, sizeof fresh.highest), 0);
        EXPECT_EQ(again.shotsSeen, fresh.shotsSeen);
        EXPECT_EQ(a.frames, std::min(stopAt, f.frames));
    }
    EXPECT_EQ(course.snapshotPlays(), 3);
    fs::remove_all(scratch);
}

TEST(CourseForkTest, AnObservedPlayAndAnUnbuildableCourseArePlayedFresh) {
    const fs::path scratch = Scratch("fresh");
    {
        CourseFork course(KELVARIN_CONTENT_BUILD_DIR, scratch, 2);
        ASSERT_TRUE(course.built());
        const Shots shots = Parse("359.88:12.5");
        int frames = 0;
        const PlayOutcome watched = course.Play(shots, [&](engine::World&, const game::ShotBot&) {
            ++frames;
            return true;
        });
        EXPECT_EQ(course.freshPlays(), 1) << "the observer's captures live in this process";
        EXPECT_EQ(frames, watched.frames);
        ExpectSamePlay(watched, course.Play(shots), "the same line from the build");
        EXPECT_EQ(course.snapshotPlays(), 1);
    }
    {
        const fs::path empty = Scratch("nocontent");
        CourseFork course(empty, scratch, 3);
        EXPECT_FALSE(course.built());
        const PlayOutcome o = course.Play(Parse("0:5"));
        EXPECT_EQ(o.phase, "Error");
        EXPECT_EQ(course.freshPlays(), 1);
        fs::remove_all(empty);
    }
    fs::remove_all(scratch);
}

}  // namespace
