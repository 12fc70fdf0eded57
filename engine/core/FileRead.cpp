/*
 * Reads a regular file into memory with a hard cap on its size. Whole opens the file, checks it,
 * then reads until end of file; Text wraps it for callers that need no distinction between Missing
 * and Refused.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/UniqueFd.h"

namespace engine {

namespace {}  // namespace

FileRead::Status FileRead::Whole(const std::filesystem::path& path, size_t limit, std::string& out, std::string& why) {
    out.clear();
    // O_NONBLOCK so that opening a named pipe cannot hang before the type check.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // Saved at once, since building the message may change errno.
        const int err = errno;
        why = path.string() + ": cannot open (" + std::strerror(err) + ")";
        return err == ENOENT ? Status::Missing : Status::Refused;
    }
    struct stat st {};
    // Checked on the descriptor, not the path, so the file examined is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path.string() + ": not a regular file";
        return Status::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = path.string() + ": larger than " + std::to_string(limit) + " bytes (" + std::to_string(st.st_size) +
              " bytes)";
        return Status::Refused;
    }
    // One byte past the cap tells a file that grew since fstat from one that fits.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t r = ::read(fd.get(), out.data() + got, out.size() - got);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r < 0) {
            why = path.string() + ": cannot be read (" + std::strerror(errno) + ")";
            out.clear();
            return Status::Refused;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
        // With a limit of 10, a 10-byte file fills 10 of 11 bytes and ends on a read of 0; an
        // eleventh byte refuses it.
        if (got > limit) {
            why = path.string() + ": larger than " + std::to_string(limit) + " bytes";
            out.clear();
            return Status::Refused;
        }
        // Reached when the file outgrew its reported size; the cap of limit + 1 keeps room for the
        // one byte that proves excess.
        if (got == out.size()) out.resize(std::min(out.size() * 2, limit + 1));
    }
    out.resize(got);
    return Status::Ok;
}

std::optional<std::string> FileRead::Text(const std::filesystem::path& path, size_t limit, std::string& why) {
    std::string out;
    // An empty file is Ok and gives an empty string, not nullopt.
    if (Whole(path, limit, out, why) != Status::Ok) return std::nullopt;
    return out;
}

}  // namespace engine
