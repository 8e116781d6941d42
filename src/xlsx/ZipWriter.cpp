/*
 * Builds a ZIP archive in a 1 MiB buffer that is written out with pwrite at explicit offsets. The
 * calls must come as beginEntry, any number of write, then endEntry for each entry, and finish
 * once at the end. New bytes go through put, which advances offset_, while patch overwrites header
 * fields without moving it. entries_ collects what finish needs for the central directory.
 */
#include "ZipWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "WriteError.h"
#include "io/ErrnoText.h"

namespace orvane::xlsx {

namespace {

// In a 32-bit field this value itself means "see ZIP64", so a size equal to it already counts as
// too large; hence the >= in the tests below.
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr std::uint16_t kMethodDeflate = 8;

void le16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void le32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void le64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t clamp32(std::uint64_t v) {
    return v >= kMax32 ? kMax32 : static_cast<std::uint32_t>(v);
}

std::string errnoText(const char* what, int err) {
    return std::string(what) + ": " + io::errnoText(err);
}

}  // namespace

ZipWriter::ZipWriter(int fd, std::time_t modified) : fd_(fd) {
    std::tm t{};
    // DOS dates begin in 1980, and tm_year counts from 1900. For an earlier or unconvertible time
    // dosTime_ stays 0, which is midnight.
    if (localtime_r(&modified, &t) && t.tm_year >= 80) {
        // Seconds are kept in steps of two: 13:45:30 becomes 13 * 2048 + 45 * 32 + 15 = 28079.
        dosTime_ = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
        // Years count from 1980 and months from 1: 2024-03-15 becomes 44 * 512 + 3 * 32 + 15 =
        // 22639.
        dosDate_ =
            static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    } else {
        dosDate_ = (1 << 5) | 1;  // 1980-01-01
    }
    buffer_.reserve(kBufferBytes);
}

void ZipWriter::flushBuffer() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    // pwrite may take only part of the bytes; the file position follows from how far `p` has
    // moved.
    while (left > 0) {
        const ssize_t n =
            ::pwrite(fd_, p, left, static_cast<off_t>(bufferStart_ + (p - buffer_.data())));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw WriteError(errnoText("cannot write the file", errno), errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Moves on only after the whole buffer is written, so that bufferStart_ plus the buffered
    // bytes again equals offset_ once put returns.
    bufferStart_ += buffer_.size();
    buffer_.clear();
}

void ZipWriter::put(std::string_view bytes) {
    // Flushes the whole buffer rather than splitting `bytes`; patch relies on a block put in one
    // call staying in one piece. With 1,000,000 bytes buffered, another 100,000 would pass
    // 1,048,576, so the buffer goes out first.
    if (buffer_.size() + bytes.size() > kBufferBytes) flushBuffer();
    if (bytes.size() >= kBufferBytes) {
        buffer_.assign(bytes);
        flushBuffer();
    } else {
        buffer_.append(bytes);
    }
    offset_ += bytes.size();
}

void ZipWriter::patch(std::uint64_t at, std::string_view bytes) {
    // The range must lie wholly in the buffer or wholly in the file. It does for a local header,
    // which is put in one call and so is never divided by a flush.
    if (at >= bufferStart_) {
        std::memcpy(buffer_.data() + (at - bufferStart_), bytes.data(), bytes.size());
        return;
    }
    // Written before the buffer: a local header lies wholly before the entry's data.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw WriteError(errnoText("cannot write the file", errno), errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void ZipWriter::beginEntry(const std::string& name, bool zip64) {
    if (open_) throw std::logic_error("a ZIP entry is still open");
    Entry e;
    e.name = name;
    e.zip64 = zip64;
    e.headerOffset = offset_;
    std::string h;
    le32(h, 0x04034b50);
    le16(h, zip64 ? 45 : 20);  // version needed
    le16(h, 0);                // flags
    le16(h, kMethodDeflate);
    le16(h, dosTime_);
    le16(h, dosDate_);
    le32(h, 0);  // CRC-32, written back
    // All ones send the reader to the ZIP64 block after the name; otherwise endEntry fills in the
    // real sizes.
    le32(h, zip64 ? kMax32 : 0);
    le32(h, zip64 ? kMax32 : 0);
    le16(h, static_cast<std::uint16_t>(name.size()));
    // 4 bytes of id and length plus two 8-byte sizes.
    le16(h, zip64 ? 20 : 0);
    h += name;
    if (zip64) {
        le16(h, 0x0001);
        le16(h, 16);
        le64(h, 0);  // uncompressed size, written back
        le64(h, 0);  // compressed size, written back
    }
    put(h);
    entryDataStart_ = offset_;
    entries_.push_back(std::move(e));
    open_ = true;
}

void ZipWriter::write(std::string_view bytes) { put(bytes); }

void ZipWriter::endEntry(std::uint32_t crc, std::uint64_t uncompressedSize) {
    // The open entry is the last one in the list, so a beginEntry must have come before.
    Entry& e = entries_.back();
    open_ = false;
    e.crc = crc;
    e.compressed = offset_ - entryDataStart_;
    e.uncompressed = uncompressedSize;
    // Without the ZIP64 block reserved by beginEntry, the header has no room for larger sizes.
    if (!e.zip64 && (e.compressed >= kMax32 || e.uncompressed >= kMax32)) {
        throw WriteError("the part \"" + e.name + "\" grew past 4 GiB without ZIP64 sizes", 0);
    }
    std::string fields;
    le32(fields, crc);
    le32(fields, e.zip64 ? kMax32 : static_cast<std::uint32_t>(e.compressed));
    le32(fields, e.zip64 ? kMax32 : static_cast<std::uint32_t>(e.uncompressed));
    // The CRC follows 14 bytes: the 4-byte signature and five 2-byte fields.
    patch(e.headerOffset + 14, fields);
    if (e.zip64) {
        std::string sizes;
        // The ZIP64 block puts the uncompressed size first, the reverse of the 32-bit fields
        // above.
        le64(sizes, e.uncompressed);
        le64(sizes, e.compressed);
        // 30 bytes of fixed header, the name, then the block's 4-byte id and length.
        patch(e.headerOffset + 30 + e.name.size() + 4, sizes);
    }
}

void ZipWriter::finish() {
    if (open_) throw std::logic_error("a ZIP entry is still open");
    const std::uint64_t cdStart = offset_;
    for (const Entry& e : entries_) {
        // Holds only the values that overflow, in the order a reader expects. A 5 GiB part
        // deflated to 1 GiB near the start adds just its uncompressed size: 8 bytes, or 12 with id
        // and length.
        std::string extra;
        if (e.uncompressed >= kMax32) le64(extra, e.uncompressed);
        if (e.compressed >= kMax32) le64(extra, e.compressed);
        if (e.headerOffset >= kMax32) le64(extra, e.headerOffset);
        std::string h;
        le32(h, 0x02014b50);
        const std::uint16_t needed = e.zip64 || !extra.empty() ? 45 : 20;
        // The 3 in the high byte makes readers take the upper half of the external attributes as a
        // Unix mode.
        le16(h, static_cast<std::uint16_t>((3 << 8) | needed));  // made by: Unix
        le16(h, needed);
        le16(h, 0);
        le16(h, kMethodDeflate);
        le16(h, dosTime_);
        le16(h, dosDate_);
        le32(h, e.crc);
        le32(h, clamp32(e.compressed));
        le32(h, clamp32(e.uncompressed));
        le16(h, static_cast<std::uint16_t>(e.name.size()));
        le16(h, static_cast<std::uint16_t>(extra.empty() ? 0 : extra.size() + 4));
        le16(h, 0);               // comment
        le16(h, 0);               // disk
        le16(h, 0);               // internal attributes
        le32(h, 0100644u << 16);  // external attributes: a regular file, rw-r--r--
        le32(h, clamp32(e.headerOffset));
        h += e.name;
        if (!extra.empty()) {
            le16(h, 0x0001);
            le16(h, static_cast<std::uint16_t>(extra.size()));
            h += extra;
        }
        put(h);
    }
    const std::uint64_t cdSize = offset_ - cdStart;
    const std::uint64_t count = entries_.size();
    std::string end;
    if (count >= 0xFFFF || cdStart >= kMax32 || cdSize >= kMax32) {
        const std::uint64_t zip64End = offset_;
        le32(end, 0x06064b50);
        // The record's length without its first 12 bytes, the signature and this field: 56 - 12.
        le64(end, 44);
        le16(end, (3 << 8) | 45);
        le16(end, 45);
        le32(end, 0);
        le32(end, 0);
        le64(end, count);
        le64(end, count);
        le64(end, cdSize);
        le64(end, cdStart);
        // The locator must stand directly before the end record, where readers look for it.
        le32(end, 0x07064b50);
        le32(end, 0);
        le64(end, zip64End);
        le32(end, 1);
    }
    le32(end, 0x06054b50);
    le16(end, 0);
    le16(end, 0);
    const std::uint16_t count16 = count >= 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(count);
    le16(end, count16);
    le16(end, count16);
    le32(end, clamp32(cdSize));
    le32(end, clamp32(cdStart));
    le16(end, 0);
    put(end);
    // put writes out only when the buffer would overflow, so the archive's tail is still in memory
    // here.
    flushBuffer();
}

}  // namespace orvane::xlsx
