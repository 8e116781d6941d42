#pragma once

#include <unistd.h>

#include <cerrno>

namespace orvane::io {

// The one owner of an open file descriptor: closes it when it goes, unless it was released or
// closed before. close() reports what closing said, for a file whose last write shows only then
// (a full disk on a network file system); the destructor cannot and does not. Move-only; one
// thread uses one descriptor.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    // Takes `fd` (may be negative: nothing is owned).
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes the descriptor now; returns 0, or the errno value of the failed close (the
    // descriptor is gone either way, as POSIX leaves it on Linux). Nothing owned: 0.
    int close() {
        const int fd = release();
        if (fd < 0) return 0;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_ = -1;
};

}  // namespace orvane::io
