#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "io/FileDescriptor.h"

namespace orvane::io {

// The most the programs read of each kind of file. A report is far smaller in practice (a run
// of the device writes a few megabytes; the scale benchmark reads 1 GB); the cap stops a file
// that never ends (one still being appended to, a /proc file). Workbooks and CSV summaries
// read back for trends, and a summary's index, are made by this program and stay far below
// theirs. Weights files have their own, by the largest network (nn/WeightsFile.h).
inline constexpr std::uint64_t kMaxReportBytes = std::uint64_t{64} << 30;
inline constexpr std::uint64_t kMaxModelCardBytes = std::uint64_t{8} << 20;
inline constexpr std::uint64_t kMaxReadBackWorkbookBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxReadBackCsvBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxSummaryIndexBytes = std::uint64_t{1} << 30;

// Why a file was not read.
enum class ReadRefusal {
    none,        // it is open (or was read)
    failed,      // the system refused (error() holds errno: ENOENT, EACCES, EIO, ...)
    folder,      // it is a folder
    notRegular,  // a device, a pipe or a socket (mode() says which)
    tooLong,     // longer than its cap, on the file system's word or while it was read
};

// The one way the programs open a file to read it: only a regular file, and at most `maxBytes`
// of it. The path is looked at before it is opened, so that a device is never opened (opening
// some has effects of its own) and a link to /dev/zero or to a pipe is refused at once; it is
// opened with O_NONBLOCK, so that a pipe put in its place meanwhile does not wait for a writer,
// and what was opened is checked again. A file longer than the cap is refused before a byte of
// it is read; one that grows past it is refused by read().
class BoundedFile {
  public:
    BoundedFile(const std::string& path, std::uint64_t maxBytes);

    bool isOpen() const { return refusal_ == ReadRefusal::none && fd_.valid(); }
    ReadRefusal refusal() const { return refusal_; }
    int error() const { return error_; }
    unsigned mode() const { return mode_; }
    int fd() const { return fd_.get(); }
    std::uint64_t size() const { return size_; }  // when opened
    std::uint64_t maxBytes() const { return maxBytes_; }

    // Reads at most `n` bytes from the current offset: the count, 0 at the end of the file, or
    // nothing when reading failed or went past the cap (refusal() says which). EINTR is retried.
    std::optional<std::size_t> read(char* buffer, std::size_t n);
    // Reads until `n` bytes or the end of the file; the count, or nothing as read() does.
    std::optional<std::size_t> readFully(char* buffer, std::size_t n);
    // Moves the offset to `offset` from the start; false (with refusal() failed) when it cannot.
    bool seek(std::uint64_t offset);

    // Why the file is not read, in words for the user without the path: "the file does not
    // exist", "it is a folder", "it is a pipe (FIFO), not a regular file", "it is longer than N
    // bytes, more than <kind> can be", or the system's words.
    std::string reason(const std::string& kind) const;

  private:
    void refuse(ReadRefusal why, int error = 0);

    FileDescriptor fd_;
    ReadRefusal refusal_ = ReadRefusal::none;
    int error_ = 0;
    unsigned mode_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t maxBytes_ = 0;
    std::uint64_t offset_ = 0;
    bool nulInPath_ = false;
};

// The bytes of a file, or why they were not read.
struct BoundedText {
    std::optional<std::string> text;
    std::string error;  // BoundedFile::reason()
    ReadRefusal refusal = ReadRefusal::none;
    int errorNumber = 0;
};

// Reads the whole file `path` through a BoundedFile of cap `maxBytes`; `kind` names the file in
// the refusal ("a model card").
BoundedText readBounded(const std::string& path, std::uint64_t maxBytes, const std::string& kind);

}  // namespace orvane::io
