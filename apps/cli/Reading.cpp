// How the commands read reports: the code pages, and the reader's warnings on standard error.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "Commands.h"
#include "io/ErrnoText.h"
#include "report/CodePages.h"

namespace orvane::cli {

void printWarning(const std::string& warning) { std::cerr << "warning: " << warning << std::endl; }

// An empty filter makes get_subcommands return every subcommand defined so far, so this must run
// after the commands are added. They share the one codePage string.
void addCodePageOption(CLI::App& app, std::string& codePage) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error to
    // show.
    const CLI::Validator usable(
        [](const std::string& name) -> std::string {
            if (isUsableCodePage(name)) return {};
            return "\"" + name +
                   "\" is not a code page that reports can be read in (unknown, or it does not "
                   "keep ASCII)";
        },
        "");
    for (CLI::App* command : app.get_subcommands({})) {
        command
            ->add_option("--code-page", codePage,
                         "Code page of reports that are neither UTF-8 nor UTF-16/32 (those written "
                         "in a Windows code page), an iconv name such as WINDOWS-1252, "
                         "WINDOWS-1250, ISO-8859-15 or UTF-8 (then such bytes read as U+FFFD). "
                         "Default: WINDOWS-1252 where the locale's character set is UTF-8, "
                         "otherwise the locale's character set")
            ->type_name("NAME")
            ->check(usable);
    }
}

// A warning about the choice does not stop the run: it is printed and the choice is applied all
// the same.
void useCodePages(const std::string& chosen) {
    const CodePageChoice choice = chooseCodePages(environmentCodeset(), chosen);
    if (!choice.warning.empty()) printWarning(choice.warning);
    applyCodePages(choice);
}

namespace {

// Standard input copied into a temporary file without a name (the reader takes regular files:
// it sizes its work from the file and reads it in pieces); the file's path under /proc names it.
class StandardInputCopy {
  public:
    // Reads standard input to its end before returning, so the reader starts only once the sender
    // has closed its side.
    StandardInputCopy() {
        const char* tmp = std::getenv("TMPDIR");
        const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        // O_TMPFILE creates a file with no directory entry, so nothing has to be deleted
        // afterwards. The folder's file system must support it, or the open fails.
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw std::runtime_error("cannot hold standard input: " + io::errnoText(errno));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("cannot read standard input: " + io::errnoText(errno));
            }
            // write may take fewer bytes than asked: if 40000 of 65536 go out, done is 40000 and
            // the next turn writes the remaining 25536.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(fd_, buffer + done, static_cast<std::size_t>(n - done));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    throw std::runtime_error("cannot hold standard input: " + io::errnoText(errno));
                }
                done += w;
            }
        }
    }
    ~StandardInputCopy() { ::close(fd_); }
    StandardInputCopy(const StandardInputCopy&) = delete;
    StandardInputCopy& operator=(const StandardInputCopy&) = delete;
    // Valid only within this process and while this object lives. Opening the path gives a new
    // file offset at 0, so it does not matter that fd_ stands at the end after the copying.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_ = -1;
};

// `text` with each `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
    // again. `from` must not be empty, as an empty string is found at every position.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool standardInputTaken = false;

}  // namespace

std::unique_ptr<measurements_t> readReportWarning(const std::string& path,
                                                  const ReportLimits& limits) {
    if (path != "-") {
        ReportRead read = readReport(path, limits);
        for (const std::string& warning : read.warnings) printWarning(warning);
        // A member of a local object is not moved by a plain return, and a unique_ptr cannot be
        // copied, hence the explicit move.
        return std::move(read.record);
    }
    if (standardInputTaken) throw std::runtime_error("standard input can be read only once");
    // Set before the copying starts and never reset: even a failed attempt may have used up part
    // of the input.
    standardInputTaken = true;
    // Declared outside the try block because the handler still needs its path. Its own messages
    // already name standard input, so they need no rewording.
    const StandardInputCopy copy;
    // Messages name standard input, not the copy.
    try {
        ReportRead read = readReport(copy.path(), limits);
        for (const std::string& warning : read.warnings) {
            printWarning(replaced(warning, copy.path(), "standard input"));
        }
        return std::move(read.record);
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too; without this handler the one below would turn it into
        // a runtime_error, and callers could not tell lack of memory from a report that failed to
        // read.
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(replaced(e.what(), copy.path(), "standard input"));
    }
}

}  // namespace orvane::cli
