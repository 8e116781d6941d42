#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "run/OrderedPipeline.h"

namespace orvane::xlsx {

// The two levels. The fast one is ISA-L's igzip at its level 0 where the build has ISA-L (two to
// four times as fast as zlib level 1, in a few per cent fewer bytes), else zlib level 1; the small
// one is zlib level 6, files about a sixth smaller than zlib level 1 at about three times its CPU.
// Both give the same bytes for the same input on every thread.
inline constexpr int kFastLevel = 1;
inline constexpr int kSmallLevel = 6;

// The CRC-32 of ZIP (ISA-L's where the build has it, else zlib's: the same value).
std::uint32_t crc32Of(const char* data, std::size_t size);

// Which libraries the workbooks are compressed with, for --version.
const char* deflateLibrary();

struct DeflateSettings {
    int level = kFastLevel;
    // Input bytes per chunk that one pool thread deflates.
    std::size_t chunkBytes = std::size_t{1} << 20;
    // Where the chunks are deflated; null: on the calling thread.
    run::WorkerPool* pool = nullptr;
};

// One raw deflate stream (as a ZIP entry holds it) made of independently deflated chunks:
// every chunk but the last ends with a sync flush, which ends its output on a byte boundary
// with a non-final block, so the outputs joined in order form one valid stream; the last ends
// it. The CRC-32 of the whole input is joined from the chunks' CRCs. At most about twice as
// many chunks as the pool has threads are held at once, so memory is bounded by the chunk size
// and not by the input.
class ChunkedDeflater {
  public:
    // `sink` receives the deflated bytes in stream order, on the thread that calls add/finish.
    using Sink = std::function<void(std::string_view bytes)>;

    ChunkedDeflater(const DeflateSettings& settings, Sink sink);
    ~ChunkedDeflater();
    ChunkedDeflater(const ChunkedDeflater&) = delete;
    ChunkedDeflater& operator=(const ChunkedDeflater&) = delete;

    const DeflateSettings& settings() const { return settings_; }

    // Hands over the next piece of input (any size; the caller cuts it by chunkBytes). Hands
    // earlier chunks' output to the sink once the number in flight reaches its bound. Throws
    // std::bad_alloc when zlib has no memory, and whatever the sink throws.
    void add(std::string&& chunk);
    // Hands over the last piece (may be empty), ends the stream and hands everything left to
    // the sink.
    void finish(std::string&& last);

    std::uint32_t crc() const { return crc_; }
    std::uint64_t inputBytes() const { return inputBytes_; }
    std::uint64_t outputBytes() const { return outputBytes_; }

    // A bound on the deflated size of `inputBytes` of input cut into chunks of `chunkBytes`.
    static std::uint64_t bound(std::uint64_t inputBytes, std::size_t chunkBytes);

  private:
    // One chunk's deflated bytes and what joining it to the stream needs.
    struct Chunk {
        std::string output;
        std::size_t length = 0;
        std::uint32_t crc = 0;
        bool ok = false;
    };
    void post(std::string&& chunk, bool last);
    void append(Chunk&& chunk);

    DeflateSettings settings_;
    Sink sink_;
    std::uint32_t crc_ = 0;
    std::uint64_t inputBytes_ = 0;
    std::uint64_t outputBytes_ = 0;
    bool finished_ = false;
    run::OrderedPipeline<Chunk> chunks_;
};

}  // namespace orvane::xlsx
