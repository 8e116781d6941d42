#pragma once

#include <cstddef>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/OutputPolicy.h"

namespace orvane::io {

// A failed step of an AtomicFile. error() is the errno value the step met, or 0 when the step
// failed for a reason of its own (what() then says which); what() is in English and names no
// path, so that callers word the message for their users.
class AtomicFileError : public std::runtime_error {
  public:
    enum class Step {
        Create,   // the new file could not be made in the target folder
        Write,    // write() failed
        Sync,     // the data could not be flushed to the disk
        Commit,   // the complete file could not be put in the target's place
        Refused,  // the output rules refuse the path (what() says why; error() is 0)
    };
    // `worded`: what() already says for the user what is wrong with the path (the output rules'
    // words, which name a missing folder), whatever error() is.
    AtomicFileError(Step step, int error, const std::string& what, bool worded = false);
    Step step() const { return step_; }
    int error() const { return error_; }
    bool worded() const { return worded_; }

  private:
    Step step_;
    int error_;
    bool worded_;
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
//
// Every save follows the output rules (io/OutputPolicy.h): they are checked here and again right
// before the rename, so that a device, a pipe or a protected file that took the target's place
// meanwhile is not replaced either. A new file that replaces nothing is linked straight under the
// target's name, so that it never has a temporary name at all.
class AtomicFile {
  public:
    // Creates the new file for a save of `path` under `rules` (a link is followed unless
    // rules.replaceLinks). Throws AtomicFileError(Refused) when the rules refuse the path (a
    // device, a pipe, a folder, a protected file, ...), AtomicFileError(Create) when no file can
    // be made in its folder, with the errno of the failed creation (ENOENT for a missing folder,
    // EACCES, EROFS, ...).
    explicit AtomicFile(const std::string& path, OutputRules rules = {});
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // A path under which the new file can be opened for writing, valid until commit() or the
    // destructor: "/proc/self/fd/<n>" for an unnamed file, else the hidden name.
    const std::string& path() const { return writePath_; }
    // Whether `target` existed when the new file was created.
    bool replacesExisting() const { return replaces_; }
    // The file that commit() replaces or creates, and its folder.
    const std::string& target() const { return target_; }
    const std::string& folder() const { return folder_; }

    // Appends `data` to the file through its own descriptor. Throws AtomicFileError(Write) with
    // the errno of the failed write (ENOSPC, EFBIG, EIO, ...).
    void write(std::string_view data);

    // Puts the complete file in the target's place with one rename; with `sync`, flushes its
    // data to the disk first, so that a crash right after finds the new contents rather than an
    // empty file. The file's descriptor is closed before the rename and a failed close fails the
    // save. Throws AtomicFileError(Sync), (Commit) or (Refused); the target is then unchanged.
    // Called at most once.
    void commit(bool sync);

    // For a file that replacesExisting(): gives the complete file its hidden name beside the
    // target and keeps it open (and locked against sweeps). StagedReplacements calls it after
    // flushing the file with others, right before its rename. Throws AtomicFileError(Commit)
    // when no name can be made. Called at most once, instead of commit().
    void stage();

  private:
    friend class StagedReplacements;
    // Gives an unnamed file a hidden name beside the target.
    void nameBesideTarget();
    // Closes the named file and renames it over the target, after the output rules' last check.
    void replaceTarget();
    std::string candidateName();
    void createNamed();
    // Links an unnamed file straight under the target's name when nothing is there; false when
    // something is (the file then needs a temporary name and a rename).
    bool linkAsTarget();
    void closeChecked();
    // Sets the name that must go unless renamed, and registers it for removal on a signal.
    void setNamed(std::string name);

    OutputRules rules_;
    std::string target_, folder_, name_;
    std::mt19937 rng_;
    int fd_ = -1;
    bool replaces_ = false;
    std::string writePath_;  // the unnamed file's /proc entry, or named_
    std::string named_;      // a name in the folder that must go unless it was renamed
    int slot_ = -1;          // its entry in the registry of temporaries (io/Temporaries.h)
};

// Saves that replace files, each complete (unnamed where the file system allows), waiting for one
// flush of their file system and then their renames: a run that replaces many files waits for the
// disk once instead of once per file, and still no name points to a file whose data is not on the
// disk. Not thread-safe; a file added here is committed by commit() or, destroyed uncommitted,
// removed with the target left as it was.
class StagedReplacements {
  public:
    struct Failure {
        std::size_t index;  // of the file in the order added
        AtomicFileError error;
    };

    // Keeps the complete `file`, unnamed where the file system allows; it gets its hidden name
    // (AtomicFile::stage) only in replace(), right before its rename.
    void add(std::unique_ptr<AtomicFile> file);
    // Moves the files of `other` after these.
    void append(StagedReplacements&& other);
    std::size_t size() const { return files_.size(); }

    // flush() then replace().
    std::vector<Failure> commit();
    // Flushes the file system of the files once per file system (syncfs; each file's fsync
    // where that fails). May run on another thread than the calls before and after it, as long
    // as they do not overlap.
    void flush();
    // After flush(): names, closes and renames each file over its target, in the order added.
    // Returns the files that failed (their targets stay as they were): Sync when the flush
    // failed, else the step that failed. Leaves this empty.
    std::vector<Failure> replace();

  private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
    std::vector<int> errors_;  // of flush(), per file
};

}  // namespace orvane::io
