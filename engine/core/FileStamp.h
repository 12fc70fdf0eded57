// What tells one state of a file from another without reading it: device, inode, size and
// modification time. Caches of what was made from a file keep its stamp and make it again
// when the stamp differs, so a file replaced on disk is picked up at its next use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeNs = 0;

    /// The stamp of the file at `path` (links followed); nullopt when it cannot be stat'ed.
    static std::optional<FileStamp> Of(const std::filesystem::path& path);
    bool operator==(const FileStamp&) const = default;
};

}  // namespace engine
