// Where the course table lives and how it is loaded and saved: the shipped raw-bytes
// resource for play, and for the course editor a file under the player's data folder.
// Every operation is synchronous. Loads fail with a neutral result and one log line
// (plus the reason in `error` when the caller asks for it); nothing here throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/courses/MySerializedData.h"

namespace engine {
class Resources;
}

class Support {
public:
    /// The table in the raw-bytes resource `name` + ".bin"; nullopt if missing or damaged.
    static std::optional<MySerializedData> GetSerializedDatafromResources(engine::Resources& resources,
                                                                          std::string_view name,
                                                                          std::string* error = nullptr);
    /// Logs "LoadFromBinaryFileResouses:" + name and reads the resource's table.
    static std::optional<MySerializedData> LoadFromBinaryFileResouses(engine::Resources& resources,
                                                                      std::string_view name,
                                                                      std::string* error = nullptr);
    /// The editor's table file MakePath(name) under `dataPath`; nullopt when absent (silently)
    /// or damaged (with a log line and `error`).
    static std::optional<MySerializedData> LoadSerializedData(const std::filesystem::path& dataPath,
                                                              std::string_view name, std::string* error = nullptr);
    /// The table in the file at `fullPath`; nullopt when there is no file or it is damaged.
    static std::optional<MySerializedData> LoadFromBinaryFile(const std::filesystem::path& fullPath,
                                                              std::string* error = nullptr);
    /// Wraps `list` in a new table and saves it to MakePath(name); false (and a log line) on failure.
    static bool SaveSerializedData(const std::filesystem::path& dataPath, std::string_view name,
                                   const CourseDataList& list);
    /// Replaces the file at `fullPath` with `table` so that a crash at any moment leaves either the
    /// old or the new file whole: the bytes go to a temporary file in the same folder, are flushed
    /// to disk, and the temporary file is renamed over the old one. The previous file is kept as
    /// `fullPath` + ".bak". False (and a log line) on failure, with the old file untouched.
    static bool SaveToBinaryFile(const MySerializedData& table, const std::filesystem::path& fullPath);
    /// GetAppPath(dataPath) / (name + ".bin"); creates that folder first when it does not exist.
    static std::filesystem::path MakePath(const std::filesystem::path& dataPath, std::string_view name);
    /// `dataPath` / "Data".
    static std::filesystem::path GetAppPath(const std::filesystem::path& dataPath);
    /// Whether GetAppPath(dataPath) / (name + ".bin") exists as a file.
    static bool CheckSerializedFileExists(const std::filesystem::path& dataPath, std::string_view name);
};
