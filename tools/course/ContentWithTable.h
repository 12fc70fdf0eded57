// The game's content folder with another course table in it, for the solver and the
// margin check: a scratch folder holding a link to every entry of the content folder
// but course110.bin, and a copy of the given table in its place. Plays started on it
// (in process or by the game binary) then build the courses of that table, so a table
// the course editor saved can be proven and measured before it ships.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/course/ScratchDir.h"

class ContentWithTable {
public:
    /// Builds the folder; path() is empty, with error() saying why, when `table` does not read
    /// as a course table or the folder cannot be made.
    ContentWithTable(const std::filesystem::path& contentDir, const std::filesystem::path& table);
    /// The content folder to hand to plays, or empty.
    const std::filesystem::path& path() const { return path_; }
    /// Why path() is empty.
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<ScratchDir> scratch_;
    std::filesystem::path path_;
    std::string error_;
};
