#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xlsx {

// A ZIP archive of deflated entries written front to back into a seekable file. The sizes and
// CRC of an entry, known only at its end, are written back into its local header, so no data
// descriptors are needed. An entry that may reach 4 GiB must say so before it starts: it then
// gets ZIP64 sizes in its local header. The central directory carries ZIP64 fields only for
// values that do not fit 32 bits (a reader that refuses 0xFFFFFFFF there still opens every
// archive below 4 GiB), and the end record gets its ZIP64 form only when the directory needs it.
// Throws WriteError for every write failure and for an entry that outgrew its header.
class ZipWriter {
  public:
    // Writes from the file's offset 0 on; `fd` stays the caller's. `modified` stamps every entry.
    ZipWriter(int fd, std::time_t modified);

    // Starts an entry; `zip64` when its sizes may reach 4 GiB.
    void beginEntry(const std::string& name, bool zip64);
    // Appends deflated bytes to the open entry.
    void write(std::string_view bytes);
    // Ends the open entry with the CRC-32 and the size of its uncompressed data.
    void endEntry(std::uint32_t crc, std::uint64_t uncompressedSize);
    // Writes the central directory and the end record, and flushes everything to the file.
    void finish();

    std::uint64_t bytesWritten() const { return offset_; }

  private:
    struct Entry {
        std::string name;
        bool zip64 = false;
        std::uint64_t headerOffset = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t uncompressed = 0;
    };

    void put(std::string_view bytes);
    void flushBuffer();
    // Overwrites bytes already written at `at`, in the buffer or in the file.
    void patch(std::uint64_t at, std::string_view bytes);

    int fd_;
    std::uint16_t dosTime_ = 0;
    std::uint16_t dosDate_ = 0;
    std::vector<Entry> entries_;
    bool open_ = false;
    std::uint64_t entryDataStart_ = 0;
    std::uint64_t offset_ = 0;       // bytes of the archive so far, buffered ones included
    std::uint64_t bufferStart_ = 0;  // archive offset of buffer_[0]
    std::string buffer_;
};

}  // namespace orvane::xlsx
