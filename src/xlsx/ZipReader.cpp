/*
 * Pulls one named entry out of a ZIP archive while reading as little of the file as it can.
 * readZipEntry drives the steps: findDirectory searches the file's tail for the end record,
 * findEntry walks the central directory for the name, and the local header then tells where the
 * data begins. The data is copied or inflated and must match the recorded size and CRC-32. Every
 * step reports failure as an empty optional, which ends the whole read. Multi-byte numbers are
 * decoded by little, which checks no bounds, so each caller makes sure of the length first.
 */
#include "ZipReader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "io/BoundedRead.h"

namespace orvane::xlsx {

namespace {

// Signatures as little-endian numbers: 0x06054b50 stands in the file as the bytes 50 4b 05 06,
// which begin with the letters PK.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// A 32-bit size or offset with all bits set means that the real value is in a ZIP64 structure.
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;

class File {
  public:
    // Through the bounded reader: only a regular file, and a pipe is never waited on. Only the
    // directory and the entries asked for are read, so a workbook of any size is taken.
    explicit File(const std::string& path)
        : file_(path, std::numeric_limits<std::uint64_t>::max()), fd_(file_.fd()) {}

    std::optional<std::uint64_t> size() const {
        if (!file_.isOpen()) return std::nullopt;
        return file_.size();
    }
    // `n` bytes from `offset`, or nothing when the file is shorter.
    std::optional<std::string> read(std::uint64_t offset, std::size_t n) const {
        // The whole buffer is allocated before anything is read, so callers must bound `n` first.
        std::string bytes(n, '\0');
        std::size_t done = 0;
        // pread may deliver fewer bytes than asked for, so the rest is requested from where the
        // last call stopped.
        while (done < n) {
            const ssize_t got =
                ::pread(fd_, bytes.data() + done, n - done, static_cast<off_t>(offset + done));
            if (got <= 0) return std::nullopt;
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }

  private:
    // Must stay declared before fd_: members are initialised in declaration order, and fd_ is
    // taken from this one.
    io::BoundedFile file_;
    int fd_;
};

// Starts at the highest byte and shifts down: the bytes 34 12 with width 2 give 0x12, then 0x1234.
// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the others.
std::uint64_t little(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

std::optional<Directory> findDirectory(const File& file, std::uint64_t fileSize) {
    // The end record is 22 bytes plus a comment of at most 65535, so it cannot start further from
    // the end than this. The minimum also keeps fileSize - tail from wrapping in a short file.
    const std::size_t tail =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 65535 + 22));
    const std::optional<std::string> end = file.read(fileSize - tail, tail);
    if (!end || tail < 22) return std::nullopt;
    // The search goes backwards from the last place where a record fits, so an archive without a
    // comment matches at once. In a 100-byte file it starts at 78.
    std::size_t at = tail - 22;
    while (little(*end, at, 4) != kEndSignature) {
        if (at == 0) return std::nullopt;
        --at;
    }
    Directory d{little(*end, at + 16, 4), little(*end, at + 12, 4)};
    if (d.offset != kMax32 && d.size != kMax32) return d;
    // The ZIP64 end record, found through its locator right before the end record.
    const std::uint64_t endAt = fileSize - tail + at;
    // Keeps endAt - 20 from wrapping when there is no room for a locator.
    if (endAt < 20) return std::nullopt;
    const std::optional<std::string> locator = file.read(endAt - 20, 20);
    if (!locator || little(*locator, 0, 4) != kZip64LocatorSignature) return std::nullopt;
    const std::optional<std::string> end64 = file.read(little(*locator, 8, 8), 56);
    if (!end64 || little(*end64, 0, 4) != kZip64EndSignature) return std::nullopt;
    return Directory{little(*end64, 48, 8), little(*end64, 40, 8)};
}

// What the central directory says about one entry. Sizes and offset are 64 bits wide so that
// applyZip64 can replace them in place.
struct EntryPlace {
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t uncompressed = 0;
    std::uint64_t localHeader = 0;
};

// The sizes and offset that do not fit 32 bits, from the ZIP64 extra field.
void applyZip64(std::string_view extra, EntryPlace& e) {
    // The extra field is a chain of blocks, each a 2-byte id, a 2-byte size and that many bytes of
    // data; a block of size 16 takes 20 bytes.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const auto id = little(extra, at, 2);
        const auto size = static_cast<std::size_t>(little(extra, at + 2, 2));
        if (at + 4 + size > extra.size()) return;
        if (id == 1) {
            std::size_t p = at + 4;
            // The ZIP64 block holds only the values whose 32-bit field is all ones, in this fixed
            // order and without labels. If just localHeader is 0xFFFFFFFF, its value is the first
            // 8 bytes, so a skipped field must not advance `p`.
            for (std::uint64_t* field : {&e.uncompressed, &e.compressed, &e.localHeader}) {
                if (*field != kMax32) continue;
                if (p + 8 > at + 4 + size) return;
                *field = little(extra, p, 8);
                p += 8;
            }
            return;
        }
        at += 4 + size;
    }
}

std::optional<EntryPlace> findEntry(std::string_view directory, std::string_view name) {
    for (std::size_t at = 0; at + 46 <= directory.size();) {
        if (little(directory, at, 4) != kCentralSignature) return std::nullopt;
        const auto nameLength = static_cast<std::size_t>(little(directory, at + 28, 2));
        const auto extraLength = static_cast<std::size_t>(little(directory, at + 30, 2));
        const auto commentLength = static_cast<std::size_t>(little(directory, at + 32, 2));
        // Checked against the directory's end before the name and extra field are used, so both
        // lie wholly inside it.
        const std::size_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > directory.size()) return std::nullopt;
        if (directory.substr(at + 46, nameLength) == name) {
            EntryPlace e;
            e.method = static_cast<std::uint16_t>(little(directory, at + 10, 2));
            e.crc = static_cast<std::uint32_t>(little(directory, at + 16, 4));
            e.compressed = little(directory, at + 20, 4);
            e.uncompressed = little(directory, at + 24, 4);
            e.localHeader = little(directory, at + 42, 4);
            applyZip64(directory.substr(at + 46 + nameLength, extraLength), e);
            return e;
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<std::string> inflateRaw(const std::string& in, std::size_t size) {
    std::string out(size, '\0');
    z_stream z{};
    // Negative window bits select raw deflate data without a zlib header, the form ZIP entries
    // have.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call does it all, since the output buffer has the exact expected size. Data that
    // inflates to more never reaches Z_STREAM_END, and data that inflates to less fails the
    // total_out test.
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> readZipEntry(const std::string& path, std::string_view name,
                                        std::size_t maxBytes) {
    const File file(path);
    const std::optional<std::uint64_t> fileSize = file.size();
    if (!fileSize) return std::nullopt;
    const std::optional<Directory> d = findDirectory(file, *fileSize);
    // Tested before the directory is read, because its size decides how much memory is allocated.
    if (!d || d->size > std::numeric_limits<std::uint32_t>::max() ||
        d->offset + d->size > *fileSize) {
        return std::nullopt;
    }
    const std::optional<std::string> directory =
        file.read(d->offset, static_cast<std::size_t>(d->size));
    if (!directory) return std::nullopt;
    const std::optional<EntryPlace> e = findEntry(*directory, name);
    // Both sizes are bounded before any data is loaded. Deflated data can come out slightly larger
    // than its original, which the spare 1024 bytes allow for. Method 0 is stored, 8 is deflated.
    if (!e || e->uncompressed > maxBytes || e->compressed > maxBytes + 1024 ||
        (e->method != 0 && e->method != 8)) {
        return std::nullopt;
    }
    const std::optional<std::string> local = file.read(e->localHeader, 30);
    if (!local || little(*local, 0, 4) != kLocalSignature) return std::nullopt;
    // The name and extra lengths come from the local header, since its extra field may differ from
    // the directory's. A header at 100 with a 10-byte name and 20 extra bytes puts the data at
    // 160.
    const std::uint64_t dataAt =
        e->localHeader + 30 + little(*local, 26, 2) + little(*local, 28, 2);
    const std::optional<std::string> data =
        file.read(dataAt, static_cast<std::size_t>(e->compressed));
    if (!data) return std::nullopt;
    std::optional<std::string> bytes =
        e->method == 0 ? data : inflateRaw(*data, static_cast<std::size_t>(e->uncompressed));
    // For a stored entry this is the test that its two recorded sizes agree.
    if (!bytes || bytes->size() != e->uncompressed) return std::nullopt;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes->data()), static_cast<uInt>(bytes->size())));
    if (crc != e->crc) return std::nullopt;
    return bytes;
}

}  // namespace orvane::xlsx
