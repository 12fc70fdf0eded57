/*
 * Keeps the most recently decoded course table in memory and hands out copies of it while the
 * file's stamp is unchanged. The mutex guards the kept path, stamp, table and counter, but is not
 * held while a file is read and decoded. Threads that miss together may therefore each decode, and
 * the last to finish decides what is kept.
 */
#include "game/courses/CourseTableCache.h"

#include <unordered_map>
#include <vector>

#include "engine/core/FileRead.h"
#include "game/courses/CourseTableReader.h"

CourseTableCache& CourseTableCache::Shared() {
    static CourseTableCache cache;
    return cache;
}

std::optional<MySerializedData> CourseTableCache::Load(const std::filesystem::path& path, size_t limit,
                                                       std::string& error, bool* unreadable) {
    // The identity is taken before the read: a file replaced during the read then differs
    // from what is kept at the next load and is decoded again, never the other way round.
    const std::optional<engine::FileStamp> id = engine::FileStamp::Of(path);
    {
        // Scoped so the lock is released before the slow read; the same mutex is taken again
        // below. A hit returns without touching error or unreadable.
        std::lock_guard lock(mutex_);
        if (id && table_ && path == path_ && *id == id_) return DeepCopy(*table_);
    }
    std::string text, why;
    const auto status = engine::FileRead::Whole(path, limit, text, why);
    std::optional<MySerializedData> table;
    if (unreadable) *unreadable = status != engine::FileRead::Status::Ok;
    if (status == engine::FileRead::Status::Ok) {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        table = CourseTableReader::Read(bytes, why);
    } else if (why.empty()) {
        why = "the file is missing";
    }
    std::lock_guard lock(mutex_);
    ++decodes_;
    // A table read without a stamp taken beforehand is refused, since later loads could not tell
    // whether it is current.
    if (!table || !id) {
        error = why.empty() ? "the file changed while it was read" : why;
        if (path == path_) table_.reset();
        return std::nullopt;
    }
    path_ = path;
    id_ = *id;
    // Keeps a separate copy because the caller owns the returned table and may change its records.
    table_ = std::make_shared<const MySerializedData>(DeepCopy(*table));
    return table;
}

uint64_t CourseTableCache::decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

void CourseTableCache::Clear() {
    std::lock_guard lock(mutex_);
    // Dropping the table is enough to force a decode; the old stamp is not compared without one.
    table_.reset();
    path_.clear();
    decodes_ = 0;
}

MySerializedData CourseTableCache::DeepCopy(const MySerializedData& table) {
    // Maps each source record to its copy. If slots 3 and 7 point to one record, the second lookup
    // finds the first copy. Items and spare use the same map, so sharing between them survives
    // too, and null slots stay null to keep positions.
    std::unordered_map<const CourseData*, std::shared_ptr<CourseData>> copies;
    auto copyOf = [&](const std::shared_ptr<CourseData>& record) -> std::shared_ptr<CourseData> {
        if (!record) return nullptr;
        auto [it, fresh] = copies.try_emplace(record.get());
        if (fresh) it->second = std::make_shared<CourseData>(*record);
        return it->second;
    };
    MySerializedData out;
    const CourseDataList& from = table.courseDataList;
    CourseDataList& to = out.courseDataList;
    to.capacity = from.capacity;
    to.version = from.version;
    to.isNull = from.isNull;
    to.items.reserve(from.items.size());
    for (const auto& r : from.items) to.items.push_back(copyOf(r));
    to.spare.reserve(from.spare.size());
    for (const auto& r : from.spare) to.spare.push_back(copyOf(r));
    return out;
}
