// The commands of kelvarin-course, each returning the process exit code: 0 fine; 1 the
// input reads but breaks the course rules (or, for a sources folder that validate
// checks, some of its files do not read); 2 the input was refused (missing, not a
// regular file, too large, not a table, not JSON: one line on stderr naming it) or the
// output could not be written. Output goes to the given streams so tests can run the
// commands in-process.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "game/courses/MySerializedData.h"

class CourseTool {
public:
    using Path = std::filesystem::path;

    /// Prints the table as JSON.
    static int Dump(const Path& table, std::ostream& out, std::ostream& err);
    /// Checks a table file or a sources folder (every slot file, one that does not read
    /// named with its slot and the rest still checked); prints each problem; 1 if any is an error.
    static int Validate(const Path& tableOrDir, const std::optional<Path>& prefabs, std::ostream& out,
                        std::ostream& err);
    /// Sources folder -> table file; refuses sources with errors.
    static int Compile(const Path& dir, const Path& outFile, const std::optional<Path>& prefabs, std::ostream& err);
    /// Table file -> sources folder.
    static int Decompile(const Path& table, const Path& dir, std::ostream& err);
    /// Snapshot text of one course: a table file ending ".bin" or a sources folder (with
    /// `slot`), a course source file, or a JSON file of snapshot records as `SnapshotDecode`
    /// prints them.
    static int SnapshotEncode(const Path& input, int slot, std::ostream& out, std::ostream& err);
    /// Prints the records of a snapshot text as JSON.
    static int SnapshotDecode(const std::string& text, std::ostream& out, std::ostream& err);
    /// Writes the 110 placeholder course sources into `dir`.
    static int Placeholders(const Path& dir, std::ostream& err);

    /// The placeholder table: simple valid courses with the built-in types and thresholds.
    static MySerializedData PlaceholderTable();
    /// Reads a table file or a sources folder.
    static std::optional<MySerializedData> Load(const Path& tableOrDir, std::string& error);
};
