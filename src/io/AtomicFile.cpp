#include "io/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "io/Temporaries.h"

namespace orvane::io {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

std::mt19937::result_type entropy() {
    try {
        return std::random_device{}();
    } catch (const std::exception&) {
        // No entropy source: the time and the process keep the names apart.
        return static_cast<std::mt19937::result_type>(::time(nullptr)) ^
               static_cast<std::mt19937::result_type>(::getpid());
    }
}

// A seed per file from an engine per thread, which asks the entropy source once: opening it
// for each of a run's many small files costs more than writing some of them.
std::mt19937::result_type seed() {
    thread_local std::mt19937 seeds(entropy());
    return seeds();
}

}  // namespace

AtomicFileError::AtomicFileError(Step step, int error, const std::string& what)
    : std::runtime_error(what), step_(step), error_(error) {}

std::string saveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

AtomicFile::AtomicFile(const std::string& target) : target_(target), rng_(seed()) {
    const fs::path targetPath(target);
    name_ = targetPath.filename().string();
    if (name_.empty() || name_ == "." || name_ == "..") {
        throw AtomicFileError(AtomicFileError::Step::Create, EISDIR, "the path names no file");
    }
    const fs::path parent = targetPath.parent_path();
    folder_ = parent.empty() ? std::string(1, '.') : parent.string();

    struct stat existing {};
    replaces_ = ::stat(target.c_str(), &existing) == 0;
    if (replaces_ && S_ISDIR(existing.st_mode)) {
        throw AtomicFileError(AtomicFileError::Step::Create, EISDIR, "the path is a folder");
    }

    // 0666 less the umask, as for any new file; a replaced file keeps its mode.
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        writePath_ = "/proc/self/fd/" + std::to_string(fd_);
        if (::access(writePath_.c_str(), F_OK) != 0) {
            // Without /proc neither another library nor commit() could reach the file by a name.
            ::close(fd_);
            fd_ = -1;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw AtomicFileError(AtomicFileError::Step::Create, errno, "cannot create the file");
    }
    if (fd_ < 0) createNamed();
    // Held while the file is written: a sweep at the start of another run leaves it alone.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
    if (replaces_) (void)::fchmod(fd_, existing.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) {
        detail::releaseTemporary(slot_);
        ::unlink(named_.c_str());
    }
}

void AtomicFile::setNamed(std::string name) {
    detail::releaseTemporary(slot_);
    slot_ = -1;
    named_ = std::move(name);
    if (!named_.empty()) slot_ = detail::registerTemporary(named_.c_str());
}

void AtomicFile::write(std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw AtomicFileError(AtomicFileError::Step::Write, errno, "cannot write the file");
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFile::commit(bool sync) {
    // The descriptor reaches the file's data whichever descriptor wrote it.
    if (sync && ::fsync(fd_) != 0) {
        throw AtomicFileError(AtomicFileError::Step::Sync, errno, "cannot flush the file");
    }
    // Give an unnamed file a name beside the target, then move it over the target.
    for (int attempt = 0; named_.empty(); ++attempt) {
        std::string candidate = candidateName();
        if (::linkat(AT_FDCWD, writePath_.c_str(), AT_FDCWD, candidate.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            setNamed(std::move(candidate));
        } else if (errno != EEXIST || attempt >= kNameAttempts) {
            throw AtomicFileError(AtomicFileError::Step::Commit, errno, "cannot name the file");
        }
    }
    if (::rename(named_.c_str(), target_.c_str()) != 0) {
        throw AtomicFileError(AtomicFileError::Step::Commit, errno, "cannot replace the file");
    }
    setNamed({});
    ::close(fd_);
    fd_ = -1;
}

std::string AtomicFile::candidateName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kLetters[rng_() % (sizeof kLetters - 1)];
    // Keep within the file system's name length whatever the target's name is.
    std::string candidate = folder_;
    candidate += "/.";
    candidate.append(name_, 0, 200);
    candidate += '.';
    candidate += suffix;
    candidate += ".tmp";
    return candidate;
}

void AtomicFile::createNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = candidateName();
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            setNamed(std::move(candidate));
            writePath_ = named_;
            return;
        }
        if (errno != EEXIST) {
            throw AtomicFileError(AtomicFileError::Step::Create, errno, "cannot create the file");
        }
    }
    throw AtomicFileError(AtomicFileError::Step::Create, 0,
                          "could not create a temporary file in the folder");
}

}  // namespace orvane::io
