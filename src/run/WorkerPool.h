#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::run {

// A piece of work that either a pool thread or the thread waiting for it runs, exactly once.
// Waiting never blocks on work that nobody has started: the waiter then runs it itself, so a
// thread of any pool (a batch job, say) can wait for tasks of this one without a deadlock, even
// when every pool thread is busy or the pool has none.
class PoolTask {
  public:
    explicit PoolTask(std::function<void()> work) : work_(std::move(work)) {}

    // Runs the work on this thread unless some thread has taken it; then waits until it is done
    // and rethrows what the work threw.
    void wait();

    // Marks the work done without running it, unless some thread has taken it; true when it
    // will never run. A task that was cancelled rethrows nothing.
    bool cancel();

  private:
    friend class WorkerPool;
    // Runs the work if nobody has taken it yet; returns false when somebody had.
    bool tryRun();

    std::function<void()> work_;
    std::mutex mutex_;
    std::condition_variable doneCv_;
    bool taken_ = false;
    bool done_ = false;
    std::exception_ptr error_;
};

// A fixed set of threads that runs PoolTasks in the order they were posted. One process-wide
// pool (shared()) serves every workbook, however many are written at once, so that many batch
// jobs together never start more deflate threads than the machine has cores.
class WorkerPool {
  public:
    // `threads` may be 0: every task then runs on the thread that waits for it.
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool of the process: one thread per core it may use (usableCores(); started on first
    // use, ended at exit).
    static WorkerPool& shared();

    std::size_t threadCount() const { return threads_.size(); }
    // Why fewer threads than asked for were started ("" when all were): what the system said.
    const std::string& startFailure() const { return startFailure_; }

    // Queues `work`; the returned task is waited for with PoolTask::wait, which rethrows what
    // the work threw.
    std::shared_ptr<PoolTask> post(std::function<void()> work);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable queueCv_;
    std::deque<std::shared_ptr<PoolTask>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::string startFailure_;
};

// Waits for every task, then rethrows what the first of them threw, so that no task outlives what
// it refers to whichever of them failed.
void waitForAll(const std::vector<std::shared_ptr<PoolTask>>& tasks);

}  // namespace orvane::run
