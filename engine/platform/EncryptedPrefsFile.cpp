#include "engine/platform/EncryptedPrefsFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/UniqueFd.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/PrefsCodec.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Nothing the game stores comes near this; a bigger file is not ours.
constexpr size_t kMaxStoreBytes = FileRead::kPrefsStore;

std::string Errno() { return std::strerror(errno); }

// The store's files are private to the player, whatever the umask says.
bool WriteFileDurably(const fs::path& path, const std::string& bytes, bool sync, std::string& why) {
    return DurableFile::WriteWhole(path, bytes, sync, mode_t{0600}, why);
}

bool SyncFolder(const fs::path& folder) { return DurableFile::SyncFolder(folder); }

enum class ReadFile { Missing, Ok, Failed };

// The store's reads share the bounded reader of every other file, so a store that is a
// device or a huge file is refused like any other damaged store.
ReadFile ReadWholeFile(const fs::path& path, std::string& out, size_t limit) {
    std::string why;
    switch (FileRead::Whole(path, limit, out, why)) {
        case FileRead::Status::Ok:
            return ReadFile::Ok;
        case FileRead::Status::Missing:
            return ReadFile::Missing;
        case FileRead::Status::Refused:
            break;
    }
    Log::Line("prefs", why);
    return ReadFile::Failed;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string ModeText(mode_t m) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(m & 07777));
    return buf;
}

}  // namespace

std::unique_ptr<EncryptedPrefsFile> EncryptedPrefsFile::Open(const fs::path& folder, EncryptedPrefsOptions options) {
    auto f = std::make_unique<EncryptedPrefsFile>(Token{}, folder, std::move(options), false);
    f->Load();
    return f;
}

std::unique_ptr<EncryptedPrefsFile> EncryptedPrefsFile::OpenForInspection(const fs::path& folder,
                                                                          EncryptedPrefsOptions options) {
    auto f = std::make_unique<EncryptedPrefsFile>(Token{}, folder, std::move(options), true);
    f->Load();
    return f;
}

EncryptedPrefsFile::EncryptedPrefsFile(Token, const fs::path& folder, EncryptedPrefsOptions options, bool inspectOnly)
    : folder_(folder),
      store_(folder / options.storeName),
      backup_(folder / (options.storeName + ".bak")),
      keyFile_(folder / options.keyName),
      keyCopy_(folder / (options.keyName + ".bak")),
      options_(std::move(options)),
      inspectOnly_(inspectOnly),
      readOnly_(inspectOnly) {}

EncryptedPrefsFile::~EncryptedPrefsFile() {
    if (key_) OPENSSL_cleanse(key_->data(), key_->size());
    if (spareKey_) OPENSSL_cleanse(spareKey_->data(), spareKey_->size());
    if (options_.fixedKey) OPENSSL_cleanse(options_.fixedKey->data(), options_.fixedKey->size());
    if (lockFd_ >= 0) ::close(lockFd_);
}

PrefsEntries EncryptedPrefsFile::TakeLoaded() { return std::move(loaded_); }

// The lock lives on its own file so that it never has to be moved or replaced
// itself; flock is released by the kernel when the process ends, however it ends.
bool EncryptedPrefsFile::TakeLock() {
    if (lockFd_ >= 0) return true;
    std::error_code ec;
    if (fs::create_directories(folder_, ec)) {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    const int fd = ::open((folder_ / "prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        if (errno == EWOULDBLOCK) {
            lockedByOther_ = true;
            readOnly_ = true;
            problems_.push_back("another process is using " + folder_.string() + "; nothing will be saved");
            Log::Line("prefs", "another process holds ", folder_.string(), "; this one reads and never writes");
        }
        return false;
    }
    lockFd_ = fd;
    return true;
}

// A key file whose mode is not 0600 is still used (the player's progress matters more),
// but tightened where this process may repair.
EncryptedPrefsFile::KeyRead EncryptedPrefsFile::ReadKeyFile(const fs::path& path, PrefsCipher::Key& out) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok() && errno == ENOENT) return KeyRead::Missing;
    struct stat st {};
    std::string bytes;
    const bool statOk = fd.ok() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
    if (statOk && (st.st_mode & 0777) != 0600) {
        std::string note = path.filename().string() + " had mode " + ModeText(st.st_mode);
        if (!readOnly_ && ::fchmod(fd.get(), 0600) == 0) note += "; set to 0600";
        problems_.push_back(note);
        Log::Line("prefs", "warning: ", note);
    }
    const bool ok = statOk && ReadWholeFile(path, bytes, 64) == ReadFile::Ok && bytes.size() == PrefsCipher::KeySize;
    if (ok) std::memcpy(out.data(), bytes.data(), out.size());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return ok ? KeyRead::Ok : KeyRead::Damaged;
}

