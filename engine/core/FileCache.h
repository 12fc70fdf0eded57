// One copy per process of what is made from a data file (a decoded image, a parsed mesh, a
// checked template): every World of the process (a play after a play, the solver's worker
// threads) shares it instead of reading and parsing the file again. Each value is kept beside
// the stamp its file had before it was read, and is made again once the stamp differs, so an
// author's edit on disk shows at the next load. Values are immutable and shared; the cache
// holds them until the process ends (the game's data files decode to about a megabyte).
// Safe to use from several threads at once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/FileStamp.h"

namespace engine {

template <class T>
class FileCache {
public:
    /// The value kept under `key` while `file` keeps the stamp it had when the value was made;
    /// else `make()` (run without the lock), kept when `keep(value)` says so. A file that
    /// cannot be stat'ed is made every time and never kept.
    template <class Make, class Keep>
    std::shared_ptr<const T> Get(const std::string& key, const std::filesystem::path& file, Make make, Keep keep) {
        // The stamp is taken before the read: a file replaced during the read then differs at
        // the next load and is made again, never the other way round.
        const std::optional<FileStamp> stamp = FileStamp::Of(file);
        if (stamp) {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(key); it != entries_.end() && it->second.first == *stamp) {
                return it->second.second;
            }
        }
        std::shared_ptr<const T> value = make();
        std::lock_guard lock(mutex_);
        if (stamp && keep(*value)) {
            entries_.insert_or_assign(key, std::make_pair(*stamp, value));
        } else {
            entries_.erase(key);
        }
        return value;
    }
    /// Forgets every kept value (tests).
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<FileStamp, std::shared_ptr<const T>>, std::less<>> entries_;
};

}  // namespace engine
