#include "Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#if ORVANE_HAVE_ISAL
#include <isa-l/crc.h>
#endif

#include "run/WorkerPool.h"

namespace orvane::xlsx {

namespace {

// One deflate state per thread and level, reset for each chunk: setting one up costs more
// than deflating a small part.
class ThreadDeflater {
  public:
    ~ThreadDeflater() {
        if (ready_) deflateEnd(&stream_);
    }

    // Deflates `input` into `output`; false when zlib could not get memory.
    bool run(const std::string& input, bool last, int level, std::string& output) {
        if (ready_ && level_ != level) {
            deflateEnd(&stream_);
            ready_ = false;
        }
        if (!ready_) {
            stream_ = z_stream{};
            if (deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
                return false;
            }
            ready_ = true;
            level_ = level;
        } else if (deflateReset(&stream_) != Z_OK) {
            return false;
        }
        output.resize(deflateBound(&stream_, static_cast<uLong>(input.size())) + 16);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        std::size_t produced = 0;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            stream_.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
            stream_.avail_out = static_cast<uInt>(output.size() - produced);
            const int rc = deflate(&stream_, flush);
            produced = output.size() - stream_.avail_out;
            if (rc == Z_STREAM_END || (rc == Z_OK && stream_.avail_out > 0 && !last)) break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
            output.resize(output.size() * 2);
        }
        output.resize(produced);
        return true;
    }

  private:
    z_stream stream_{};
    bool ready_ = false;
    int level_ = 0;
};

bool deflateChunk(const std::string& input, bool last, int level, std::string& output) {
    thread_local ThreadDeflater deflater;
    return deflater.run(input, last, level, output);
}

}  // namespace

std::uint32_t crc32Of(const char* data, std::size_t size) {
#if ORVANE_HAVE_ISAL
    // The reflected CRC-32 of gzip and ZIP, the same value as zlib's crc32.
    std::uint32_t crc = 0;
    while (size > 0) {
        const std::size_t n = std::min<std::size_t>(size, std::size_t{1} << 30);
        crc = crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data), n);
        data += n;
        size -= n;
    }
    return crc;
#else
    return static_cast<std::uint32_t>(
        crc32_z(0L, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
#endif
}

const char* deflateLibrary() {
#if ORVANE_HAVE_ISAL
    return "zlib, CRC-32 by ISA-L";
#else
    return "zlib";
#endif
}

ChunkedDeflater::ChunkedDeflater(const DeflateSettings& settings, Sink sink)
    : settings_(settings),
      sink_(std::move(sink)),
      chunks_(settings.pool,
              settings.pool ? std::max<std::size_t>(2, 2 * settings.pool->threadCount()) : 1,
              [this](Chunk&& chunk) { append(std::move(chunk)); }) {
    crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
}

// The chunks still in flight are dropped or waited for by the pipeline: an abandoned stream
// leaves nothing running that points into it.
ChunkedDeflater::~ChunkedDeflater() = default;

void ChunkedDeflater::post(std::string&& chunk, bool last) {
    if (finished_) throw std::logic_error("deflate stream already finished");
    inputBytes_ += chunk.size();
    const int level = settings_.level;
    auto input = std::make_shared<std::string>(std::move(chunk));
    // A part that is one chunk alone is deflated here: waking a pool thread for it and waiting
    // costs more than it saves.
    const bool here = last && chunks_.inFlight() == 0;
    chunks_.add(
        [input, last, level] {
            Chunk out;
            out.length = input->size();
            out.crc = crc32Of(input->data(), input->size());
            out.ok = deflateChunk(*input, last, level, out.output);
            std::string().swap(*input);
            return out;
        },
        here);
}

void ChunkedDeflater::append(Chunk&& chunk) {
    if (!chunk.ok) throw std::bad_alloc();
    crc_ = static_cast<std::uint32_t>(
        crc32_combine(crc_, chunk.crc, static_cast<z_off_t>(chunk.length)));
    outputBytes_ += chunk.output.size();
    sink_(chunk.output);
}

void ChunkedDeflater::add(std::string&& chunk) { post(std::move(chunk), false); }

void ChunkedDeflater::finish(std::string&& last) {
    post(std::move(last), true);
    finished_ = true;
    chunks_.finish();
}

std::uint64_t ChunkedDeflater::bound(std::uint64_t inputBytes, std::size_t chunkBytes) {
    // Stored blocks of at most 64 KiB cost 5 bytes each; every chunk adds a sync marker and a
    // block header or two.
    const std::uint64_t chunks = inputBytes / std::max<std::size_t>(1, chunkBytes) + 1;
    return inputBytes + inputBytes / 16000 * 5 + chunks * 32 + 64;
}

}  // namespace orvane::xlsx
