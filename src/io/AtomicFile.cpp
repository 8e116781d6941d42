#include "io/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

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

AtomicFileError::AtomicFileError(Step step, int error, const std::string& what, bool worded)
    : std::runtime_error(what), step_(step), error_(error), worded_(worded) {}

std::string saveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

AtomicFile::AtomicFile(const std::string& path, OutputRules rules)
    : rules_(std::move(rules)), rng_(seed()) {
    OutputTarget checked;
    try {
        checked = checkOutput(path, rules_);
    } catch (const OutputRefused& e) {
        // A path no file can be made at fails as creating it would; the rule's own refusals
        // are a step of their own.
        throw AtomicFileError(
            e.error() != 0 ? AtomicFileError::Step::Create : AtomicFileError::Step::Refused,
            e.error(), e.what(), true);
    }
    target_ = std::move(checked.file);
    folder_ = std::move(checked.folder);
    name_ = fs::path(target_).filename().string();

    struct stat existing {};
    replaces_ = ::lstat(target_.c_str(), &existing) == 0;
    // A link that is replaced leaves the new file the usual mode, not the mode of what it named.
    const bool keepMode = replaces_ && S_ISREG(existing.st_mode);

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
    if (keepMode) (void)::fchmod(fd_, existing.st_mode & 07777);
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

void AtomicFile::closeChecked() {
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (network ones, a fault injected under test) report a failed write-back
    // only here; the file is then not what was written. EINTR leaves the descriptor closed.
    if (::close(fd) != 0 && errno != EINTR) {
        throw AtomicFileError(AtomicFileError::Step::Commit, errno, "cannot close the file");
    }
}

bool AtomicFile::linkAsTarget() {
    if (!named_.empty() || replaces_) return false;
    const detail::NamingStep step;
    if (!step.allowed()) {
        throw AtomicFileError(AtomicFileError::Step::Commit, EINTR, "the program is stopping");
    }
    if (::linkat(AT_FDCWD, writePath_.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) return false;
        throw AtomicFileError(AtomicFileError::Step::Commit, errno, "cannot name the file");
    }
    try {
        closeChecked();
    } catch (const AtomicFileError&) {
        // The name is this save's own, made a moment ago: it goes with the failed file.
        ::unlink(target_.c_str());
        throw;
    }
    return true;
}

void AtomicFile::commit(bool sync) {
    // The descriptor reaches the file's data whichever descriptor wrote it.
    if (sync && ::fsync(fd_) != 0) {
        throw AtomicFileError(AtomicFileError::Step::Sync, errno, "cannot flush the file");
    }
    if (linkAsTarget()) return;
    nameBesideTarget();
    replaceTarget();
}

void AtomicFile::stage() { nameBesideTarget(); }

void AtomicFile::nameBesideTarget() {
    const detail::NamingStep step;
    if (!step.allowed()) {
        throw AtomicFileError(AtomicFileError::Step::Commit, EINTR, "the program is stopping");
    }
    for (int attempt = 0; named_.empty(); ++attempt) {
        std::string candidate = candidateName();
        const int slot = detail::registerTemporary(candidate.c_str());
        if (::linkat(AT_FDCWD, writePath_.c_str(), AT_FDCWD, candidate.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            named_ = std::move(candidate);
            slot_ = slot;
        } else {
            const int err = errno;
            detail::releaseTemporary(slot);
            if (err != EEXIST || attempt >= kNameAttempts) {
                throw AtomicFileError(AtomicFileError::Step::Commit, err, "cannot name the file");
            }
        }
    }
}

void AtomicFile::replaceTarget() {
    const detail::NamingStep step;
    if (!step.allowed()) {
        throw AtomicFileError(AtomicFileError::Step::Commit, EINTR, "the program is stopping");
    }
    closeChecked();
    // What took the target's place since the save began must not be replaced either.
    if (std::string refusal = replaceRefusal(target_, rules_); !refusal.empty()) {
        throw AtomicFileError(AtomicFileError::Step::Refused, 0, refusal);
    }
    if (::rename(named_.c_str(), target_.c_str()) != 0) {
        throw AtomicFileError(AtomicFileError::Step::Commit, errno, "cannot replace the file");
    }
    setNamed({});
}

void StagedReplacements::add(std::unique_ptr<AtomicFile> file) {
    // An unnamed file stays unnamed until its rename: naming it here would put a link in the
    // folder on the converting thread, beside the renames of the group before, and a killed
    // process would leave it behind.
    files_.push_back(std::move(file));
}

void StagedReplacements::append(StagedReplacements&& other) {
    for (auto& file : other.files_) files_.push_back(std::move(file));
    other.files_.clear();
}

std::vector<StagedReplacements::Failure> StagedReplacements::commit() {
    flush();
    return replace();
}

void StagedReplacements::flush() {
    // One flush per file system: syncfs writes out everything of the file system, these files'
    // data with it. Where it fails, each file is flushed alone, which also names the failure.
    errors_.assign(files_.size(), 0);
    std::vector<std::pair<dev_t, bool>> flushed;  // file system, whether syncfs did it
    for (std::size_t i = 0; i < files_.size(); ++i) {
        struct stat st {};
        const int fd = files_[i]->fd_;
        const bool known = ::fstat(fd, &st) == 0;
        auto it = std::find_if(flushed.begin(), flushed.end(),
                               [&](const auto& f) { return known && f.first == st.st_dev; });
        if (it == flushed.end()) {
            const bool whole = known && ::syncfs(fd) == 0;
            if (known) flushed.emplace_back(st.st_dev, whole);
            if (whole) continue;
        } else if (it->second) {
            continue;
        }
        if (::fsync(fd) != 0) errors_[i] = errno;
    }
}

std::vector<StagedReplacements::Failure> StagedReplacements::replace() {
    std::vector<std::unique_ptr<AtomicFile>> files = std::move(files_);
    std::vector<int> errors = std::move(errors_);
    files_.clear();
    errors_.clear();
    errors.resize(files.size(), EIO);  // a file that flush() never saw is not known to be flushed
    std::vector<Failure> failures;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            if (errors[i] != 0) {
                throw AtomicFileError(AtomicFileError::Step::Sync, errors[i],
                                      "cannot flush the file");
            }
            files[i]->stage();
            files[i]->replaceTarget();
        } catch (const AtomicFileError& e) {
            failures.push_back({i, e});
        }
        // A file that failed goes now, its hidden name with it.
        files[i].reset();
    }
    return failures;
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
    const detail::NamingStep step;
    if (!step.allowed()) {
        throw AtomicFileError(AtomicFileError::Step::Create, EINTR, "the program is stopping");
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = candidateName();
        // Registered before the name exists, so that a signal never finds it unknown.
        const int slot = detail::registerTemporary(candidate.c_str());
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            named_ = std::move(candidate);
            slot_ = slot;
            writePath_ = named_;
            return;
        }
        const int err = errno;
        detail::releaseTemporary(slot);
        if (err != EEXIST) {
            throw AtomicFileError(AtomicFileError::Step::Create, err, "cannot create the file");
        }
    }
    throw AtomicFileError(AtomicFileError::Step::Create, 0,
                          "could not create a temporary file in the folder");
}

}  // namespace orvane::io
