/*
 * Measures how often slightly altered copies of a course's stored shots still clear in 3 stars,
 * and judges whether that share falls from block to block. RunAll replays the courses in parallel
 * through Run, which reads the stored line, gets the altered copies from Variants and plays them
 * on one CourseFork. The results are then sorted by level, summed by Blocks and passed to
 * ShapeFaults and TableText. A course that fails carries its reason in error and stays out of the
 * sums, yet still makes the exit code 1.
 */
#include "tools/course/DifficultyCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>

#include "game/play/Ball.h"
#include "tools/course/CourseFork.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseSolver.h"
#include "tools/course/ScratchDir.h"
#include "tools/course/SolutionFile.h"

namespace {

float TwoDecimals(double v) { return float(std::round(v * 100.0) / 100.0); }

}  // namespace

std::vector<Shots> DifficultyCurve::Variants(const Shots& stored, int level, const Options& options) {
    // The generator's words mapped by hand, not std's distributions, whose results differ
    // between standard libraries: the table must read the same on every machine.
    std::mt19937 rng(options.seed * 2654435761u + uint32_t(level));
    // Scales a full 32-bit word to 0..1 and then to -spread..+spread: word 0 gives -spread and the
    // largest word +spread. Each call uses up one word, so adding, dropping or reordering calls
    // changes every later shot and variant.
    auto between = [&](double spread) { return (double(rng()) / 4294967295.0 * 2.0 - 1.0) * spread; };
    std::vector<Shots> variants;
    for (int k = 0; k < options.variants; ++k) {
        Shots shots = stored;
        for (auto& s : shots) {
            // fmod keeps the sign of its input, so a stored yaw of 0.5 turned by -1.2 gives -0.7
            // and needs the 360 added to become 359.3.
            double yaw = std::fmod(double(s.yaw) + between(options.yawSpread), 360.0);
            if (yaw < 0) yaw += 360.0;
            // Rounding can climb back to the excluded end: 359.997 becomes 360.00, which is stored
            // as 0.
            s.yaw = TwoDecimals(yaw) >= 360.0f ? 0.0f : TwoDecimals(yaw);
            const double power = double(s.power) * (1.0 + between(options.powerSpread));
            // Clamped after rounding, so a strong shot that varies upwards stays at kMaxPower and
            // the result is never negative.
            s.power = std::clamp(TwoDecimals(power), 0.0f, game::Ball::kMaxPower);
        }
        variants.push_back(std::move(shots));
    }
    return variants;
}

DifficultyCurve::CourseResult DifficultyCurve::Run(int level, const Options& options) {
    CourseResult r;
    r.level = level;
    std::string error;
    const auto file = SolutionFile::Read(options.solutionsDir / SolutionFile::FileName(level), error);
    if (!file) {
        r.error = error;
        return r;
    }
    ScratchDir scratch("kelvarin-curve-");
    CourseFork course(options.contentDir, scratch.path(), level);  // built once for every variant
    for (const Shots& shots : Variants(file->shots, level, options)) {
        const PlayOutcome o = course.Play(shots);
        // Gives up on the whole course; the counts gathered so far do not matter, as Blocks skips
        // a result with an error.
        if (o.phase == "Error") {
            r.error = "the game scene could not build the course";
            return r;
        }
        ++r.variants;
        if (o.cleared() && o.stars == 3) ++r.clears;
    }
    return r;
}

std::vector<DifficultyCurve::Block> DifficultyCurve::Blocks(const std::vector<CourseResult>& results) {
    std::map<int, Block> byBlock;
    for (const CourseResult& r : results) {
        // Level 10 gives index 0 and level 11 index 1, so blocks run 1-10, 11-20 and so on.
        const int index = (r.level - 1) / 10;
        // The entry is made before the error test, so a block whose courses all failed still gets
        // its row, with 0 measured and a share of 0.
        Block& b = byBlock[index];
        b.first = index * 10 + 1;
        b.last = index * 10 + 10;
        if (!r.error.empty()) continue;
        ++b.courses;
        b.clears += r.clears;
        b.variants += r.variants;
    }
    std::vector<Block> blocks;
    for (const auto& [index, b] : byBlock) blocks.push_back(b);
    return blocks;
}