// A damaged key file is renamed aside (it may be the one that matters to someone
// looking into a lost save), then both copies are written again from key_.
void EncryptedPrefsFile::MendKeyFile(const fs::path& damaged) {
    if (readOnly_) return;
    std::error_code ec;
    if (fs::exists(damaged, ec)) {
        const auto moved = SetAside(damaged, "damaged");
        Log::Line("prefs", "key file ", damaged.string(), " is not the key; set aside as ",
                  moved ? moved->filename().string() : std::string("(rename failed)"));
    }
    keyPersisted_ = false;
    PersistKey();
}

// Losing the key loses everything it sealed, so it is kept twice and either copy
// can restore the other. Only when neither is a key does the open start over.
void EncryptedPrefsFile::LoadKey() {
    if (options_.fixedKey) {
        key_ = options_.fixedKey;
        keyPersisted_ = true;
        return;
    }
    const std::string keyName = keyFile_.filename().string();
    const std::string copyName = keyCopy_.filename().string();
    PrefsCipher::Key first{}, second{};
    const KeyRead a = ReadKeyFile(keyFile_, first);
    const KeyRead b = ReadKeyFile(keyCopy_, second);
    if (a == KeyRead::Ok) {
        key_ = first;
        if (b == KeyRead::Ok) {
            keyPersisted_ = true;
            // Two different keys: the one that opens the store is the player's (SettleKeys).
            if (second != first) spareKey_ = second;
        } else {
            // A folder from before the copy existed, or a damaged copy.
            if (b == KeyRead::Damaged) problems_.push_back("the key copy " + copyName + " is unreadable or not a key");
            MendKeyFile(keyCopy_);
        }
    } else if (b == KeyRead::Ok) {
        key_ = second;
        const std::string note = "the key file " + keyName +
                                 (a == KeyRead::Missing ? " is missing" : " is unreadable or not a key") +
                                 "; its copy " + copyName + " was used";
        problems_.push_back(note);
        Log::Line("prefs", note);
        MendKeyFile(keyFile_);
    } else {
        if (a == KeyRead::Missing && readOnly_) problems_.push_back("there is no key file " + keyName);
        if (a == KeyRead::Damaged) problems_.push_back("the key file " + keyName + " is unreadable or not a key");
        if (b == KeyRead::Damaged) problems_.push_back("the key copy " + copyName + " is unreadable or not a key");
        if (!readOnly_) {
            for (const fs::path& p : {keyFile_, keyCopy_}) {
                if ((p == keyFile_ ? a : b) != KeyRead::Damaged) continue;
                const auto moved = SetAside(p, "damaged");
                Log::Line("prefs", "key file ", p.string(), " is not a key; set aside as ",
                          moved ? moved->filename().string() : std::string("(rename failed)"));
            }
            key_ = PrefsCipher::GenerateKey();
            if (key_) PersistKey();
        }
    }
    OPENSSL_cleanse(first.data(), first.size());
    OPENSSL_cleanse(second.data(), second.size());
}

// Both key files hold a key, but not the same one (one was overwritten with bytes
// of the right length). The one that opens what is stored wins and the other is
// mended; when neither opens anything there is nothing to tell them apart by.
void EncryptedPrefsFile::SettleKeys(ReadResult& main) {
    if (!spareKey_) return;
    bool copyWins = false;
    if (main != ReadResult::Ok) {
        std::swap(key_, spareKey_);
        PrefsEntries probe;
        ReadResult withCopy = ReadStore(store_, probe);
        if (withCopy == ReadResult::Missing) withCopy = ReadStore(backup_, probe);
        copyWins = withCopy == ReadResult::Ok;
        if (!copyWins) std::swap(key_, spareKey_);
    }
    const fs::path& odd = copyWins ? keyFile_ : keyCopy_;
    if (copyWins || main == ReadResult::Ok) {
        const std::string note = odd.filename().string() + " holds another key than " +
                                 (copyWins ? keyCopy_ : keyFile_).filename().string() + ", which opens the store";
        problems_.push_back(note);
        Log::Line("prefs", note);
        MendKeyFile(odd);
    }
    if (copyWins) main = ReadStore(store_, loaded_);
    OPENSSL_cleanse(spareKey_->data(), spareKey_->size());
    spareKey_.reset();
}

