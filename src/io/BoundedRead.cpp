/*
 * Opens regular files for reading and holds every read to a byte cap. The constructor either
 * leaves a descriptor open or records a refusal, and a later failure in read() or seek() goes
 * through the same refuse(), which closes the file. A refused file therefore stays refused, and
 * reason() turns the recorded state into words. readBounded() runs the whole sequence and gives
 * back either the complete text or the refusal.
 */
#include "io/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "io/ErrnoText.h"
#include "io/OutputPolicy.h"

namespace orvane::io {

BoundedFile::BoundedFile(const std::string& path, std::uint64_t maxBytes) : maxBytes_(maxBytes) {
    // c_str() would end at the NUL, so stat and open would act on a shorter path than the one
    // given.
    if (path.find('\0') != std::string::npos) {
        nulInPath_ = true;
        refuse(ReadRefusal::failed, ENOENT);
        return;
    }
    struct stat st {};
    // Looked at first: a device is not even opened, a pipe is refused without a wait.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        mode_ = st.st_mode;
        refuse(S_ISDIR(st.st_mode) ? ReadRefusal::folder : ReadRefusal::notRegular);
        return;
    }
    // A failed stat is not reported above: open meets the path again and supplies the errno.
    // O_NOCTTY keeps a terminal put there meanwhile from becoming the controlling one.
    fd_ = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd_.valid()) {
        refuse(errno == EISDIR ? ReadRefusal::folder : ReadRefusal::failed, errno);
        return;
    }
    if (::fstat(fd_.get(), &st) != 0) {
        refuse(ReadRefusal::failed, errno);
        return;
    }
    mode_ = st.st_mode;
    if (!S_ISREG(st.st_mode)) {
        refuse(S_ISDIR(st.st_mode) ? ReadRefusal::folder : ReadRefusal::notRegular);
        return;
    }
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size_ > maxBytes_) {
        refuse(ReadRefusal::tooLong);
        return;
    }
    // Back to blocking reads: a regular file never waits, but a file system may report EAGAIN.
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
}

// The errno arrives by value, so closing the old descriptor here cannot change what is recorded.
void BoundedFile::refuse(ReadRefusal why, int error) {
    refusal_ = why;
    error_ = error;
    fd_ = FileDescriptor();
}

std::optional<std::size_t> BoundedFile::read(char* buffer, std::size_t n) {
    if (!isOpen()) return std::nullopt;
    // At most one byte past the cap is asked for, to see that the file goes on.
    const std::uint64_t room = offset_ <= maxBytes_ ? maxBytes_ - offset_ : 0;
    // With a cap of 10, an offset of 8 and n of 100, room is 2 and want is 3; a third byte brings
    // the offset to 11 and the file is refused. The result never exceeds n, so the buffer is not
    // overrun.
    const std::size_t want = room < n ? static_cast<std::size_t>(room) + 1 : n;
    for (;;) {
        const ssize_t got = ::read(fd_.get(), buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            refuse(ReadRefusal::failed, errno);
            return std::nullopt;
        }
        offset_ += static_cast<std::uint64_t>(got);
        if (offset_ > maxBytes_) {
            refuse(ReadRefusal::tooLong);
            return std::nullopt;
        }
        return static_cast<std::size_t>(got);
    }
}

std::optional<std::size_t> BoundedFile::readFully(char* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const std::optional<std::size_t> got = read(buffer + done, n - done);
        if (!got) return std::nullopt;
        // The end of the file gives a short count, whereas a failure drops the count of what was
        // already read.
        if (*got == 0) break;
        done += *got;
    }
    return done;
}

bool BoundedFile::seek(std::uint64_t offset) {
    if (!isOpen()) return false;
    if (::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
        refuse(ReadRefusal::failed, errno);
        return false;
    }
    // read() works out its room from this, so it must match the descriptor. An offset past the cap
    // is accepted here; the next read then asks for one byte and refuses the file if it gets it.
    offset_ = offset;
    return true;
}

std::string BoundedFile::reason(const std::string& kind) const {
    switch (refusal_) {
        case ReadRefusal::none:
            return {};
        case ReadRefusal::failed:
            // Comes before the ENOENT test because the constructor records such a path with ENOENT
            // too.
            if (nulInPath_) return "the path holds a NUL character";
            if (error_ == ENOENT) return "the file does not exist";
            return errnoText(error_);
        case ReadRefusal::folder:
            return "it is a folder";
        case ReadRefusal::notRegular:
            return "it is " + nonRegularKind(mode_) + ", not a regular file";
        case ReadRefusal::tooLong:
            return "it is longer than " + std::to_string(maxBytes_) + " bytes, more than " + kind +
                   " can be";
    }
    return {};
}

BoundedText readBounded(const std::string& path, std::uint64_t maxBytes, const std::string& kind) {
    BoundedText result;
    BoundedFile file(path, maxBytes);
    std::string text;
    if (file.isOpen()) {
        text.reserve(static_cast<std::size_t>(file.size()));
        char buffer[1 << 16];
        for (;;) {
            const std::optional<std::size_t> n = file.read(buffer, sizeof buffer);
            if (!n || *n == 0) break;
            text.append(buffer, *n);
        }
    }
    // The loop ends alike at the end of the file and on a failure; only a failure has closed the
    // file, and the partial text is then dropped.
    if (!file.isOpen()) {
        result.error = file.reason(kind);
        result.refusal = file.refusal();
        result.errorNumber = file.error();
        return result;
    }
    result.text = std::move(text);
    return result;
}

}  // namespace orvane::io
