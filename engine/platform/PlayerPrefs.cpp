/*
 * Holds the preferences in memory and hands the whole set to the storage when something has
 * changed. Entries are taken from the storage once, at construction; reads and edits then touch
 * only the map. Edits that alter it raise the dirty flag, and Save, called directly or by the
 * destructor, writes only while that flag is up.
 */
#include "engine/platform/PlayerPrefs.h"

#include <bit>

namespace engine {

namespace {

// Floats compare by their bits: 0.0 and -0.0 are different values to store, and a
// NaN written twice is no change.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    // An int 1 and a float 1.0 differ here, so setting a key to another kind replaces it. Equal
    // kinds also make the std::get below unable to throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::PlayerPrefs(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
    // The dirty flag stays down, so a run that changes nothing writes nothing.
    if (storage_) entries_ = storage_->TakeLoaded();
}

PlayerPrefs::~PlayerPrefs() {
    // The storage is still alive here, as members are destroyed after this body.
    if (dirty_) Save();
}

void PlayerPrefs::Put(std::string_view key, PrefsValue value) {
    // Setting the value already held leaves the flag alone and spares a write. Changing a value
    // and then changing it back still counts as a change.
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Put(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string value) { Put(key, std::move(value)); }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // get_if yields null for another kind, which leads to the fallback; nothing is converted.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PlayerPrefs::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

bool PlayerPrefs::Save() {
    if (!dirty_) return true;
    if (!storage_) {
        dirty_ = false;
        return true;
    }
    // The flag is cleared only after a successful write, so a failed one is tried again by the
    // next Save.
    if (!storage_->Write(entries_)) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
