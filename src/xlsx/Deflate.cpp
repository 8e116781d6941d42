#include "Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>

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

struct ChunkedDeflater::Job {
    std::string input;
    std::string output;
    std::size_t length = 0;
    std::uint32_t crc = 0;
    bool last = false;
    bool ok = false;
    std::shared_ptr<run::PoolTask> task;
};

ChunkedDeflater::ChunkedDeflater(const DeflateSettings& settings, Sink sink)
    : settings_(settings),
      sink_(std::move(sink)),
      maxInFlight_(settings.pool ? std::max<std::size_t>(2, 2 * settings.pool->threadCount()) : 1) {
    crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
}

ChunkedDeflater::~ChunkedDeflater() {
    // Posted work points into its job: let it end before the jobs go.
    for (const std::shared_ptr<Job>& job : inFlight_) {
        try {
            job->task->wait();
        } catch (...) {
            // The stream is abandoned: what its work threw has no one left to tell.
        }
    }
}

void ChunkedDeflater::post(std::string&& chunk, bool last) {
    if (finished_) throw std::logic_error("deflate stream already finished");
    while (inFlight_.size() >= maxInFlight_) drainOne();
    auto job = std::make_shared<Job>();
    job->input = std::move(chunk);
    job->length = job->input.size();
    job->last = last;
    inputBytes_ += job->length;
    const int level = settings_.level;
    auto work = [job = job.get(), level] {
        job->crc = static_cast<std::uint32_t>(
            crc32_z(0L, reinterpret_cast<const Bytef*>(job->input.data()), job->input.size()));
        job->ok = deflateChunk(job->input, job->last, level, job->output);
        std::string().swap(job->input);
    };
    // The task lives in the job and the job in inFlight_ until the task has run: every task is
    // waited for, also when the stream is abandoned.
    // A part that is one chunk alone is deflated here: waking a pool thread for it and waiting
    // costs more than it saves.
    const bool here = !settings_.pool || (last && inFlight_.empty());
    job->task = here ? std::make_shared<run::PoolTask>(std::move(work))
                     : settings_.pool->post(std::move(work));
    inFlight_.push_back(std::move(job));
}

void ChunkedDeflater::drainOne() {
    std::shared_ptr<Job> job = std::move(inFlight_.front());
    inFlight_.pop_front();
    job->task->wait();
    if (!job->ok) throw std::bad_alloc();
    crc_ = static_cast<std::uint32_t>(
        crc32_combine(crc_, job->crc, static_cast<z_off_t>(job->length)));
    outputBytes_ += job->output.size();
    sink_(job->output);
}

void ChunkedDeflater::add(std::string&& chunk) { post(std::move(chunk), false); }

void ChunkedDeflater::finish(std::string&& last) {
    post(std::move(last), true);
    finished_ = true;
    while (!inFlight_.empty()) drainOne();
}

std::uint64_t ChunkedDeflater::bound(std::uint64_t inputBytes, std::size_t chunkBytes) {
    // Stored blocks of at most 64 KiB cost 5 bytes each; every chunk adds a sync marker and a
    // block header or two.
    const std::uint64_t chunks = inputBytes / std::max<std::size_t>(1, chunkBytes) + 1;
    return inputBytes + inputBytes / 16000 * 5 + chunks * 32 + 64;
}

}  // namespace orvane::xlsx
