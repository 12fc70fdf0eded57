// The course sources: the course table as readable, diff-friendly text, one JSON file
// per slot ("course-007.json": thresholds, type, camera, chest item, one line per piece)
// plus "table.json" for the table itself. Compiling the sources gives the binary table;
// decompiling a table gives sources that compile back to the very same bytes, because
// whatever the binary form carries beyond the records (list capacity, modification
// counters, stale spare values, records shared between slots) is written down too,
// and only where it differs from what a freshly built list would hold.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/courses/MySerializedData.h"

/// One problem found while reading the sources.
struct SourceProblem {
    int slot = -1;        ///< -1: table.json or the folder itself
    std::string message;  ///< names the file, and the piece where there is one
};

class CourseSources {
public:
    static constexpr const char* kTableFile = "table.json";

    /// "course-007.json" for slot 7.
    static std::string FileName(int slot);
    /// Shortest decimal text that reads back as exactly `f` ("-0.0" keeps its sign);
    /// non-finite values as a string of their bits ("0x7fc00000").
    static std::string FormatFloat(float f);

    /// File name -> text of every source file of `table`; nullopt (with `error`) for a table
    /// the sources cannot express (piece lists of different lengths).
    static std::optional<std::map<std::string, std::string>> ToFiles(const MySerializedData& table, std::string& error);
    /// The table described by the files; nullopt with `error` naming the file, slot and piece.
    static std::optional<MySerializedData> FromFiles(const std::map<std::string, std::string>& files,
                                                     std::string& error);

    /// The table described by the files, read as far as it goes: a slot file with a problem
    /// leaves its slot empty (no record) and adds one problem, and the other files are still
    /// read. nullopt only when table.json cannot be read.
    static std::optional<MySerializedData> ReadAll(const std::map<std::string, std::string>& files,
                                                   std::vector<SourceProblem>& problems);

    /// Writes the sources into `dir` (created if needed), removing slot files beyond the table.
    static bool WriteFolder(const MySerializedData& table, const std::filesystem::path& dir, std::string& error);
    /// Reads "table.json" and the slot files it calls for from `dir`.
    static std::optional<MySerializedData> ReadFolder(const std::filesystem::path& dir, std::string& error);
    /// ReadAll over the files of `dir`; nullopt also when `dir` is not a folder.
    static std::optional<MySerializedData> ReadFolderAll(const std::filesystem::path& dir,
                                                         std::vector<SourceProblem>& problems);

private:
    // The ".json" files of `dir` by name.
    static bool FolderFiles(const std::filesystem::path& dir, std::map<std::string, std::string>& files,
                            std::string& error);
};
