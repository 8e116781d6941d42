#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "run/WorkerPool.h"

namespace orvane::run {

// Pieces of work run on a pool whose results are handed over in the order the pieces were
// added, on the thread that adds them. At most `window` pieces are in flight (added and not yet
// handed over): adding one more first hands over the oldest, so what is held stays bounded by
// the window however many pieces there are.
//
// Handing over waits for the oldest piece. By default the waiting thread runs that piece itself
// when no pool thread has taken it, so a pool thread may run a pipeline on its own pool without
// a deadlock (see PoolTask). With `onFinished`, the waiting thread wakes whenever any piece
// ends and reports how many have ended, and runs a piece itself only when the pool has no
// threads: use it only with a pool whose threads never wait for the adding thread.
//
// A piece that throws is rethrown when its turn to be handed over comes; what `deliver` throws
// leaves the pipeline as it is. Either way the pieces not yet started are dropped and the
// destructor waits for those running, so nothing outlives what it refers to. One thread adds,
// finishes and destroys; the pieces run on the pool.
template <class Result>
class OrderedPipeline {
  public:
    using Deliver = std::function<void(Result&& result)>;
    using Finished = std::function<void(std::size_t finished)>;

    // `pool` null: every piece runs on the adding thread when its turn comes.
    OrderedPipeline(WorkerPool* pool, std::size_t window, Deliver deliver, Finished onFinished = {})
        : pool_(pool),
          window_(std::max<std::size_t>(1, window)),
          deliver_(std::move(deliver)),
          onFinished_(std::move(onFinished)) {}
    ~OrderedPipeline() {
        for (const std::unique_ptr<Piece>& piece : pieces_) {
            if (!piece->task->cancel()) piece->task->wait();
        }
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Adds the next piece, handing over the oldest first when the window is full. `here`: the
    // piece is not posted but run on this thread when its turn comes (for a piece too small to
    // be worth waking a pool thread).
    void add(std::function<Result()> work, bool here = false) {
        while (pieces_.size() >= window_) handOverOldest();
        auto owned = std::make_unique<Piece>();
        Piece* piece = owned.get();
        std::function<void()> run = [this, piece, work = std::move(work)] {
            try {
                piece->result.emplace(work());
            } catch (...) {
                piece->error = std::current_exception();
            }
            // Notified under the lock: once the owner sees the piece done it may destroy the
            // pipeline, condition variable included, so nothing of it is touched after unlocking.
            std::lock_guard lock(mutex_);
            piece->done = true;
            ++finished_;
            changed_.notify_all();
        };
        piece->here = here || pool_ == nullptr || pool_->threadCount() == 0;
        piece->task =
            piece->here ? std::make_shared<PoolTask>(std::move(run)) : pool_->post(std::move(run));
        pieces_.push_back(std::move(owned));
    }

    // Hands over every piece still in flight.
    void finish() {
        while (!pieces_.empty()) handOverOldest();
    }

    std::size_t inFlight() const { return pieces_.size(); }

  private:
    struct Piece {
        std::optional<Result> result;
        std::exception_ptr error;
        std::shared_ptr<PoolTask> task;
        bool here = false;
        bool done = false;  // guarded by mutex_
    };

    void waitFor(Piece& piece) {
        if (!onFinished_) {
            piece.task->wait();
            return;
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            if (finished_ > reported_) {
                reported_ = finished_;
                const std::size_t now = reported_;
                lock.unlock();
                onFinished_(now);
                lock.lock();
            } else if (piece.done) {
                return;
            } else if (piece.here) {
                lock.unlock();
                piece.task->wait();
                lock.lock();
            } else {
                changed_.wait(lock);
            }
        }
    }

    void handOverOldest() {
        Piece& piece = *pieces_.front();
        waitFor(piece);
        // Seen done under the lock (or after PoolTask::wait): the result is complete.
        const std::unique_ptr<Piece> owned = std::move(pieces_.front());
        pieces_.pop_front();
        if (owned->error) std::rethrow_exception(owned->error);
        deliver_(std::move(*owned->result));
    }

    WorkerPool* pool_;
    std::size_t window_;
    Deliver deliver_;
    Finished onFinished_;
    std::deque<std::unique_ptr<Piece>> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t finished_ = 0;  // guarded by mutex_
    std::size_t reported_ = 0;
};

// Runs work(i) for every i from 0 to count - 1 on `pool`, at most `window` at once, and hands
// each result to deliver(i, result) on this thread in the order of i. `onFinished` as for
// OrderedPipeline. Rethrows what the first piece to fail threw, or what `deliver` threw, after
// the pieces running have ended; the pieces after it are not started.
template <class Work, class Deliver>
void orderedParallel(WorkerPool* pool, std::size_t count, std::size_t window, Work&& work,
                     Deliver&& deliver, std::function<void(std::size_t)> onFinished = {}) {
    using Result = std::invoke_result_t<Work&, std::size_t>;
    std::size_t next = 0;
    OrderedPipeline<Result> pipeline(
        pool, window, [&](Result&& result) { deliver(next++, std::move(result)); },
        std::move(onFinished));
    for (std::size_t i = 0; i < count; ++i) {
        pipeline.add([&work, i] { return work(i); });
    }
    pipeline.finish();
}

}  // namespace orvane::run
