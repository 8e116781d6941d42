#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace orvane::ui {

// How far a background run has come, shared by the worker that reports it and the window that
// shows it and may ask the run to stop. Every member may be called from any thread.
class BackgroundProgress {
  public:
    struct State {
        int stage = 0;  // what the run is doing; its meaning belongs to the caller
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };

    // Worker side: the run is at `done` of `total` in `stage`. Cheap: the window is told at most
    // once per pass of its event loop, with the latest state.
    void report(int stage, std::uint64_t done, std::uint64_t total);
    // Worker side: whether the user asked the run to stop.
    bool stopRequested() const { return stop_.load(); }
    // Window side.
    void requestStop() { stop_.store(true); }
    State state() const;

  private:
    friend void runInBackground(BackgroundProgress& progress, const std::function<void()>& work,
                                const std::function<void(const State&)>& shown);
    std::atomic<int> stage_{0};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> pending_{false};
    std::function<void()> notify_;  // set while a run is under way
};

// Runs `work` on a thread of its own and waits for it in a local event loop of the calling (UI)
// thread, so that every window keeps painting and taking input while it runs; the caller blocks
// the controls that would conflict with the work. `shown` is called on the calling thread with
// the latest state after the worker reported (never more often than the event loop turns), and
// once more when the work has ended. The mouse shows a busy cursor meanwhile. Returns when `work`
// has ended; rethrows here what it threw. `work` must touch no widget.
void runInBackground(BackgroundProgress& progress, const std::function<void()>& work,
                     const std::function<void(const BackgroundProgress::State&)>& shown);

// The same without progress.
void runInBackground(const std::function<void()>& work);

}  // namespace orvane::ui
