#include "Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#if ORVANE_HAVE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

#include "SheetCode.h"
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

#if ORVANE_HAVE_ISAL
// ISA-L's one-shot deflate at its level 0 for the fast level: greedy matching through one hash
// table, coded with one Huffman code per chunk. A chunk that is not the last ends with a full
// flush: its output ends on a byte boundary with a block that is not final and refers to nothing
// before it (the shape of zlib's sync flush, so the chunks join in order into one stream); the
// last chunk ends the stream with a final block.
//
// Its levels 1 and 2 would compress a little better but are not used: in Debian 12's build
// (2.30) their assembler matching gives other, valid, bytes for the same input depending on
// what ran on the thread before, so a workbook would depend on which thread deflated which
// chunk. Level 0's output is a function of the input alone (bench/xlsx/deflate_stress.cpp
// checks that on many threads and processes at once), and the same for its SSE, AVX and AVX2
// kernels.
//
// The code: a chunk of at least kSheetCodeBytes (most bytes written: the big sheets' rows of
// numbers) is coded with one code made once from a sample of such rows, which deflates about
// four times as fast as zlib level 1 in about 5 % fewer bytes. A smaller chunk (the small
// parts, a small sheet, the end of a big one) gets a code made from its own symbols: about
// twice zlib's speed in about 10 % fewer bytes, where the sample's code would add half again
// to text. Every literal, length and distance has a code in both, so any input can be coded.
constexpr std::size_t kSheetCodeBytes = std::size_t{64} << 10;

// The sheet code, made when the library was built (make_sheet_code) from sheetCodeSample:
// making it here took about 5 ms, which every program that saved a workbook paid once.
constexpr unsigned char kBuiltInSheetCode[] = {
#include "SheetCode.inc"
};
static_assert(sizeof kBuiltInSheetCode == sizeof(isal_hufftables));

const isal_hufftables& sheetHuffmanCode() {
    static const std::unique_ptr<isal_hufftables> code = [] {
        auto made = std::make_unique<isal_hufftables>();
        std::memcpy(made.get(), kBuiltInSheetCode, sizeof kBuiltInSheetCode);
        return made;
    }();
    return *code;
}

// Deflates `input` into `output`; false when it does not fit the bound (never for chunks the
// writer makes) and the caller should use zlib.
bool isalDeflate(const std::string& input, bool last, std::string& output) {
    if (input.size() > (std::size_t{1} << 30)) return false;
    // Output that would not fit this is written as stored blocks by the library: 5 bytes of
    // header per block of at most 64 KiB. The room is this thread's, never zero-filled; the
    // output is copied out at its size, so that a chunk waiting for its turn holds only its
    // deflated bytes and not room for its whole input.
    const std::size_t room = input.size() + input.size() / 16000 * 5 + 32;
    thread_local std::unique_ptr<char[]> scratch;
    thread_local std::size_t scratchSize = 0;
    if (scratchSize < room) {
        scratch.reset();
        scratchSize = 0;
        scratch = std::make_unique_for_overwrite<char[]>(room);
        scratchSize = room;
    }
    thread_local std::unique_ptr<isal_zstream> stream = std::make_unique<isal_zstream>();
    thread_local std::unique_ptr<isal_hufftables> ownCode = std::make_unique<isal_hufftables>();
    thread_local std::unique_ptr<isal_huff_histogram> histogram =
        std::make_unique<isal_huff_histogram>();
    const isal_hufftables* code = &sheetHuffmanCode();
    if (input.size() < kSheetCodeBytes) {
        *histogram = isal_huff_histogram{};
        isal_update_histogram(reinterpret_cast<std::uint8_t*>(const_cast<char*>(input.data())),
                              static_cast<int>(input.size()), histogram.get());
        if (isal_create_hufftables(ownCode.get(), histogram.get()) != 0) return false;
        code = ownCode.get();
    }
    isal_deflate_stateless_init(stream.get());
    stream->level = 0;
    stream->hufftables = const_cast<isal_hufftables*>(code);
    stream->flush = last ? NO_FLUSH : FULL_FLUSH;
    stream->end_of_stream = last ? 1 : 0;
    stream->next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(input.data()));
    stream->avail_in = static_cast<std::uint32_t>(input.size());
    stream->next_out = reinterpret_cast<std::uint8_t*>(scratch.get());
    stream->avail_out = static_cast<std::uint32_t>(room);
    if (isal_deflate_stateless(stream.get()) != COMP_OK || stream->avail_in != 0) return false;
    output.assign(scratch.get(), stream->total_out);
    return true;
}
#endif

bool deflateAny(const std::string& input, bool last, int level, std::string& output) {
#if ORVANE_HAVE_ISAL
    if (level == kFastLevel && isalDeflate(input, last, output)) return true;
#endif
    thread_local ThreadDeflater deflater;
    return deflater.run(input, last, level, output);
}

// The small parts of a workbook (its styles, relationships, content types, ...) are mostly the
// same bytes in every workbook of a run, and making the Huffman code of a small part costs more
// than deflating it. The last few small inputs deflated on a thread are kept with their output:
// the same input at the same level gives the same bytes again, so a repeated one is copied.
class RecentSmallParts {
  public:
    static constexpr std::size_t kMostBytes = 4096;

    const std::string* find(const std::string& input, bool last, int level) const {
        for (const Entry& e : entries_) {
            if (e.level == level && e.last == last && e.input == input) return &e.output;
        }
        return nullptr;
    }
    void keep(const std::string& input, bool last, int level, const std::string& output) {
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        e.input = input;
        e.output = output;
        e.last = last;
        e.level = level;
    }

  private:
    struct Entry {
        std::string input, output;
        bool last = false;
        int level = -1;
    };
    std::array<Entry, 16> entries_;
    std::size_t next_ = 0;
};

bool deflateChunk(const std::string& input, bool last, int level, std::string& output) {
    if (input.size() > RecentSmallParts::kMostBytes) return deflateAny(input, last, level, output);
    thread_local RecentSmallParts recent;
    if (const std::string* known = recent.find(input, last, level)) {
        output = *known;
        return true;
    }
    if (!deflateAny(input, last, level, output)) return false;
    recent.keep(input, last, level, output);
    return true;
}

}  // namespace

bool builtInSheetCodeIsTheSamples() {
#if ORVANE_HAVE_ISAL
    auto made = std::make_unique<isal_hufftables>();
    if (!makeSheetCode(*made)) return false;
    // Byte for byte, as make_sheet_code wrote it (both made from zeroed tables).
    std::array<unsigned char, sizeof(isal_hufftables)> bytes{};
    std::memcpy(bytes.data(), made.get(), bytes.size());
    return std::equal(bytes.begin(), bytes.end(), std::begin(kBuiltInSheetCode));
#else
    return true;
#endif
}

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
    return "ISA-L igzip level 0 (fast), zlib level 6 (small), CRC-32 by ISA-L";
#else
    return "zlib level 1 (fast), zlib level 6 (small), CRC-32 by zlib";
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
