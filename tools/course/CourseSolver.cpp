/*
 * Solves courses one at a time or in parallel and turns each result into a line of text. A solve
 * reads the course facts, probes that the scene comes up, searches, has the binary confirm the
 * find if one is given, and writes the solution file last. Parallel runs hand out levels through a
 * shared atomic index, and a single failed course makes the exit status 1. Level lists typed as
 * text are checked and expanded here as well.
 */
#include "tools/course/CourseSolver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/platform/DurableFile.h"
#include "game/player/Data.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/ShotSearch.h"
#include "tools/course/SolutionFile.h"

namespace fs = std::filesystem;

// Every early return leaves `solved` false with the reason in `error`. `solved` becomes true after
// the optional binary check, and a failed write takes it back.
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
        // A missing or unreadable earlier solution is no error here: `previous` then keeps what
        // the caller passed, and the message is dropped.
        if (const auto old = SolutionFile::Read(options.outDir / SolutionFile::FileName(level), previousError)) {
            o.previous = old->shots;
        }
    }
    ShotSearch search(level, o, *facts);
    // A play without shots shows whether the scene can be made at all, before any of the search is
    // run.
    const Outcome probe = search.Play({});
    if (probe.phase == "Error") {
        r.error = "cannot be built: the game scene could not make it";
        return r;
    }
    const auto found = search.Run();
    // Taken before the result is looked at, so that a failed search also reports its time and
    // number of plays.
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
        const Outcome check = CoursePlay::PlayBinary(options.gameBinary, options.contentDir, level, r.shots);
        // The binary must agree on all three: the course cleared, the same number of strokes, and
        // 3 stars.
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
        // The old file has to be read before the replace below, or its chest lines would be lost.
        if (const auto old = SolutionFile::Read(file, oldError)) {
            for (const auto& c : old->comments) {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                if (c.rfind("chest:", 0) == 0) f.comments.push_back(c);
            }
        }
        std::error_code ec;
        fs::create_directories(options.outDir, ec);
        if (!engine::DurableFile::Replace(file, f.Text(), r.error)) r.solved = false;
    }
    return r;
}

// Text beyond the buffer is cut off, so a very long shot list may show incomplete here; the
// solution file is written from the shots themselves.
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

int CourseSolver::SolveAll(const std::vector<int>& levels, const Options& options, std::ostream& out) {
    // Each search shares the cores among the courses that really run at once: one course
    // alone plays its grids on all of them.
    Options shared = options;
    // With 8 jobs, 3 levels give 3 and 20 levels give 8; an empty list or a job count below 1
    // still gives 1.
    shared.jobs = int(std::clamp<size_t>(levels.size(), 1, size_t(std::max(1, options.jobs))));
    return ReportEach(
        levels, options.jobs,
        [&](int level) {
            const Report r = Solve(level, shared);
            return std::pair{ReportLine(r), r.solved};
        },
        out);
}

int CourseSolver::ReportEach(const std::vector<int>& levels, int jobs, const CourseReport& report, std::ostream& out) {
    std::mutex outLock;
    const int failures = ForEachCourse(levels, jobs, [&](int level) {
        // The report runs outside the lock, so courses work in parallel and wait for each other
        // only to print. Lines therefore appear in the order courses finish, not in list order.
        const auto [text, ok] = report(level);
        // One course's text goes out whole, as soon as it is known, so a long run shows progress.
        const std::lock_guard lock(outLock);
        out << text << '\n' << std::flush;
        return ok;
    });
    return failures == 0 ? 0 : 1;
}

int CourseSolver::ForEachCourse(const std::vector<int>& levels, int jobs, const std::function<bool(int)>& work) {
    // Each worker takes the next course until none is left. A course that crashes takes the
    // whole run down with it; that is a fault to fix in the game, and the run fails as it should.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&] {
        // The atomic increment gives each index to exactly one worker; a worker stops once its
        // index is past the end.
        for (size_t i = next++; i < levels.size(); i = next++) {
            if (!work(levels[i])) ++failures;
        }
    };
    const size_t count = std::min(levels.size(), size_t(std::max(1, jobs)));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is itself a worker: 4 jobs over 10 levels start 3
    // threads. With an empty list none start, and the call below returns at once.
    for (size_t t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
    // The threads use this function's locals by reference, so all must have ended before it
    // returns.
    for (auto& t : threads) t.join();
    return failures;
}

std::optional<std::vector<int>> CourseSolver::ParseLevels(const std::string& text, std::string& error) {
    std::vector<int> levels;
    std::stringstream ss(text);
    std::string part;
    auto number = [](const std::string& s) -> std::optional<int> {
        // Digits only, at most three, which also keeps std::stoi from overflowing: "008" is 8,
        // while "0008", "+8" and " 8" are refused.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 3) return std::nullopt;
        const int v = std::stoi(s);
        if (v < 1 || v > game::Data::CourseMaxNum) return std::nullopt;
        return v;
    };
    while (std::getline(ss, part, ',')) {
        const size_t dash = part.find('-');
        const auto a = number(part.substr(0, dash));
        // "5-7" splits into 5 and 7 and adds 5, 6 and 7; "8" has no dash and is a range of one.
        // "7-5" is refused as backwards, and "1-2-3" because "2-3" is not a number. Repeated
        // numbers are kept, so "3,3" yields course 3 twice.
        const auto b = dash == std::string::npos ? a : number(part.substr(dash + 1));
        if (!a || !b || *b < *a) {
            error = "'" + part + "' is not a course number 1..100 or a range N-M";
            return std::nullopt;
        }
        for (int l = *a; l <= *b; ++l) levels.push_back(l);
    }
    // Reached with nothing only for empty text; an empty entry, as in "1,,2", has already been
    // refused above.
    if (levels.empty()) {
        error = "no course numbers";
        return std::nullopt;
    }
    return levels;
}
