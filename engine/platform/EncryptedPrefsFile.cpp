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
#include "engine/platform/PrefsCodec.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Nothing the game stores comes near this; a bigger file is not ours.
constexpr size_t kMaxStoreBytes = FileRead::kPrefsStore;

// Closes the descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    /// Closes now and reports the result, which is where some write errors surface.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Writes a whole file under a temporary name only; callers rename it into place.
// On failure the partial file is removed and `why` says what went wrong.
bool WriteFileDurably(const fs::path& path, const std::string& bytes, bool sync, std::string& why) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    bool ok = fd.ok();
    if (ok) ::fchmod(fd.get(), 0600);
    ok = ok && WriteAll(fd.get(), bytes.data(), bytes.size());
    ok = ok && (!sync || ::fsync(fd.get()) == 0);
    ok = ok && fd.Close();
    if (!ok) {
        why = "cannot write " + path.filename().string() + ": " + Errno();
        ::unlink(path.c_str());
    }
    return ok;
}

bool SyncFolder(const fs::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.ok() && ::fsync(fd.get()) == 0;
}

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
      options_(std::move(options)),
      inspectOnly_(inspectOnly),
      readOnly_(inspectOnly) {}

EncryptedPrefsFile::~EncryptedPrefsFile() {
    if (key_) OPENSSL_cleanse(key_->data(), key_->size());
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

void EncryptedPrefsFile::LoadKey() {
    if (options_.fixedKey) {
        key_ = options_.fixedKey;
        keyPersisted_ = true;
        return;
    }
    const bool mayRepair = !readOnly_;
    {
        Fd fd(::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.ok() && errno == ENOENT) {
            if (!mayRepair) problems_.push_back("there is no key file " + keyFile_.filename().string());
        } else {
            struct stat st {};
            std::string bytes;
            const bool statOk = fd.ok() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
            if (statOk && (st.st_mode & 0777) != 0600) {
                std::string note = keyFile_.filename().string() + " had mode " + ModeText(st.st_mode);
                if (mayRepair && ::fchmod(fd.get(), 0600) == 0) note += "; set to 0600";
                problems_.push_back(note);
                Log::Line("prefs", "warning: ", note);
            }
            if (statOk && ReadWholeFile(keyFile_, bytes, 64) == ReadFile::Ok && bytes.size() == PrefsCipher::KeySize) {
                PrefsCipher::Key key{};
                std::memcpy(key.data(), bytes.data(), key.size());
                OPENSSL_cleanse(bytes.data(), bytes.size());
                key_ = key;
                keyPersisted_ = true;
                return;
            }
            problems_.push_back("the key file " + keyFile_.filename().string() + " is unreadable or not a key");
            if (!mayRepair) return;
            fd.Close();
            const auto moved = SetAside(keyFile_, "damaged");
            Log::Line("prefs", "key file ", keyFile_.string(), " is not a key; set aside as ",
                      moved ? moved->filename().string() : std::string("(rename failed)"));
        }
    }
    if (!mayRepair) return;
    key_ = PrefsCipher::GenerateKey();
    if (key_) PersistKey();
}

bool EncryptedPrefsFile::PersistKey() {
    if (keyPersisted_) return true;
    if (!key_) return false;
    const fs::path tmp = keyFile_.string() + ".tmp";
    std::string bytes(reinterpret_cast<const char*>(key_->data()), key_->size());
    std::string why;
    const bool ok = WriteFileDurably(tmp, bytes, options_.syncToDisk, why) &&
                    ::rename(tmp.c_str(), keyFile_.c_str()) == 0 && (!options_.syncToDisk || SyncFolder(folder_));
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!ok) {
        if (why.empty()) why = "cannot place " + keyFile_.filename().string() + ": " + Errno();
        ::unlink(tmp.c_str());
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

    const ReadResult main = ReadStore(store_, loaded_);
    if (main == ReadResult::Ok) {
        origin_ = PrefsOrigin::Store;
        storeGood_ = true;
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

// Makes the current store the backup without ever leaving the store's name empty:
// the new name is prepared beside it and renamed over the old backup in one step.
bool EncryptedPrefsFile::RefreshBackup() {
    const fs::path tmp = backup_.string() + ".tmp";
    ::unlink(tmp.c_str());
    if (::link(store_.c_str(), tmp.c_str()) != 0) {
        std::string bytes, why;
        if (ReadWholeFile(store_, bytes, kMaxStoreBytes) != ReadFile::Ok ||
            !WriteFileDurably(tmp, bytes, options_.syncToDisk, why)) {
            return false;
        }
    }
    if (::rename(tmp.c_str(), backup_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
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
    if (storeGood_ && !RefreshBackup()) {
        Log::Line("prefs", "could not refresh ", backup_.filename().string(), ": ", Errno(),
                  "; the older backup stays");
    }
    if (::rename(tmp.c_str(), store_.c_str()) != 0) {
        why = "cannot replace " + store_.filename().string() + ": " + Errno();
        ::unlink(tmp.c_str());
        return ReportWriteFailure(why);
    }
    if (options_.syncToDisk && !SyncFolder(folder_)) {
        Log::Line("prefs", "could not sync folder ", folder_.string(), ": ", Errno());
    }
    storeGood_ = true;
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
    storeGood_ = false;
    return moved;
}

}  // namespace engine
