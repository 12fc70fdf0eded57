/*
 * Loads course tables from packaged resources or from files under a data folder, and saves them to
 * such files. Resource loads go through the shared CourseTableCache; file loads read the bytes
 * whole and pass them to Decode. Saving encodes the table first, then writes and flushes a
 * temporary file, keeps the present file as a backup and renames the temporary over the target,
 * and that order must hold. Calls that take a folder and a name build the path with MakePath, then
 * use the full-path versions.
 */
#include "game/courses/Support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/courses/CourseTableCache.h"
#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"

namespace {

std::optional<MySerializedData> Decode(const std::vector<uint8_t>& bytes, const std::string& source,
                                       std::string* error) {
    std::string why;
    auto table = CourseTableReader::Read(bytes, why);
    if (!table) {
        why = source + ": " + why;
        engine::Log::Line("courses", why);
        if (error) *error = why;
    }
    return table;
}

// write() may take fewer bytes than asked, so the loop resumes at `done`: if 4096 of 10000 bytes
// go out, the next call offers the remaining 5904.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Flushing a file does not flush its directory entry, so a rename needs the folder flushed as well
// to survive a power loss.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool Fail(const std::filesystem::path& path, const char* step) {
    engine::Log::Line("courses", "cannot save ", path.string(), ": ", step, ": ", std::strerror(errno));
    return false;
}

}  // namespace

std::optional<MySerializedData> Support::GetSerializedDatafromResources(engine::Resources& resources,
                                                                        std::string_view name, std::string* error) {
    return LoadFromBinaryFileResouses(resources, name, error);
}

std::optional<MySerializedData> Support::LoadFromBinaryFileResouses(engine::Resources& resources, std::string_view name,
                                                                    std::string* error) {
    engine::Log::Line("courses", "LoadFromBinaryFileResouses:", name);
    const std::string file = std::string(name) + ".bin";
    const auto path = resources.PathOf(file);
    if (!path) {
        engine::Log::Line("courses", file, ": not a resource name");
        if (error) *error = file + ": the resource is missing or unreadable";
        return std::nullopt;
    }
    std::string why;
    bool unreadable = false;
    auto table = CourseTableCache::Shared().Load(*path, engine::FileRead::kCourseTable, why, &unreadable);
    if (!table) {
        why = unreadable ? file + ": the resource is missing or unreadable (" + why + ")" : file + ": " + why;
        engine::Log::Line("courses", why);
        if (error) *error = why;
    }
    return table;
}

std::optional<MySerializedData> Support::LoadSerializedData(const std::filesystem::path& dataPath,
                                                            std::string_view name, std::string* error) {
    return LoadFromBinaryFile(MakePath(dataPath, name), error);
}

std::optional<MySerializedData> Support::LoadFromBinaryFile(const std::filesystem::path& fullPath, std::string* error) {
    std::string text, why;
    const auto status = engine::FileRead::Whole(fullPath, engine::FileRead::kCourseTable, text, why);
    // An absent file leaves `error` untouched, so a caller can tell it from a damaged one only if
    // its string started out empty.
    if (status == engine::FileRead::Status::Missing) return std::nullopt;
    if (status != engine::FileRead::Status::Ok) {
        engine::Log::Line("courses", why);
        if (error) *error = why;
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return Decode(bytes, fullPath.string(), error);
}

bool Support::SaveSerializedData(const std::filesystem::path& dataPath, std::string_view name,
                                 const CourseDataList& list) {
    MySerializedData table;
    table.SetCourseDataList(list);
    return SaveToBinaryFile(table, MakePath(dataPath, name));
}

bool Support::SaveToBinaryFile(const MySerializedData& table, const std::filesystem::path& fullPath) {
    const std::vector<uint8_t> bytes = CourseTableWriter::Write(table);
    // A bare file name has no parent path; "." gives SyncFolder a folder it can open.
    const std::filesystem::path folder = fullPath.parent_path().empty() ? "." : fullPath.parent_path();
    std::filesystem::path temp = fullPath;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(fullPath, "create temporary file");
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close() comes first in the condition so the descriptor is released even after a failed
    // write; it can also report a late write error.
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        return Fail(fullPath, "write temporary file");
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(fullPath, ec)) {
        // The old file becomes the backup through a second name, so it is never missing.
        std::filesystem::path backup = fullPath;
        backup += ".bak";
        std::filesystem::path backupTemp = backup;
        backupTemp += ".tmp";
        ::unlink(backupTemp.c_str());
        // link() refuses an existing name, hence the unlink before it. The old contents stay
        // reachable through this second name once the target is replaced.
        bool kept = ::link(fullPath.c_str(), backupTemp.c_str()) == 0;
        // Some filesystems have no hard links, so a plain copy takes over.
        if (!kept) {
            std::filesystem::copy_file(fullPath, backupTemp, std::filesystem::copy_options::overwrite_existing, ec);
            kept = !ec;
        }
        if (!kept || ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
            ::unlink(backupTemp.c_str());
            ::unlink(temp.c_str());
            return Fail(fullPath, "keep the previous file as backup");
        }
    }
    // On failure here the target keeps its old contents, but the backup has already been replaced.
    if (::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Fail(fullPath, "replace the file");
    }
    // The new file is already in place, so a failed folder flush does not change the result.
    SyncFolder(folder);
    return true;
}

std::filesystem::path Support::MakePath(const std::filesystem::path& dataPath, std::string_view name) {
    const std::filesystem::path folder = GetAppPath(dataPath);
    std::error_code ec;
    // Creation errors are dropped here and show up when the file is opened. Loading by name also
    // creates the folder.
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
    return folder / (std::string(name) + ".bin");
}

std::filesystem::path Support::GetAppPath(const std::filesystem::path& dataPath) { return dataPath / "Data"; }

// Uses GetAppPath instead of MakePath, so asking creates no folder.
bool Support::CheckSerializedFileExists(const std::filesystem::path& dataPath, std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(GetAppPath(dataPath) / (std::string(name) + ".bin"), ec);
}
