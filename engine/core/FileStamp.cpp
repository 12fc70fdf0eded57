/*
 * Turns a single stat call into a FileStamp, so its four fields come from the same look at the
 * file.
 */
#include "engine/core/FileStamp.h"

#include <sys/stat.h>

namespace engine {

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace engine
