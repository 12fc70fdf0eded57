// The preference store's file in the data folder, encrypted and authenticated
// (PrefsCipher) and written so that a crash, a kill or a full disk at any moment
// leaves a complete store behind:
//   - a write goes to "<store>.tmp", is fsynced, the current good store becomes
//     "<store>.bak" (hard link, or a copy where links are not supported), the
//     temporary file is renamed over the store, and the folder is fsynced;
//   - at open, a store that is cut short, changed or sealed with another key is
//     renamed aside with a time stamp (never deleted) and the backup is loaded,
//     with one log line; if both fail, the run starts empty and both damaged files
//     stay for inspection; a missing store starts empty (unless a good backup is
//     there, which is then loaded);
//   - the key is 32 random bytes in its own file "<key>" (mode 0600) beside the
//     store, made at the first run; a key from settings can replace it;
//   - one process at a time writes: an advisory lock ("prefs.lock") is taken at
//     open, and a second process on the same folder gets a read-only store.
// Failures are expected outside conditions: they are logged once and answered
// with false or an empty store, never by stopping the game.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PrefsCipher.h"
#include "engine/platform/PrefsStorage.h"

namespace engine {

struct EncryptedPrefsOptions {
    std::string storeName = "prefs.dat";       ///< the store; its backup is this name + ".bak"
    std::string keyName = "prefs.key";         ///< the key file beside the store
    std::optional<PrefsCipher::Key> fixedKey;  ///< a key from settings; then no key file is used
    bool syncToDisk = true;                    ///< fsync file and folder at each write
};

/// Where the values handed to PlayerPrefs came from at open.
enum class PrefsOrigin { Nothing, Store, Backup };

class EncryptedPrefsFile final : public PrefsStorage {
    struct Token {};

public:
    /// Opens (and recovers) the store in `folder` for this process, creating the folder
    /// (mode 0700) and the key when missing. Read-only when another process holds the lock.
    static std::unique_ptr<EncryptedPrefsFile> Open(const std::filesystem::path& folder,
                                                    EncryptedPrefsOptions options = {});
    /// Reads the store (or its backup) without locking, repairing or creating anything,
    /// for support tools; every Write is refused.
    static std::unique_ptr<EncryptedPrefsFile> OpenForInspection(const std::filesystem::path& folder,
                                                                 EncryptedPrefsOptions options = {});
    /// Use Open or OpenForInspection; the token keeps construction to them.
    EncryptedPrefsFile(Token, const std::filesystem::path& folder, EncryptedPrefsOptions options, bool inspectOnly);
    EncryptedPrefsFile(const EncryptedPrefsFile&) = delete;
    EncryptedPrefsFile& operator=(const EncryptedPrefsFile&) = delete;
    /// Releases the lock and wipes the key from memory.
    ~EncryptedPrefsFile() override;

    PrefsEntries TakeLoaded() override;
    bool Write(const PrefsEntries& entries) override;
    bool readOnly() const override { return readOnly_; }

    /// True when another process held the folder's lock at open.
    bool lockedByOther() const { return lockedByOther_; }
    PrefsOrigin loadedFrom() const { return origin_; }
    /// What was wrong at open, one sentence each; empty when all was well.
    const std::vector<std::string>& problems() const { return problems_; }
    /// True when the store or its backup was found damaged at open (whatever was loaded then).
    bool damagedAtOpen() const { return damagedAtOpen_; }
    /// True when a write would reach the disk now: the lock and the key are in place and the
    /// temporary file a write goes through can be made, written and removed. The store
    /// itself is not touched. False when read-only, for inspection, or the folder or disk refuses.
    bool CanWrite();
    /// Renames the store and its backup aside (".reset-<UTC time>"), so the next open starts
    /// empty; the key stays, so they remain readable. The new paths; nullopt when read-only
    /// or when a rename failed (then what was renamed is listed in the log line).
    std::optional<std::vector<std::filesystem::path>> SetAsideAll();

    const std::filesystem::path& storePath() const { return store_; }
    const std::filesystem::path& backupPath() const { return backup_; }
    const std::filesystem::path& keyPath() const { return keyFile_; }

private:
    enum class ReadResult { Missing, Ok, Damaged };

    bool TakeLock();
    void LoadKey();
    bool PersistKey();
    void Load();
    ReadResult ReadStore(const std::filesystem::path& path, PrefsEntries& out) const;
    std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, const char* reason);
    bool RefreshBackup();
    bool ReportWriteFailure(const std::string& what);

    std::filesystem::path folder_;
    std::filesystem::path store_;
    std::filesystem::path backup_;
    std::filesystem::path keyFile_;
    EncryptedPrefsOptions options_;
    std::optional<PrefsCipher::Key> key_;
    bool keyPersisted_ = false;
    bool inspectOnly_ = false;
    bool readOnly_ = false;
    bool lockedByOther_ = false;
    bool storeGood_ = false;  // the file at store_ is a complete store we read or wrote
    bool writeFailureReported_ = false;
    bool damagedAtOpen_ = false;
    int lockFd_ = -1;
    PrefsOrigin origin_ = PrefsOrigin::Nothing;
    PrefsEntries loaded_;
    std::vector<std::filesystem::path> pendingAside_;  // damaged files the open could not rename
    std::vector<std::string> problems_;
};

}  // namespace engine
