/*
 * Runs queued tasks on a fixed set of threads, while each task guards its own state with its own
 * lock. A thread that wants to run or cancel a task must first set `taken_`, and whoever loses
 * that race leaves the work alone. A queued task that was cancelled or run by its waiter stays in
 * the queue until a pool thread pops it and finds it taken.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

#include "Cores.h"

namespace orvane::run {

bool PoolTask::tryRun() {
    {
        std::lock_guard lock(mutex_);
        if (taken_) return false;
        taken_ = true;
    }
    std::exception_ptr error;
    try {
        // Runs without the lock, so another thread can call cancel() and get its answer at once
        // while the work goes on.
        work_();
    } catch (...) {
        // Out of memory in a pool thread must reach the workbook that waits, not end the process.
        error = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        error_ = error;
        done_ = true;
    }
    doneCv_.notify_all();
    return true;
}

void PoolTask::wait() {
    tryRun();
    std::unique_lock lock(mutex_);
    // Passes straight through when tryRun ran the work here; otherwise sleeps until the thread
    // that took it sets `done_`.
    doneCv_.wait(lock, [&] { return done_; });
    if (error_) std::rethrow_exception(error_);
}

bool PoolTask::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (taken_) return false;
        taken_ = true;
        done_ = true;
    }
    doneCv_.notify_all();
    return true;
}

void waitForAll(const std::vector<std::shared_ptr<PoolTask>>& tasks) {
    std::exception_ptr failure;
    for (const std::shared_ptr<PoolTask>& task : tasks) {
        try {
            task->wait();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

WorkerPool::WorkerPool(std::size_t threads) {
    threads_.reserve(threads);
    // Threads that cannot be started (a small address space, a thread limit) leave fewer; with
    // none, every task runs on the thread that waits for it.
    for (std::size_t i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { run(); });
        } catch (const std::system_error& e) {
            startFailure_ = e.what();
            break;
        } catch (const std::bad_alloc&) {
            startFailure_ = "out of memory";
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queueCv_.notify_all();
    for (std::thread& t : threads_) t.join();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(usableCores());
    return pool;
}

std::shared_ptr<PoolTask> WorkerPool::post(std::function<void()> work) {
    auto task = std::make_shared<PoolTask>(std::move(work));
    // With no threads nobody would empty the queue, so the task is handed back unqueued and runs
    // in wait().
    if (threads_.empty()) return task;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(task);
    }
    queueCv_.notify_one();
    return task;
}

void WorkerPool::run() {
    for (;;) {
        std::shared_ptr<PoolTask> task;
        {
            std::unique_lock lock(mutex_);
            queueCv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop: tasks still queued are taken first, so the
            // destructor's join waits for them too.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task->tryRun();
    }
}

}  // namespace orvane::run
