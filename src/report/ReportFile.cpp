// openReport: reads a report file, decodes it to byte text and parses it.
#include "ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>

#include "ReportReader.h"
#include "ReportText.h"
#include "io/BoundedRead.h"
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

// Reads into [buf, buf + n); returns the bytes read (short only at the end of the file).
std::size_t readFully(io::BoundedFile& file, char* buf, std::size_t n, const std::string& path) {
    const std::optional<std::size_t> done = file.readFully(buf, n);
    if (!done) {
        throw ReportFileError(
            path, "cannot read report file " + quotedPath(path) + ": " + file.reason("a report"));
    }
    return *done;
}

// Opens a report file for reading through the bounded reader: only a regular file (a device or
// a pipe could stream without end or block the program), and at most io::kMaxReportBytes.
io::BoundedFile openReportFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        throw ReportFileError(path, "cannot open report file " + quotedPath(path) +
                                        ": the path holds a NUL character");
    }
    io::BoundedFile file(path, io::kMaxReportBytes);
    switch (file.refusal()) {
        case io::ReadRefusal::none:
            break;
        case io::ReadRefusal::failed:
            throwOpenError(path, file.error());
        case io::ReadRefusal::folder:
            throwOpenError(path, EISDIR);
        case io::ReadRefusal::notRegular:
            throw ReportFileError(
                path, "cannot open report file " + quotedPath(path) + ": not a regular file");
        case io::ReadRefusal::tooLong:
            throw ReportFileError(path, "cannot open report file " + quotedPath(path) + ": " +
                                            file.reason("a report"));
    }
    return file;
}

}  // namespace

namespace {

std::string countText(std::uint64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// Stored bytes looked through for content after a text that ended at a NUL. Holes that the file
// system reports are NULs that cost nothing to pass and are skipped; past this many stored bytes
// the rest is taken to hold content, so that a huge file padded with written NULs gives the
// warning at once instead of being read to its end first.
constexpr std::uint64_t kNulScanLimit = std::uint64_t{64} << 20;

// True when a byte other than NUL may follow `offset` in the file: the text that ended at a NUL
// there left content behind.
bool contentAfter(io::BoundedFile& file, std::uint64_t offset, std::string& buffer,
                  const std::string& path) {
    const int fd = file.fd();
    std::uint64_t scanned = 0;
    auto at = static_cast<off_t>(offset);
    for (;;) {
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) return false;  // only a hole from here to the end
            data = at;                         // holes are not reported: read on from here
        }
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole <= data) hole = -1;  // no hole reported past the data: read to the end
        if (!file.seek(static_cast<std::uint64_t>(data))) return false;
        off_t pos = data;
        while (hole < 0 || pos < hole) {
            std::size_t want = buffer.size();
            if (hole >= 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(hole - pos));
            const std::size_t n = readFully(file, buffer.data(), want, path);
            if (n == 0) return false;
            if (std::any_of(buffer.data(), buffer.data() + n, [](char c) { return c != '\0'; })) {
                return true;
            }
            pos += static_cast<off_t>(n);
            scanned += n;
            if (scanned >= kNulScanLimit) return true;
        }
        at = pos;
    }
}

