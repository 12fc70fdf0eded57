// The preference store's file in the data folder, encrypted and authenticated
// (PrefsCipher) and written so that a crash, a kill or a full disk at any moment
// leaves a complete store behind:
//   - a write goes to "<store>.tmp", is fsynced and renamed over the store, the
//     folder is fsynced, and then the same bytes go to "<store>.bak" the same way;
//     so the backup is never older than the last save that completed, and at most
//     one of the two files is ever mid-write;
//   - at open, a store that is cut short, changed or sealed with another key is
//     renamed aside with a time stamp (never deleted) and the backup is loaded,
//     with one log line; if both fail, the run starts empty and both damaged files
//     stay for inspection; a missing store starts empty (unless a good backup is
//     there, which is then loaded);
//   - the key is 32 random bytes in its own file "<key>" (mode 0600) beside the
//     store, made at the first run, with a second copy "<key>.bak" written the same
//     way; a key file that is missing or damaged is read from the other and mended
//     (a damaged one is set aside first); a key from settings replaces both;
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
    std::string keyName = "prefs.key";         ///< the key file beside the store; its copy is this name + ".bak"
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
    /// The key's second copy, used when the key file is missing or damaged.
    const std::filesystem::path& keyCopyPath() const { return keyCopy_; }

private:
    enum class ReadResult { Missing, Ok, Damaged };
    enum class KeyRead { Missing, Ok, Damaged };

    bool TakeLock();
    void LoadKey();
    KeyRead ReadKeyFile(const std::filesystem::path& path, PrefsCipher::Key& out);
    void MendKeyFile(const std::filesystem::path& damaged);
    void SettleKeys(ReadResult& main);
    bool PersistKey();
    void Load();
    ReadResult ReadStore(const std::filesystem::path& path, PrefsEntries& out) const;
    std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, const char* reason);
    bool RefreshBackup(const std::string& sealed);
    bool ReportWriteFailure(const std::string& what);

    std::filesystem::path folder_;
    std::filesystem::path store_;
    std::filesystem::path backup_;
    std::filesystem::path keyFile_;
    std::filesystem::path keyCopy_;
    EncryptedPrefsOptions options_;
    std::optional<PrefsCipher::Key> key_;
    std::optional<PrefsCipher::Key> spareKey_;  // the copy, while it differs from key_ and Load has not chosen
    bool keyPersisted_ = false;
    bool inspectOnly_ = false;
    bool readOnly_ = false;
    bool lockedByOther_ = false;
    bool writeFailureReported_ = false;
    bool damagedAtOpen_ = false;
    int lockFd_ = -1;
    PrefsOrigin origin_ = PrefsOrigin::Nothing;
    PrefsEntries loaded_;
    std::vector<std::filesystem::path> pendingAside_;  // damaged files the open could not rename
    std::vector<std::string> problems_;
};

}  // namespace engine
