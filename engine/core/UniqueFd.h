// A POSIX file descriptor owned by one object: closed when the object goes, or earlier
// by Close, which reports the close's result (where some write errors first surface).
#pragma once

#include <unistd.h>

namespace engine {

class UniqueFd {
public:
    /// Takes ownership of `fd`; a negative value holds nothing.
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    /// The descriptor, or a negative value when none is held.
    int get() const { return fd_; }
    /// True when a descriptor is held.
    bool ok() const { return fd_ >= 0; }
    /// Closes now; false when nothing was held or the close failed.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace engine
