// A stored course solution, content/solutions/NNN.txt (NNN: the course number 001..100,
// as --level takes it). One line of shots in the --shots form "YAW:POWER;YAW:POWER;...",
// and any number of comment lines starting with '#' (the solver writes the strokes, the
// margins and the time it took there as "# key: value"). Blank lines are ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/ShotBot.h"

struct SolutionFile {
    std::vector<game::ShotBot::Shot> shots;
    std::vector<std::string> comments;  ///< comment lines without their leading "# "

    /// Parses the text; nullopt with `error` as "LINE: what is wrong" (1-based line).
    static std::optional<SolutionFile> Parse(std::string_view text, std::string& error);
    /// Reads and parses a file; `error` then starts with the file's path ("PATH:LINE: ...").
    static std::optional<SolutionFile> Read(const std::filesystem::path& file, std::string& error);
    /// The shots as one --shots argument, each number written so it reads back exactly.
    static std::string ShotsText(const std::vector<game::ShotBot::Shot>& shots);
    /// The whole file: the comment lines first, then the shots line.
    std::string Text() const;
    /// The file name of course `level` (1..100): "NNN.txt".
    static std::string FileName(int level);
};
