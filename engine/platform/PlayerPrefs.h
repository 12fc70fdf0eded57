// The key-value preference store the game keeps its player record in: int, float
// and string values under string keys, held in memory and persisted by Save() and
// when the store is destroyed at application end. What persisting means belongs
// to the PrefsStorage given at construction; without one nothing leaves memory.
// A read of a key that holds another kind answers the default, as a missing key does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PrefsStorage.h"
#include "engine/platform/PrefsValue.h"

namespace engine {

class PlayerPrefs {
public:
    /// A store that lives in memory only.
    PlayerPrefs();
    /// Starts from the storage's loaded entries and persists into it; owns the storage.
    explicit PlayerPrefs(std::unique_ptr<PrefsStorage> storage);
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;
    /// Saves what is still unsaved, so a normal end of the application persists everything.
    ~PlayerPrefs();

    /// Sets `key` to an int (replacing a value of any kind).
    void SetInt(std::string_view key, int32_t value);
    /// Sets `key` to a float, kept bit for bit.
    void SetFloat(std::string_view key, float value);
    /// Sets `key` to a string of any bytes.
    void SetString(std::string_view key, std::string value);
    /// The int under `key`, or `fallback` when it is absent or of another kind.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    /// The float under `key`, bit for bit, or `fallback` when absent or of another kind.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// The string under `key`, or `fallback` when absent or of another kind.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Persists every value now. True when the storage holds the current values afterwards
    /// (also when nothing changed since the last save); false leaves them unsaved, and the
    /// next Save tries again.
    bool Save();
    /// True when a value changed since the last successful Save.
    bool dirty() const { return dirty_; }
    /// True when saving is impossible for this run (the storage refuses writes).
    bool readOnly() const { return storage_ && storage_->readOnly(); }
    /// Every value, for inspection and dumps.
    const PrefsEntries& entries() const { return entries_; }

private:
    void Put(std::string_view key, PrefsValue value);

    std::unique_ptr<PrefsStorage> storage_;
    PrefsEntries entries_;
    bool dirty_ = false;
};

}  // namespace engine
