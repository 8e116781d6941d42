#pragma once

#include <functional>

namespace orvane::ui {

// Runs `work` on a thread of its own and waits for it in a local event loop of the calling (UI)
// thread, so that every window keeps painting and taking input while it runs; the caller blocks
// the controls that would conflict with the work. The mouse shows a busy cursor meanwhile.
// Returns when `work` has ended; rethrows here what it threw. `work` must touch no widget.
void runInBackground(const std::function<void()>& work);

}  // namespace orvane::ui
