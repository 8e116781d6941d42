/*
 * Mounts small tmpfs file systems, fills them, records the contents of folders, and runs code or
 * programs in forked children. A fault test sets up the state, takes a snapshot, attempts the save
 * and compares a second snapshot with the first. One kind of child runs a function of the test and
 * sends its text back through a pipe; the other executes a program whose output goes to files.
 * User ids, limits and the working directory change only after the fork, so the test process keeps
 * its own.
 */
#include "FsFaults.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orvane::reliability {

ScopedTmpfs::ScopedTmpfs(unsigned kib, bool readOnly) {
    if (geteuid() != 0) {
        why_ = "mounting a tmpfs needs root";
        return;
    }
    const std::string opts = "size=" + std::to_string(kib) + "k,mode=0755";
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, opts.c_str()) != 0) {
        why_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

ScopedTmpfs::~ScopedTmpfs() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is open. dir_ is
    // destroyed after this body, so its folder is no longer a mount point by then.
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
}

bool ScopedTmpfs::remount(bool readOnly) {
    if (!mounted_) return false;
    // Without MS_REMOUNT a second, empty tmpfs would be stacked on the first and hide its files.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, nullptr) == 0;
}

std::string fillUp(const std::string& dir) {
    const std::string path = dir + "/filler";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    const std::string block(4096, 'x');
    // A write may be short near the end, so only ENOSPC ends the loop.
    for (;;) {
        const ssize_t n = write(fd, block.data(), block.size());
        if (n < 0 && errno == ENOSPC) break;
        if (n < 0) {
            close(fd);
            throw std::runtime_error("filling " + path + ": " + std::strerror(errno));
        }
    }
    // Single bytes, so that no partial page is left free either.
    while (write(fd, "x", 1) == 1) {
    }
    close(fd);
    return path;
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Folders and special files get no entry; opening a FIFO to read it could block. Keys are
        // relative: "in/a.txt" for a file a.txt in the subfolder in.
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = readFile(e.path().string());
    }
    return files;
}

namespace {

// Reads until end of file, which a pipe reports only once every write end is closed.
std::string readAll(int fd) {
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return text;
}

}  // namespace

std::string runUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "error: pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "error: fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            const uid_t uid = pw ? pw->pw_uid : 65534;
            const gid_t gid = pw ? pw->pw_gid : 65534;
            // Groups go first, because a process that has given up user id 0 may no longer change
            // them. Setting the real, effective and saved ids leaves no way back to root.
            if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                setresuid(uid, uid, uid) != 0) {
                result = "error: could not drop root";
            }
        }
        if (result.empty()) {
            try {
                // An exception must end here, or it would unwind into the child's copy of the test
                // runner.
                result = body();
            } catch (const std::exception& e) {
                result = std::string("error: escaped: ") + e.what();
            }
        }
        const char* p = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        close(fds[1]);
        // _exit skips exit handlers and the flushing of stdio buffers copied from the parent.
        _exit(0);
    }
    close(fds[1]);
    // Read before waiting: a child whose text exceeds the pipe's capacity blocks in write until
    // someone reads.
    std::string result = readAll(fds[0]);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "error: child died with status " + std::to_string(status);
    return result;
}

RunResult runProgram(const std::vector<std::string>& argv, const std::string& cwd) {
    RunOptions options;
    options.cwd = cwd;
    return runProgram(argv, options);
}

RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    RunResult r;
    TempDir tmp;
    const std::string outPath = options.stdoutPath.empty() ? tmp / "out" : options.stdoutPath;
    const std::string errPath = tmp / "err";
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        close(in);
        close(out);
        close(err);
        // The output files are already open, so a relative stdoutPath refers to the caller's
        // folder, while a relative argv[0] is looked up from cwd. Codes 125, 126 and 127 mark a
        // failed limit, chdir or exec.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        for (const auto& [resource, value] : options.limits) {
            // Soft and hard limit are equal, and both survive execv.
            const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
            if (setrlimit(static_cast<__rlimit_resource>(resource), &limit) != 0) _exit(125);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by SIGKILL (9) gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // With a stdoutPath, out stays empty; reading back /dev/full would never reach an end.
    if (options.stdoutPath.empty()) r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

}  // namespace orvane::reliability
