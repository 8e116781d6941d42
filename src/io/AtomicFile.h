#pragma once

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::io {

// A failed step of an AtomicFile. error() is the errno value the step met, or 0 when the step
// failed for a reason of its own (what() then says which); what() is in English and names no
// path, so that callers word the message for their users.
class AtomicFileError : public std::runtime_error {
  public:
    enum class Step {
        Create,  // the new file could not be made in the target folder
        Write,   // write() failed
        Sync,    // the data could not be flushed to the disk
        Commit,  // the complete file could not be put in the target's place
    };
    AtomicFileError(Step step, int error, const std::string& what);
    Step step() const { return step_; }
    int error() const { return error_; }

  private:
    Step step_;
    int error_;
};

// The file that a path names for a save: what a symbolic link points to (so that the link stays
// and the file it points to is replaced), else the path itself. Always gives a path.
std::string saveTarget(const std::string& path);

// A new file that replaces `target` whole or not at all. It is made in the target's folder (the
// rename that commits it must stay on one file system): where the file system allows, with no
// name at all until commit() (O_TMPFILE), so that even a killed process leaves nothing behind;
// otherwise as a hidden file beside the target (".<name>.<random>.tmp") that the destructor
// removes. A file it replaces keeps its permission bits; a new file gets 0666 less the umask.
//
// Write the contents with write(), or let another library open path() and write them, then call
// commit(). Destroyed without a successful commit, it leaves the folder as it found it. Every
// failure throws AtomicFileError. Not copyable; one thread uses one AtomicFile.
class AtomicFile {
  public:
    // Creates the new file for `target`, a file path (resolve links first with saveTarget).
    // Throws AtomicFileError(Create) when no file can be made in its folder, with the errno of
    // the failed creation (ENOENT for a missing folder, EACCES, EROFS, ...), or EISDIR when
    // `target` names no file ("", "dir/", "..") or is a folder.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // A path under which the new file can be opened for writing, valid until commit() or the
    // destructor: "/proc/self/fd/<n>" for an unnamed file, else the hidden name.
    const std::string& path() const { return writePath_; }
    // Whether `target` existed when the new file was created.
    bool replacesExisting() const { return replaces_; }

    // Appends `data` to the file through its own descriptor. Throws AtomicFileError(Write) with
    // the errno of the failed write (ENOSPC, EFBIG, EIO, ...).
    void write(std::string_view data);

    // Puts the complete file in the target's place with one rename; with `sync`, flushes its
    // data to the disk first, so that a crash right after finds the new contents rather than an
    // empty file. Throws AtomicFileError(Sync) or AtomicFileError(Commit); the target is then
    // unchanged. Called at most once.
    void commit(bool sync);

  private:
    std::string candidateName();
    void createNamed();
    // Sets the name that must go unless renamed, and registers it for removal on a signal.
    void setNamed(std::string name);

    std::string target_, folder_, name_;
    std::mt19937 rng_;
    int fd_ = -1;
    bool replaces_ = false;
    std::string writePath_;  // the unnamed file's /proc entry, or named_
    std::string named_;      // a name in the folder that must go unless it was renamed
    int slot_ = -1;          // its entry in the registry of temporaries (io/Temporaries.h)
};

}  // namespace orvane::io
