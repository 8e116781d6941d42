#include "Progress.h"

#include <unistd.h>

#include <iostream>
#include <string>

namespace orvane::cli {

ProgressBar::ProgressBar(std::size_t total) : total_(total), enabled_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(std::size_t done) {
    done_ = done;
    draw();
}

void ProgressBar::clear() {
    if (!shown_) return;
    std::cerr << "\r\033[K" << std::flush;
    shown_ = false;
}

void ProgressBar::draw() {
    if (!enabled_ || total_ == 0) return;
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = done_ * kWidth / total_;
    std::string line = "\r[";
    line.append(filled, '#');
    line.append(kWidth - filled, '-');
    line += "] " + std::to_string(done_) + "/" + std::to_string(total_) + " files\033[K";
    std::cerr << line << std::flush;
    shown_ = true;
}

}  // namespace orvane::cli