// Each file goes through its own temporary name, so a crash leaves every key file
// either whole and old or whole and new; the copy is written after the first.
bool EncryptedPrefsFile::PersistKey() {
    if (keyPersisted_) return true;
    if (!key_) return false;
    std::string bytes(reinterpret_cast<const char*>(key_->data()), key_->size());
    std::string why;
    bool ok = true;
    for (const fs::path& target : {keyFile_, keyCopy_}) {
        const fs::path tmp = target.string() + ".tmp";
        ok = ok && WriteFileDurably(tmp, bytes, options_.syncToDisk, why);
        if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
            why = "cannot place " + target.filename().string() + ": " + Errno();
            ::unlink(tmp.c_str());
            ok = false;
        }
    }
    ok = ok && (!options_.syncToDisk || SyncFolder(folder_));
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!ok) {
        if (why.empty()) why = "cannot sync " + folder_.string() + ": " + Errno();
        ReportWriteFailure(why);
        return false;
    }
    keyPersisted_ = true;
    return true;
}

EncryptedPrefsFile::ReadResult EncryptedPrefsFile::ReadStore(const fs::path& path, PrefsEntries& out) const {
    std::string sealed;
    const ReadFile r = ReadWholeFile(path, sealed, kMaxStoreBytes);
    if (r == ReadFile::Missing) return ReadResult::Missing;
    if (r == ReadFile::Failed || !key_) return ReadResult::Damaged;
    auto plain = PrefsCipher::Open(*key_, sealed);
    if (!plain) return ReadResult::Damaged;
    auto entries = PrefsCodec::Decode(*plain);
    OPENSSL_cleanse(plain->data(), plain->size());
    if (!entries) return ReadResult::Damaged;
    out = std::move(*entries);
    return ReadResult::Ok;
}

std::optional<fs::path> EncryptedPrefsFile::SetAside(const fs::path& path, const char* reason) {
    const std::string base = path.string() + "." + reason + "-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || ec; ++n) {
        if (n > 1000) return std::nullopt;
        target = base + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
    if (options_.syncToDisk) SyncFolder(folder_);
    return target;
}

// A damaged store is moved out of the way before the backup is read, so that the
// next write cannot turn the damaged file into the backup, and nothing is lost:
// set-aside files are only ever renamed, never removed.
void EncryptedPrefsFile::Load() {
    if (!inspectOnly_) TakeLock();
    LoadKey();
    const bool mayRepair = !readOnly_;
    const std::string storeName = store_.filename().string();
    const std::string backupName = backup_.filename().string();

    ReadResult main = ReadStore(store_, loaded_);
    SettleKeys(main);
    if (main == ReadResult::Ok) {
        origin_ = PrefsOrigin::Store;
        return;
    }
    std::string line;
    if (main == ReadResult::Damaged) {
        damagedAtOpen_ = true;
        line = storeName + " cannot be read (cut short, changed, or sealed with another key)";
        problems_.push_back(line);
        if (mayRepair) {
            const auto moved = SetAside(store_, "damaged");
            line += moved ? "; set aside as " + moved->filename().string() : "; could not be set aside";
            if (!moved) pendingAside_.push_back(store_);
        }
    } else {
        line = storeName + " is missing";
    }
    const ReadResult bak = ReadStore(backup_, loaded_);
    if (bak == ReadResult::Ok) {
        origin_ = PrefsOrigin::Backup;
        problems_.push_back("loaded " + backupName);
        Log::Line("prefs", line, "; loaded ", backupName);
        return;
    }
    loaded_.clear();
    if (bak == ReadResult::Damaged) {
        damagedAtOpen_ = true;
        problems_.push_back(backupName + " cannot be read either");
        line += "; " + backupName + " cannot be read either";
        if (mayRepair) {
            const auto moved = SetAside(backup_, "damaged");
            line += moved ? " and was set aside as " + moved->filename().string() : " and could not be set aside";
            if (!moved) pendingAside_.push_back(backup_);
        }
        Log::Line("prefs", line, "; starting with an empty store");
    } else if (main == ReadResult::Damaged) {
        Log::Line("prefs", line, "; no backup; starting with an empty store");
    }
}

