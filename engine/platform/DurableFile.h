#pragma once

// Whole-file writes that survive a crash or a failure part-way: a reader sees the old
// file or the new one, never a mix or a truncated file. The player's store and the tools
// share these so there is one place where the order of write, sync and rename is right.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
public:
    /// Writes `bytes` as the whole content of `path` (created or truncated; with `forceMode`
    /// the file gets exactly that mode, otherwise 0666 less the umask), fsynced when `sync`.
    /// On failure the partial file is removed and `why` names the file and the reason.
    static bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, bool sync,
                           std::optional<mode_t> forceMode, std::string& why);

    /// Fsyncs a folder so a rename inside it is on disk; false when that fails.
    static bool SyncFolder(const std::filesystem::path& folder);

    /// Replaces `target` with `bytes` whole or not at all: writes "<target>.tmp" beside it,
    /// fsyncs it, renames it over `target` and fsyncs the folder. On any failure the
    /// temporary is removed, `target` keeps what it held, and `error` starts with the
    /// target's path and says why.
    static bool Replace(const std::filesystem::path& target, std::string_view bytes, std::string& error);
};

}  // namespace engine
