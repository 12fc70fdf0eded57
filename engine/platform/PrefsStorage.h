// Where PlayerPrefs keeps its values between runs. The real implementation is the
// encrypted file in the data folder (EncryptedPrefsFile); a PlayerPrefs without a
// storage is the null form, kept in memory only (tests, tools, headless bots).
#pragma once

#include "engine/platform/PrefsValue.h"

namespace engine {

class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;

    /// The entries found when the storage was opened; PlayerPrefs takes them once, at construction.
    virtual PrefsEntries TakeLoaded() = 0;
    /// Replaces what is stored with `entries` as one atomic step. False when nothing was
    /// persisted (the storage reports why in one log line); the previous contents stay intact.
    virtual bool Write(const PrefsEntries& entries) = 0;
    /// True when every Write will be refused (for example another process owns the folder).
    virtual bool readOnly() const = 0;
};

}  // namespace engine
