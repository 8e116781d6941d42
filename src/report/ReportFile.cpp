// openReport: reads a report file, decodes it to byte text and parses it.
#include "ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "ReportReader.h"
#include "ReportText.h"
#include "io/ErrnoText.h"
#include "measurements.h"

namespace orvane {

namespace {

constexpr std::size_t kReadPiece = 1 << 20;

// The path in quotes; a NUL in it is shown as \0 (what() is a C string and would end there).
std::string quotedPath(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void throwOpenError(const std::string& path, int err) {
    if (err == ENOENT) {
        // Only a missing file is "not found"; a missing folder on the way is another file error.
        struct stat st {};
        const std::string parent = parentFolder(path);
        if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            throw ReportFileNotFound(path, "report file " + quotedPath(path) + " not found");
        }
        throw ReportFileError(path, "cannot open report file " + quotedPath(path) +
                                        ": the folder " + quotedPath(parent) + " does not exist");
    }
    throw ReportFileError(
        path, "cannot open report file " + quotedPath(path) + ": " + io::errnoText(err));
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Reads into [buf, buf + n); returns the bytes read (short only at the end of the file).
std::size_t readFully(int fd, char* buf, std::size_t n, const std::string& path) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd, buf + done, n - done);
        if (r == 0) break;
        if (r < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            throw ReportFileError(
                path, "cannot read report file " + quotedPath(path) + ": " + io::errnoText(err));
        }
        done += static_cast<std::size_t>(r);
    }
    return done;
}

// Opens a report file for reading; returns the descriptor and its size. Only regular files are
// read: a device or a pipe could stream without end or block the program.
int openReportFile(const std::string& path, std::size_t& size) {
    if (path.find('\0') != std::string::npos) {
        throw ReportFileError(path, "cannot open report file " + quotedPath(path) +
                                        ": the path holds a NUL character");
    }
    // O_NONBLOCK keeps open() from waiting on a FIFO; it changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throwOpenError(path, errno);
    FileDescriptor guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throwOpenError(path, errno);
    if (S_ISDIR(st.st_mode)) throwOpenError(path, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        throw ReportFileError(
            path, "cannot open report file " + quotedPath(path) + ": not a regular file");
    }
    size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return guard.release();
}

}  // namespace

std::unique_ptr<measurements_t> openReport(const std::string& reportFilePath) {
    return openReportInPieces(reportFilePath, kReadPiece);
}

std::unique_ptr<measurements_t> openReportWithin(const std::string& reportFilePath,
                                                 const ReportLimits& limits) {
    return openReportInPieces(reportFilePath, kReadPiece, limits);
}

std::unique_ptr<measurements_t> openReportInPieces(const std::string& reportFilePath,
                                                   std::size_t pieceSize,
                                                   const ReportLimits& limits) {
    std::size_t size = 0;
    const FileDescriptor file(openReportFile(reportFilePath, size));

    // The file is read, decoded and parsed one piece at a time: its whole text is never held,
    // and reading stops at "End of iteration." or at a NUL, after which nothing is read.
    auto record = std::make_unique<measurements_t>();
    ReportReader reader(*record, ReportReader::Start::header, limits);
    ByteTextDecoder decoder;
    LineSplitter lines;
    std::string piece(std::max<std::size_t>(pieceSize, 1), '\0');
    bool wanted = true;
    while (wanted && !decoder.ended()) {
        const std::size_t n = readFully(file.get(), piece.data(), piece.size(), reportFilePath);
        if (n == 0) break;
        wanted = lines.feed(decoder.feed(std::string_view(piece.data(), n)), reader);
    }
    if (wanted) wanted = lines.feed(decoder.finish(), reader);
    if (wanted) lines.finish(reader);
    reader.finish();
    return record;
}

}  // namespace orvane
