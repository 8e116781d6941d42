/*
 * Runs child processes and turns the output of a Python dump script into a Workbook. runProcess is
 * the base: it starts the child, drains both of its streams and waits for it. The three readers
 * differ in the option they pass to the script and in how they fail: readWorkbook puts the message
 * into Workbook::error, while worksheetXml and workbookParts throw. The dump is one record per
 * line, with tab-separated fields whose first names the kind of record.
 */
#include "support/Workbook.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef ORVANE_PYTHON
#define ORVANE_PYTHON "/usr/bin/python3"
#endif

extern char** environ;

namespace orvane::test {

namespace {

// Must run on single fields after splitTabs, or an escaped tab inside a cell would split it. A
// backslash before any other character yields that character, so a doubled one gives one; a lone
// backslash at the end is kept.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        // In the last field tab is npos, and substr cuts the oversized count at the end of the
        // line. An empty line gives one empty field, so callers may read element 0 unchecked.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env) {
    int outPipe[2], errPipe[2];
    // With O_CLOEXEC the child keeps just the copies that dup2 puts on descriptors 1 and 2, not
    // the original pipe ends.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A given entry takes the place of an inherited one of the same name: with both, the child
    // would see the inherited one first (ASAN_OPTIONS from the test preset, say).
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string_view inherited(*e);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& given) {
            return nameOf(given) == nameOf(inherited);
        });
        if (!replaced) envStrings.emplace_back(inherited);
    }
    for (const std::string& e : env) envStrings.push_back(e);
    // The pointers are taken only once envStrings is complete; a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror
    // below.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see the end of the
    // streams.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        // exitCode keeps its initial -1 here, which tells a failed start from an exit of the
        // child.
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    char buf[65536];
    // Both pipes are served together: reading one to its end first could block forever, with the
    // child stuck writing to the other full pipe.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

int Workbook::rowCount() const {
    int rows = 0;
    for (const auto& [pos, cell] : cells) rows = std::max(rows, pos.first);
    return rows;
}

std::string Workbook::at(int row, int column) const {
    // find leaves the map as it is, so asking for a blank cell adds no entry that rowCount would
    // count.
    auto it = cells.find({row, column});
    return it == cells.end() ? std::string() : it->second.value;
}

char Workbook::typeAt(int row, int column) const {
    auto it = cells.find({row, column});
    return it == cells.end() ? 0 : it->second.type;
}

Workbook readWorkbook(const std::string& path) {
    ProcessResult r = runProcess({ORVANE_PYTHON, ORVANE_WORKBOOK_DUMP, path});
    Workbook wb;
    if (r.exitCode != 0) {
        wb.error = "reader failed (" + std::to_string(r.exitCode) + "): " + r.err;
        return wb;
    }
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f = splitTabs(line);
        // Records of an unknown kind or, apart from sheets, with an unexpected number of fields
        // are skipped without an error.
        if (f[0] == "sheets") {
            for (std::size_t i = 1; i < f.size(); ++i) wb.sheets.push_back(unescape(f[i]));
        } else if (f[0] == "freeze" && f.size() == 2) {
            wb.freeze = f[1];
        } else if (f[0] == "width" && f.size() == 3) {
            wb.widths[f[1]] = std::strtod(f[2].c_str(), nullptr);
        } else if (f[0] == "cell" && f.size() == 6) {
            // The fields are kind, row, column, type, value and bold flag: cell, 2, 3, n, 0.5, 1
            // becomes a bold number "0.5" at row 2, column 3. An empty type is stored as '?', as 0
            // is what typeAt returns for a missing cell.
            WorkbookCell cell{f[3].empty() ? '?' : f[3][0], unescape(f[4]), f[5] == "1"};
            wb.cells[{std::atoi(f[1].c_str()), std::atoi(f[2].c_str())}] = std::move(cell);
        }
    }
    return wb;
}

std::string worksheetXml(const std::string& path) {
    ProcessResult r = runProcess({ORVANE_PYTHON, ORVANE_WORKBOOK_DUMP, "--xml", path});
    if (r.exitCode != 0) throw std::runtime_error("cannot read the worksheet XML: " + r.err);
    return r.out;
}

std::string workbookParts(const std::vector<std::string>& paths) {
    std::vector<std::string> argv = {ORVANE_PYTHON, ORVANE_WORKBOOK_DUMP, "--parts"};
    argv.insert(argv.end(), paths.begin(), paths.end());
    ProcessResult r = runProcess(argv);
    if (r.exitCode != 0) throw std::runtime_error("cannot read the workbooks: " + r.err);
    return r.out;
}

}  // namespace orvane::test