// The backup gets the bytes just written to the store, through its own temporary
// name, so a damaged store falls back to the same save. It is written second: until
// the store's rename is durable, the old backup still matches the old store.
bool EncryptedPrefsFile::RefreshBackup(const std::string& sealed) {
    const fs::path tmp = backup_.string() + ".tmp";
    std::string why;
    if (!WriteFileDurably(tmp, sealed, options_.syncToDisk, why)) return false;
    if (::rename(tmp.c_str(), backup_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return !options_.syncToDisk || SyncFolder(folder_);
}

bool EncryptedPrefsFile::ReportWriteFailure(const std::string& what) {
    if (!writeFailureReported_) {
        Log::Line("prefs", "saving failed, the previous store is kept and the next save tries again: ", what);
        writeFailureReported_ = true;
    }
    return false;
}

bool EncryptedPrefsFile::Write(const PrefsEntries& entries) {
    if (inspectOnly_) return false;
    if (readOnly_) return ReportWriteFailure("another process owns " + folder_.string());
    if (!TakeLock()) {
        return ReportWriteFailure(lockedByOther_ ? "another process owns " + folder_.string()
                                                 : "cannot lock " + folder_.string() + ": " + Errno());
    }
    // A damaged file that could not be renamed at open would be replaced by this write;
    // it must get out of the way first, or nothing is written.
    while (!pendingAside_.empty()) {
        if (!SetAside(pendingAside_.back(), "damaged")) {
            return ReportWriteFailure("cannot set aside the damaged " + pendingAside_.back().filename().string());
        }
        pendingAside_.pop_back();
    }
    if (!key_) key_ = PrefsCipher::GenerateKey();
    if (!key_ || !PersistKey()) return ReportWriteFailure("no key could be stored");

    const std::string plain = PrefsCodec::Encode(entries);
    const auto sealed = PrefsCipher::Seal(*key_, plain);
    if (!sealed) return ReportWriteFailure("encryption failed");
    const fs::path tmp = store_.string() + ".tmp";
    std::string why;
    if (!WriteFileDurably(tmp, *sealed, options_.syncToDisk, why)) return ReportWriteFailure(why);
    if (::rename(tmp.c_str(), store_.c_str()) != 0) {
        why = "cannot replace " + store_.filename().string() + ": " + Errno();
        ::unlink(tmp.c_str());
        return ReportWriteFailure(why);
    }
    if (options_.syncToDisk && !SyncFolder(folder_)) {
        Log::Line("prefs", "could not sync folder ", folder_.string(), ": ", Errno());
    }
    if (!RefreshBackup(*sealed)) {
        Log::Line("prefs", "could not refresh ", backup_.filename().string(), ": ", Errno(),
                  "; the older backup stays");
    }
    if (writeFailureReported_) {
        Log::Line("prefs", "saving works again");
        writeFailureReported_ = false;
    }
    return true;
}

// A returning player's store is read, not written, at open, so a folder that has turned
// read-only or a full disk would show only at the first save; this finds out up front.
// The probe is about the size of a store, so a disk with a few bytes left fails it too.
bool EncryptedPrefsFile::CanWrite() {
    if (inspectOnly_ || readOnly_ || !TakeLock()) return false;
    if (!key_ || !PersistKey()) return false;
    const fs::path probe = store_.string() + ".tmp";
    std::string why;
    const bool ok = WriteFileDurably(probe, std::string(4096, '\0'), options_.syncToDisk, why);
    ::unlink(probe.c_str());
    if (!ok) Log::Line("prefs", "the store cannot be written: ", why);
    return ok;
}

std::optional<std::vector<fs::path>> EncryptedPrefsFile::SetAsideAll() {
    if (readOnly_) return std::nullopt;
    std::vector<fs::path> moved;
    for (const fs::path& p : {store_, backup_}) {
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        auto to = SetAside(p, "reset");
        if (!to) {
            Log::Line("prefs", "cannot set aside ", p.string(), ": ", Errno());
            return std::nullopt;
        }
        moved.push_back(*to);
    }
    return moved;
}

}  // namespace engine
