/*
 * Replays a course's stored solution, measures how far its shots can stray in yaw and power, and
 * compares both margins with a required floor. Run fills a Report, ReportText turns it into one
 * line, and RunAll does this for many courses through CourseSolver::ReportEach. A problem on the
 * way sets the report's error and ends that course early.
 */
#include "tools/course/MarginCheck.h"

#include <cstdio>
#include <regex>

#include "tools/course/CourseSolver.h"
#include "tools/course/ShotSearch.h"
#include "tools/course/SolutionFile.h"

namespace {

// Reads "yaw margin: Y deg; power margin: P" from the header comments.
bool StatedMargins(const SolutionFile& file, float& yaw, float& power) {
    // Static, so the pattern is compiled once and not for each course.
    static const std::regex kMargins(R"(yaw margin: ([0-9.]+) deg; power margin: ([0-9.]+))");
    for (const auto& line : file.comments) {
        std::smatch m;
        // The first matching comment line wins. Without a match, yaw and power are left untouched
        // and the caller must go by the return value.
        if (std::regex_search(line, m, kMargins)) {
            yaw = std::stof(m[1].str());
            power = std::stof(m[2].str());
            return true;
        }
    }
    return false;
}

}  // namespace

MarginCheck::Report MarginCheck::Run(int level, const Options& options) {
    Report r;
    r.level = level;
    std::string error;
    const auto file = SolutionFile::Read(options.solutionsDir / SolutionFile::FileName(level), error);
    if (!file) {
        r.error = error;
        return r;
    }
    r.stated = StatedMargins(*file, r.statedYaw, r.statedPower);
    const auto facts = ShotSearch::ReadFacts(options.contentDir, level, error);
    if (!facts) {
        r.error = "cannot be built: " + error;
        return r;
    }
    r.ace = facts->star3 == 1;
    // A course whose 3-star limit is one stroke may have floors of its own. A negative ace floor
    // means none is set, and the general one applies; yaw and power are decided separately.
    r.floorYaw = r.ace && options.aceMinYaw >= 0 ? options.aceMinYaw : options.minYaw;
    r.floorPower = r.ace && options.aceMinPower >= 0 ? options.aceMinPower : options.minPower;
    CourseSolver::Options o;
    o.contentDir = options.contentDir;
    o.budgetSeconds = 1e9;  // measuring has no budget: every step of the ladder is played
    ShotSearch search(level, o, *facts);
    const CourseSolver::Outcome played = search.Play(file->shots);
    // Margins are measured only around a line that itself clears in 3 stars; otherwise the report
    // ends here, still with the number of plays spent.
    if (!played.cleared() || played.stars != 3) {
        r.error = "the stored solution ends in " + played.phase + " after " + std::to_string(played.hits) +
                  " strokes with " + std::to_string(played.stars) + " stars";
        r.plays = search.plays();
        return r;
    }
    r.strokes = played.hits;
    const ShotSearch::Margins m = search.Measure(file->shots, played.hits);
    r.yaw = m.yaw;
    r.power = m.power;
    r.plays = search.plays();
    // Both margins must reach their floor, and a value equal to the floor passes.
    r.fair = r.yaw >= r.floorYaw && r.power >= r.floorPower;
    return r;
}

std::string MarginCheck::ReportText(const Report& r) {
    char buf[256];
    if (!r.error.empty()) {
        std::snprintf(buf, sizeof buf, "course %3d: PROBLEM: %s", r.level, r.error.c_str());
        return buf;
    }
    std::snprintf(buf, sizeof buf, "course %3d: %d strokes; yaw margin: %g deg; power margin: %g; %d plays", r.level,
                  r.strokes, r.yaw, r.power, r.plays);
    std::string text = buf;
    if (!r.fair) {
        std::snprintf(buf, sizeof buf, "; BELOW THE FLOOR of %g deg, %g%s", double(r.floorYaw), double(r.floorPower),
                      r.ace ? " (the hole-in-one floor)" : "");
        text += buf;
    }
    // An exact comparison, so the file's figures are shown as soon as either differs from the
    // measured one, and left out when they agree or none were stated.
    if (r.stated && (r.statedYaw != r.yaw || r.statedPower != r.power)) {
        std::snprintf(buf, sizeof buf, " (the file states %g deg, %g)", r.statedYaw, r.statedPower);
        text += buf;
    }
    return text;
}

int MarginCheck::RunAll(const std::vector<int>& levels, const Options& options, std::ostream& out) {
    return CourseSolver::ReportEach(
        levels, options.jobs,
        [&](int level) {
            const Report r = Run(level, options);
            return std::pair{ReportText(r), r.ok()};
        },
        out);
}
