#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "io/FileIdentity.h"

namespace orvane::io {

// The one rule every save of the programs follows for what it may put its file in place of:
//   - only a regular file, or nothing: a device, a pipe (FIFO) or a socket at the path is refused,
//     so that even root never replaces /dev/null or the pipe behind /dev/stdout;
//   - a symbolic link is either replaced itself (a run that writes into its own output folder:
//     nothing outside it is written through a link) or followed to the file it points to (a path
//     the user picked), and what it points to must then be a regular file or nothing;
//   - never one of the protected files (the inputs of the run, or what it wrote before), compared
//     by device and inode, so that a second name or a link of an input is caught as well.
// AtomicFile checks the rule when it is made and again right before its rename.
struct OutputRules {
    // false: a link at the path is followed; true: the link itself is replaced.
    bool replaceLinks = false;
    std::vector<ProtectedFile> protectedFiles;
};

// A save that the rule refuses. what() says why in words for the user and names no path;
// error() is the errno value that creating the file there would meet (EISDIR for a folder or a
// path that names no file, ENOENT for a missing folder, ENOTDIR), 0 for a refusal of the rule's
// own (a device, a pipe, a socket, a protected file).
class OutputRefused : public std::runtime_error {
  public:
    explicit OutputRefused(const std::string& what, int error = 0)
        : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

// Where a save of `path` puts its file, checked against `rules`.
struct OutputTarget {
    std::string file;    // the path to replace or create (a followed link resolved)
    std::string folder;  // its folder ("." for a bare name)
};

// Checks `path` against `rules` and gives where the save goes. Throws OutputRefused for an empty
// path, a path that names no file ("dir/", ".."), a folder, a device, pipe or socket, a missing
// folder or one that is not a folder, and a protected file.
OutputTarget checkOutput(const std::string& path, const OutputRules& rules);

// Why the directory entry `file` may not be replaced under `rules` (checked with lstat, so that a
// link is the link): the entry is not a regular file or a link, or it is a protected file. Empty
// when it may be replaced or does not exist.
std::string replaceRefusal(const std::string& file, const OutputRules& rules);

// The words for a file that is not a regular file, by its st_mode ("a device", "a pipe (FIFO)",
// "a socket", "a folder"); empty for a regular file.
std::string nonRegularKind(unsigned mode);

}  // namespace orvane::io