// One pass over the file with `decoder`; false when the decoder found that the text is not
// UTF-8 and the pass must be made again from the report code page.
bool readPass(io::BoundedFile& file, const std::string& path, std::size_t size,
              const ReportLimits& limits, TextSizes sizes, std::string& piece,
              ByteTextDecoder& decoder, ReportRead& result) {
    auto record = std::make_unique<measurements_t>();
    ReportReader reader(*record, ReportReader::Start::header, limits);
    if (sizes == TextSizes::measure) reader.measureTexts();
    LineSplitter lines;
    bool wanted = true;
    // The rest of the file after the reader has stopped or failed: it may still show that the
    // text is not UTF-8, which would change what was read.
    const auto checkRest = [&] {
        while (decoder.mayNeedCodePage() && !decoder.ended()) {
            const std::size_t n = readFully(file, piece.data(), piece.size(), path);
            if (n == 0) {
                decoder.finish();
                break;
            }
            decoder.feed(std::string_view(piece.data(), n));
        }
        return !decoder.needsCodePage();
    };
    try {
        while (wanted && !decoder.ended()) {
            const std::size_t n = readFully(file, piece.data(), piece.size(), path);
            if (n == 0) break;
            const std::string_view text = decoder.feed(std::string_view(piece.data(), n));
            if (decoder.needsCodePage()) return false;
            wanted = lines.feed(text, reader);
        }
        if (wanted) {
            const std::string_view text = decoder.finish();
            if (decoder.needsCodePage()) return false;
            wanted = lines.feed(text, reader);
        }
        if (wanted) wanted = lines.finish(reader);
        // The rows are parsed in blocks: a bad line's error comes when its block is handed
        // back, which must be here, where the rest of the file can still be checked.
        reader.drain();
    } catch (const std::logic_error&) {  // the reader's invalid_argument and out_of_range
        if (!checkRest()) return false;
        throw;
    } catch (const ReportTooLarge&) {
        if (!checkRest()) return false;
        throw;
    }
    if (!checkRest()) return false;
    const bool tableCut = wanted && decoder.endedAtNul();
    reader.finish();

    if (reader.linesWithoutTab() > 0) {
        result.warnings.push_back(
            quotedPath(path) + ": " + countText(reader.linesWithoutTab()) +
            " data-point line(s) hold no tab (the first is line " +
            countText(reader.firstLineWithoutTab()) + ") although the \"Data Points\" line names " +
            countText(reader.sensors()) +
            " sensor(s): their readings read as 0. Are the columns separated by spaces?");
    }
    if (decoder.startsUnlikeUtf16()) {
        result.warnings.push_back(quotedPath(path) +
                                  ": read as UTF-16 without a byte-order mark, but its first bytes "
                                  "are not UTF-16 text (8-bit text before UTF-16?): they read as "
                                  "other characters");
    }
    if (tableCut && contentAfter(file, decoder.nulOffset(), piece, path)) {
        result.warnings.push_back(quotedPath(path) + ": the text ends at a NUL character at byte " +
                                  countText(decoder.nulOffset()) + " of " + countText(size) +
                                  "; the rest of the file is not read");
    }
    if (sizes == TextSizes::measure) result.textSizes = reader.textSizes();
    result.record = std::move(record);
    return true;
}

}  // namespace

std::unique_ptr<measurements_t> openReport(const std::string& reportFilePath) {
    return readReportInPieces(reportFilePath, kReadPiece).record;
}

ReportRead readReport(const std::string& reportFilePath, const ReportLimits& limits,
                      TextSizes sizes) {
    return readReportInPieces(reportFilePath, kReadPiece, limits, sizes);
}

std::unique_ptr<measurements_t> openReportWithin(const std::string& reportFilePath,
                                                 const ReportLimits& limits) {
    return readReportInPieces(reportFilePath, kReadPiece, limits).record;
}

std::unique_ptr<measurements_t> openReportInPieces(const std::string& reportFilePath,
                                                   std::size_t pieceSize,
                                                   const ReportLimits& limits) {
    return readReportInPieces(reportFilePath, pieceSize, limits).record;
}

ReportRead readReportInPieces(const std::string& reportFilePath, std::size_t pieceSize,
                              const ReportLimits& limits, TextSizes sizes) {
    io::BoundedFile file = openReportFile(reportFilePath);
    const auto size = static_cast<std::size_t>(file.size());

    // The file is read, decoded and parsed one piece at a time: its whole text is never held,
    // and reading stops at "End of iteration." or at a NUL, after which nothing is read. Text that
    // turns out not to be UTF-8 is read once more from the report code page (mostly its header
    // shows it, and little has been read by then).
    // A piece no longer than the file (and one byte to see its end): a small report does not
    // clear a megabyte to read a few kilobytes into.
    const std::size_t room = size > 0 && size < pieceSize ? size + 1 : pieceSize;
    std::string piece(std::max<std::size_t>(room, 1), '\0');
    ReportRead result;
    {
        ByteTextDecoder decoder;
        if (readPass(file, reportFilePath, size, limits, sizes, piece, decoder, result)) {
            return result;
        }
    }
    if (!file.seek(0)) {
        throw ReportFileError(reportFilePath, "cannot read report file " +
                                                  quotedPath(reportFilePath) + ": " +
                                                  file.reason("a report"));
    }
    ByteTextDecoder decoder(ByteTextDecoder::Decode::codePage);
    readPass(file, reportFilePath, size, limits, sizes, piece, decoder, result);
    return result;
}

}  // namespace orvane
