// The shipped course table, decoded once per process. Every play builds its course
// from the same 500 KB table, and the solver plays thousands of courses in one process,
// so decoding it each time was a fifth of a play. The decoded table is kept beside the
// identity of the file it came from (device, inode, size, modification time) and is
// decoded again only when that changes, so a table replaced on disk (an author's
// compile while the game runs) is picked up by the next load. Safe to call from the
// solver's worker threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/FileStamp.h"
#include "game/courses/MySerializedData.h"

class CourseTableCache {
public:
    /// The process's one cache; it lives until the process ends.
    static CourseTableCache& Shared();

    /// The table in the file at `path`: a private deep copy of the kept table while the file is
    /// unchanged, else the file decoded anew (and kept). nullopt with `error` set when the file
    /// is missing, unreadable or not a table (`unreadable` then tells the first two from the
    /// last); a failed load forgets what was kept for `path`.
    std::optional<MySerializedData> Load(const std::filesystem::path& path, size_t limit, std::string& error,
                                         bool* unreadable = nullptr);
    /// How many times a file was read and decoded (not answered from the cache).
    uint64_t decodes() const;
    /// Forgets the kept table (tests).
    void Clear();

    /// A copy sharing nothing with `table`; slots that shared one record in `table` share one
    /// (new) record in the copy, as the editor's tables expect.
    static MySerializedData DeepCopy(const MySerializedData& table);

private:
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    engine::FileStamp id_;
    std::shared_ptr<const MySerializedData> table_;
    uint64_t decodes_ = 0;
};
