#pragma once

#include <cstddef>

namespace orvane::cli {

// A one-line progress bar on standard error, drawn only when standard error is a terminal that
// takes escape sequences (TERM set and not "dumb").
// Whoever prints a line while the bar is shown calls clear() first and draw() afterwards.
class ProgressBar {
  public:
    explicit ProgressBar(std::size_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    bool enabled() const { return enabled_; }
    void update(std::size_t done);
    void clear();
    void draw();

  private:
    std::size_t total_;
    std::size_t done_ = 0;
    bool enabled_;
    bool shown_ = false;
};

}  // namespace orvane::cli
