#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"

namespace orvane::run {
namespace {

using namespace std::chrono_literals;

struct PipelineCase {
    const char* name;
    std::size_t threads;
    std::size_t window;
    std::size_t count;
};

class OrderedParallelCases : public ::testing::TestWithParam<PipelineCase> {};

// Pieces end out of order (the earlier, the slower); they must still be handed over in order,
// and no piece may start further than the window ahead of what has been handed over.
TEST_P(OrderedParallelCases, HandsOverInOrderWithinTheWindow) {
    const PipelineCase& c = GetParam();
    WorkerPool pool(c.threads);
    std::atomic<std::size_t> delivered{0};
    std::atomic<std::size_t> aheadTooFar{0};
    std::vector<std::size_t> order;
    orderedParallel(
        &pool, c.count, c.window,
        [&](std::size_t i) {
            if (i >= delivered.load() + c.window) ++aheadTooFar;
            std::this_thread::sleep_for(std::chrono::microseconds((c.count - i) % 7 * 50));
            return i * 10;
        },
        [&](std::size_t i, std::size_t value) {
            EXPECT_EQ(value, i * 10);
            order.push_back(i);
            ++delivered;
        });
    ASSERT_EQ(order.size(), c.count);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(aheadTooFar.load(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pools, OrderedParallelCases,
                         ::testing::Values(PipelineCase{"NoThreads", 0, 3, 20},
                                           PipelineCase{"OneThread", 1, 2, 20},
                                           PipelineCase{"FourThreadsWindowOne", 4, 1, 20},
                                           PipelineCase{"FourThreadsWideWindow", 4, 9, 60},
                                           PipelineCase{"NothingToDo", 3, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    bool inDeliver;
};

class OrderedParallelFailure : public ::testing::TestWithParam<FailureCase> {};

// What piece 5 (or the handing over of it) throws reaches the caller only after every piece that
// had started has ended, and the pieces beyond the window never start.
TEST_P(OrderedParallelFailure, RethrowsAfterRunningPiecesEndAndStartsNoMore) {
    const bool inDeliver = GetParam().inDeliver;
    WorkerPool pool(3);
    std::atomic<int> running{0};
    std::atomic<std::size_t> highest{0};
    std::atomic<int> runningAtThrow{-1};
    const std::size_t window = 4;
    try {
        orderedParallel(
            &pool, 100, window,
            [&](std::size_t i) {
                ++running;
                std::size_t seen = highest.load();
                while (i > seen && !highest.compare_exchange_weak(seen, i)) {
                }
                std::this_thread::sleep_for(200us);
                --running;
                if (i == 5 && !inDeliver) throw std::runtime_error("piece 5");
                return i;
            },
            [&](std::size_t i, std::size_t) {
                if (i == 5 && inDeliver) throw std::runtime_error("piece 5");
            });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        runningAtThrow = running.load();
        EXPECT_STREQ(e.what(), "piece 5");
    }
    EXPECT_EQ(runningAtThrow.load(), 0);
    EXPECT_LT(highest.load(), 5 + window);
}

INSTANTIATE_TEST_SUITE_P(Where, OrderedParallelFailure,
                         ::testing::Values(FailureCase{"PieceThrows", false},
                                           FailureCase{"DeliverThrows", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With onFinished, the adding thread reports pieces that end while it waits for an earlier one:
// piece 0 ends only after piece 1 has, so "1 finished" is reported before piece 0 is handed over.
TEST(OrderedParallel, ReportsPiecesThatEndOutOfOrderBeforeHandingOver) {
    WorkerPool pool(2);
    std::atomic<bool> secondDone{false};
    std::mutex mutex;
    std::vector<std::string> events;
    orderedParallel(
        &pool, 2, 2,
        [&](std::size_t i) {
            if (i == 0) {
                while (!secondDone.load()) std::this_thread::sleep_for(100us);
            } else {
                secondDone = true;
            }
            return i;
        },
        [&](std::size_t i, std::size_t) {
            std::lock_guard lock(mutex);
            events.push_back("deliver " + std::to_string(i));
        },
        [&](std::size_t finished) {
            std::lock_guard lock(mutex);
            events.push_back("finished " + std::to_string(finished));
        });
    // Piece 1 may already have ended by the time piece 0 is seen done, then both are counted at
    // once; either way a count of finished pieces comes before the first hand-over.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().rfind("finished ", 0), 0u) << events.front();
    EXPECT_EQ(events.back(), "deliver 1");
}

// Without pool threads, onFinished still reports every piece, each run on the adding thread.
TEST(OrderedParallel, ReportsEveryPieceOfAPoolWithoutThreads) {
    WorkerPool pool(0);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> reports;
    std::size_t onOtherThreads = 0;
    orderedParallel(
        &pool, 4, 2,
        [&](std::size_t i) {
            if (std::this_thread::get_id() != caller) ++onOtherThreads;
            return i;
        },
        [](std::size_t, std::size_t) {}, [&](std::size_t n) { reports.push_back(n); });
    EXPECT_EQ(reports, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(onOtherThreads, 0u);
}

// Pool threads that each run a pipeline on their own pool finish: the waiting thread runs a
// piece that no pool thread is free to take.
TEST(OrderedParallel, PipelinesOnTheirOwnPoolsThreadsFinish) {
    WorkerPool pool(2);
    std::vector<std::shared_ptr<PoolTask>> outer;
    std::atomic<std::size_t> total{0};
    for (int k = 0; k < 4; ++k) {
        outer.push_back(pool.post([&] {
            orderedParallel(
                &pool, 50, 3, [](std::size_t i) { return i; },
                [&](std::size_t, std::size_t v) { total += v; });
        }));
    }
    waitForAll(outer);
    EXPECT_EQ(total.load(), 4u * (49u * 50u / 2u));
}

TEST(WaitForAll, WaitsForEveryTaskThenRethrowsTheFirstFailure) {
    WorkerPool pool(2);
    std::atomic<int> ended{0};
    std::vector<std::shared_ptr<PoolTask>> tasks;
    for (int i = 0; i < 6; ++i) {
        tasks.push_back(pool.post([&ended, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(300 * (6 - i)));
            ++ended;
            if (i == 1 || i == 4) throw std::runtime_error("task " + std::to_string(i));
        }));
    }
    try {
        waitForAll(tasks);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task 1");
    }
    EXPECT_EQ(ended.load(), 6);
}

TEST(PoolTask, CancelledBeforeItRunsNeverRuns) {
    WorkerPool none(0);
    bool ran = false;
    const std::shared_ptr<PoolTask> task = none.post([&] { ran = true; });
    EXPECT_TRUE(task->cancel());
    task->wait();
    EXPECT_FALSE(ran);
    const std::shared_ptr<PoolTask> other = none.post([&] { ran = true; });
    other->wait();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(other->cancel());
}

}  // namespace
}  // namespace orvane::run
