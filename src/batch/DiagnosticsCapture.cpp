#include "DiagnosticsCapture.h"

#include <iostream>

namespace orvane {

namespace {
thread_local std::string* tlsSink = nullptr;
}

CerrRouter::CerrRouter() : original_(std::cerr.rdbuf()) { std::cerr.rdbuf(this); }

CerrRouter::~CerrRouter() { std::cerr.rdbuf(original_); }

CerrRouter::CaptureOnThisThread::CaptureOnThisThread(std::string& sink) : previous_(tlsSink) {
    tlsSink = &sink;
}

CerrRouter::CaptureOnThisThread::~CaptureOnThisThread() { tlsSink = previous_; }

// No put area: every character reaches overflow or xsputn, so the buffer holds no state that
// threads could share.
CerrRouter::int_type CerrRouter::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize CerrRouter::xsputn(const char* s, std::streamsize n) {
    if (tlsSink) {
        tlsSink->append(s, static_cast<std::size_t>(n));
        return n;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return original_->sputn(s, n);
}

int CerrRouter::sync() {
    if (tlsSink) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return original_->pubsync();
}

}  // namespace orvane