std::vector<std::string> DifficultyCurve::ShapeFaults(const std::vector<Block>& blocks, float maxRise) {
    std::vector<std::string> faults;
    if (blocks.size() < 2) return faults;
    char buf[192];
    for (size_t i = 1; i < blocks.size(); ++i) {
        const double rise = blocks[i].Share() - blocks[i - 1].Share();
        // Only a rise beyond the allowance counts: with maxRise 5, going from 60 to 64 passes and
        // from 60 to 66 is a fault.
        if (rise > double(maxRise)) {
            std::snprintf(buf, sizeof buf, "block %d-%d rises %.1f points over block %d-%d (at most %g)",
                          blocks[i].first, blocks[i].last, rise, blocks[i - 1].first, blocks[i - 1].last,
                          double(maxRise));
            faults.push_back(buf);
        }
    }
    const Block& last = blocks.back();
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        // A tie is a fault as well: the last block's share must be strictly below that of each
        // earlier block.
        if (blocks[i].Share() <= last.Share()) {
            std::snprintf(buf, sizeof buf, "the last block %d-%d (%.1f %%) is not harder than block %d-%d (%.1f %%)",
                          last.first, last.last, last.Share(), blocks[i].first, blocks[i].last, blocks[i].Share());
            faults.push_back(buf);
        }
    }
    return faults;
}

std::string DifficultyCurve::TableText(const std::vector<Block>& blocks) {
    std::string text = "| courses | measured | 3-star replays |\n|---|---|---|\n";
    char buf[96];
    for (const Block& b : blocks) {
        std::snprintf(buf, sizeof buf, "| %d-%d | %d | %.1f %% (%d of %d) |\n", b.first, b.last, b.courses, b.Share(),
                      b.clears, b.variants);
        text += buf;
    }
    return text;
}

int DifficultyCurve::RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out) {
    std::mutex lock;
    std::vector<CourseResult> results;
    const int failures = CourseSolver::ForEachCourse(levels, options.jobs, [&](int level) {
        CourseResult r = Run(level, options);
        const bool ok = r.error.empty();
        // Taken only after Run has returned, so replays go on side by side and just the append is
        // serialised.
        const std::lock_guard guard(lock);
        results.push_back(std::move(r));
        return ok;
    });
    // Threads finish in any order; sorting by level keeps the printed list the same from run to
    // run.
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    char buf[512];
    for (const CourseResult& r : results) {
        if (r.error.empty()) {
            std::snprintf(buf, sizeof buf, "course %3d: %d of %d varied replays clear in 3 stars", r.level, r.clears,
                          r.variants);
        } else {
            std::snprintf(buf, sizeof buf, "course %3d: PROBLEM: %s", r.level, r.error.c_str());
        }
        out << buf << '\n';
    }
    const auto blocks = Blocks(results);
    std::snprintf(buf, sizeof buf,
                  "\nEvery shot varied by up to %g deg and %g %% of its strength, %d replays a course:\n\n",
                  double(options.yawSpread), double(options.powerSpread) * 100.0, options.variants);
    out << buf << TableText(blocks) << '\n';
    const auto faults = ShapeFaults(blocks, options.maxRise);
    if (faults.empty()) {
        // ShapeFaults finds nothing to compare in fewer than two blocks, so an empty list there
        // must not be printed as a falling curve.
        out << (blocks.size() < 2 ? "one block: no curve to judge\n" : "the curve falls\n");
    } else {
        out << "the curve does not fall:\n";
        for (const auto& f : faults) out << "  " << f << '\n';
    }
    return failures == 0 && faults.empty() ? 0 : 1;
}
