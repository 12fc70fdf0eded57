/*
 * Turns the text of a solution file into shots and comments, and back again. Read loads the file
 * and hands its text to Parse, which goes through it line by line; Text writes the comments and
 * then the line made by ShotsText, whose numbers go through Exact so that a later parse gets the
 * same floats. On a failure the message grows on its way out: ParseShots gives the reason, Parse
 * puts the line number before it and Read the path.
 */
#include "tools/course/SolutionFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/FileRead.h"

namespace {

std::string Exact(float v) {
    // The shortest text that reads back as the same float.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end it returns sets the length.
    return std::string(buf, r.ptr);
}

}  // namespace

std::optional<SolutionFile> SolutionFile::Parse(std::string_view text, std::string& error) {
    SolutionFile out;
    bool haveShots = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        // A last line without a newline gives npos, which min turns into the text's size; the
        // checks of end against that size then stop the loop.
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Every carriage return at the end: a file converted to CR LF twice must not keep one
        // in a comment (lost on the next rewrite) or on a blank line (a bad shots line).
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        line.remove_prefix(first);
        if (line.front() == '#') {
            line.remove_prefix(1);
            // Only one space goes, the one Text puts back, so deeper indentation inside a comment
            // survives a rewrite.
            if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            out.comments.emplace_back(line);
        } else if (haveShots) {
            error = std::to_string(lineNo) + ": a second shots line (one line of shots per file)";
            return std::nullopt;
        } else {
            std::string why;
            auto shots = game::ShotBot::ParseShots(line, why);
            if (!shots) {
                error = std::to_string(lineNo) + ": " + why;
                return std::nullopt;
            }
            if (shots->empty()) {
                error = std::to_string(lineNo) + ": no shots";
                return std::nullopt;
            }
            out.shots = std::move(*shots);
            haveShots = true;
        }
        if (end == text.size()) break;
    }
    if (!haveShots) {
        error = std::to_string(lineNo) + ": no shots line";
        return std::nullopt;
    }
    return out;
}

std::optional<SolutionFile> SolutionFile::Read(const std::filesystem::path& file, std::string& error) {
    const auto text = engine::FileRead::Text(file, engine::FileRead::kSolution, error);
    if (!text) return std::nullopt;
    std::string why;
    auto s = Parse(*text, why);
    if (!s) error = file.string() + ":" + why;
    return s;
}

std::string SolutionFile::ShotsText(const std::vector<game::ShotBot::Shot>& shots) {
    std::string s;
    for (const auto& shot : shots) {
        if (!s.empty()) s += ';';
        s += Exact(shot.yaw) + ":" + Exact(shot.power);
    }
    return s;
}

std::string SolutionFile::Text() const {
    std::string s;
    for (const auto& c : comments) s += "# " + c + "\n";
    return s + ShotsText(shots) + "\n";
}

std::string SolutionFile::FileName(int level) {
    char buf[16];
    // Padded with zeros to three digits: 7 gives 007.txt and 100 gives 100.txt.
    std::snprintf(buf, sizeof buf, "%03d.txt", level);
    return buf;
}
