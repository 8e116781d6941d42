#include "Progress.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace orvane::cli {

namespace {

// A terminal that moves the cursor as the bar needs: not a dumb one (TERM=dumb, or no TERM at
// all, as in an editor's shell buffer or a plain serial console), which would show the escape
// sequences as text.
bool terminalDrawsTheBar() {
    if (isatty(STDERR_FILENO) != 1) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

ProgressBar::ProgressBar(std::size_t total) : total_(total), enabled_(terminalDrawsTheBar()) {}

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
