#pragma once

#include <signal.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace orvane::io {

// The named temporary files that AtomicFile makes beside a target (".<name>.<8 letters>.tmp",
// where the file system cannot make a file without a name) are known to this process while they
// exist, so that an interrupted run removes them.
//
// Installs handlers for SIGINT, SIGTERM and SIGHUP that first stop new saves (no save gives a
// file a name after that), wait for the saves that are naming or renaming a file at that moment,
// then remove every such file of this process and end the process by the same signal as before
// (the exit status says which). Call once at start, before the first save.
void removeTemporariesOnSignals();

// Whether `name` (a file name without its folder) is the name of a temporary file that AtomicFile
// makes for a target whose name ends with `targetSuffix` (say ".xlsx"; empty: any target).
bool isTemporaryName(std::string_view name, std::string_view targetSuffix = {});

// Removes from `folder` (not its subfolders) the temporary files of AtomicFile for targets ending
// in `targetSuffix` that an earlier run left: regular files of that name, last changed before
// `olderThan`, that no running save holds (each save keeps a lock on its file while it writes).
// Returns how many were removed; a folder that cannot be read removes nothing.
std::size_t sweepStaleTemporaries(const std::string& folder, std::time_t olderThan,
                                  std::string_view targetSuffix = {});

namespace detail {
// For AtomicFile: registers a temporary file's path (kept alive by the caller until released) for
// removal on a signal; release() before the path changes or goes. Returns the slot, or -1 when
// every slot is taken (the file is then only removed by the destructor or a later sweep).
int registerTemporary(const char* path);
void releaseTemporary(int slot);

// Brackets a step of a save that makes, links or renames a name in a folder. While one runs, the
// signals above are blocked on this thread, and a handler on another thread waits for it to end
// before it removes the registered names. allowed() is false once a signal came: the step must
// then make no name.
class NamingStep {
  public:
    NamingStep();
    ~NamingStep();
    NamingStep(const NamingStep&) = delete;
    NamingStep& operator=(const NamingStep&) = delete;
    bool allowed() const { return allowed_; }

  private:
    bool allowed_ = false;
    sigset_t mask_{};  // the thread's signal mask before the step
};
}  // namespace detail

}  // namespace orvane::io
