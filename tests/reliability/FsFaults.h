#pragma once

// Helpers that put a file system into a faulty state for one test: a tiny
// tmpfs that fills up, a read-only mount, a folder the caller may not write to. Everything made
// here is undone by the destructors, also when the test fails half-way.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace orvane::reliability {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Whether a limit on the address space (RLIMIT_AS) can be set on a child: not under the
// sanitizers, which reserve terabytes of it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

// A tmpfs of `kib` KiB mounted on a new folder (root only), unmounted and removed afterwards.
// `readOnly` mounts it read-only. ok() is false, with why() saying why, where mounting is
// impossible.
class ScopedTmpfs {
  public:
    explicit ScopedTmpfs(unsigned kib, bool readOnly = false);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    // Remounts read-write or read-only in place (files already there stay).
    bool remount(bool readOnly);

  private:
    TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

// Fills the file system holding `dir` until a write fails with ENOSPC; returns the filler's path.
std::string fillUp(const std::string& dir);

// Every regular file below `dir` with its bytes: a snapshot to compare before and after a fault.
std::map<std::string, std::string> snapshot(const std::string& dir);

// Runs `body` in a child process that has given up root for an unprivileged user (nobody), so
// that file modes apply as they do for a user; without root the body runs in a child unchanged.
// Returns the body's text result (what it wrote to the pipe), or an "error: ..." text.
std::string runUnprivileged(const std::function<std::string()>& body);

// Result of running a program: exit code (or 128 + signal), standard output and standard error.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs `argv` (argv[0] a path) with standard input from /dev/null, in `cwd` when it is given.
RunResult runProgram(const std::vector<std::string>& argv, const std::string& cwd = {});

struct RunOptions {
    std::string cwd;
    std::string stdoutPath;  // standard output goes to this file (say /dev/full) when given
    // setrlimit(resource, value) in the child before it starts the program (ulimit -v, -f, -n).
    std::vector<std::pair<int, unsigned long long>> limits;
};
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options);

}  // namespace orvane::reliability
