#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reads a whole file that came from outside the program, refusing anything that is not
/// a regular file or is larger than its kind of file can be, so a link to a device or a
/// huge sparse file fails at once with a reason instead of eating memory.
class FileRead {
public:
    /// Byte caps by kind of file: several times the largest real file of that kind.
    static constexpr size_t kCourseTable = 8u << 20;   ///< the shipped table is about 0.5 MB
    static constexpr size_t kTemplate = 1u << 20;      ///< the largest template is about 37 KB
    static constexpr size_t kCourseSource = 1u << 20;  ///< the largest course source is about 10 KB
    static constexpr size_t kSolution = 64u << 10;     ///< a solution is a few hundred bytes
    static constexpr size_t kSettings = 64u << 10;     ///< settings files are under 1 KB
    static constexpr size_t kPrefsStore = 16u << 20;   ///< the player's store, far above a full save

    /// How a read ended.
    enum class Status { Ok, Missing, Refused };

    /// Reads `path` whole into `out` when it is a regular file of at most `limit` bytes;
    /// otherwise `why` names the file and the reason ("not a regular file", "larger than ...").
    static Status Whole(const std::filesystem::path& path, size_t limit, std::string& out, std::string& why);

    /// The text of `path`, or nullopt with `why` set when it is missing or refused.
    static std::optional<std::string> Text(const std::filesystem::path& path, size_t limit, std::string& why);
};

}  // namespace engine
