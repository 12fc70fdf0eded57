/*
 * Writes whole files through POSIX calls and replaces existing ones by way of a temporary. Replace
 * writes and syncs the temporary, renames it over the target, then syncs the folder; that order is
 * what makes the result durable. Failures come back as false with a text built from errno, so
 * errno must be read before another call can change it.
 */
#include "engine/platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/UniqueFd.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        // write may take only part of the data: if 4 of 10 bytes go out, p moves on by 4 and 6
        // remain. A signal interruption is retried, while a zero return counts as failure so the
        // loop cannot spin.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool DurableFile::WriteWhole(const fs::path& path, std::string_view bytes, bool sync, std::optional<mode_t> forceMode,
                             std::string& why) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, forceMode.value_or(0666)));
    bool ok = fd.ok();
    // open's mode is reduced by the umask (0666 under 022 gives 0644) and ignored for an existing
    // file, so an exact mode needs fchmod.
    if (ok && forceMode) ::fchmod(fd.get(), *forceMode);
    ok = ok && WriteAll(fd.get(), bytes.data(), bytes.size());
    ok = ok && (!sync || ::fsync(fd.get()) == 0);
    // Close is checked because some file systems report write errors only then.
    ok = ok && fd.Close();
    if (!ok) {
        // Built before unlink, which could overwrite errno.
        why = "cannot write " + path.filename().string() + ": " + Errno();
        ::unlink(path.c_str());
    }
    return ok;
}

bool DurableFile::SyncFolder(const fs::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.ok() && ::fsync(fd.get()) == 0;
}

bool DurableFile::Replace(const fs::path& target, std::string_view bytes, std::string& error) {
    // The temporary sits in the target's own folder so the rename never crosses a file system.
    fs::path temp = target;
    temp += ".tmp";
    std::string why;
    // Synced before the rename, or a crash could leave the target's name on incomplete data.
    if (!WriteWhole(temp, bytes, true, std::nullopt, why)) {
        error = target.string() + ": " + why;
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = target.string() + ": cannot replace: " + Errno();
        ::unlink(temp.c_str());
        return false;
    }
    // A bare name such as "a.json" has an empty parent path, so the current folder is synced.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!SyncFolder(folder)) {
        error = target.string() + ": written, but its folder could not be synced: " + Errno();
        return false;
    }
    return true;
}

}  // namespace engine
