/*
 * Takes the place of the buffer of std::cerr and decides at each write where the characters go. A
 * thread with a capture appends to its own sink without locking, the owner writes through to the
 * original buffer, and other threads add to pending_, which the owner empties at its next write,
 * sync or destruction. The mutex guards pending_ and the original buffer.
 */
#include "DiagnosticsCapture.h"

#include <iostream>

#include "analysis/DiagnosticSensor.h"
#include "analysis/SensorValues.h"

namespace orvane {

namespace {
thread_local CerrRouter::CaptureOnThisThread* tlsCapture = nullptr;
}

CerrRouter::CerrRouter()
    : original_(std::cerr.rdbuf()),
      tie_(std::cerr.tie(nullptr)),
      owner_(std::this_thread::get_id()) {
    std::cerr.rdbuf(this);
}

CerrRouter::~CerrRouter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writePendingLocked();
        original_->pubsync();
    }
    std::cerr.rdbuf(original_);
    std::cerr.tie(tie_);
}

void CerrRouter::writePendingLocked() {
    if (tie_) tie_->flush();
    if (pending_.empty()) return;
    original_->sputn(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

CerrRouter::CaptureOnThisThread::CaptureOnThisThread(std::string& sink, std::string linePrefix)
    : sink_(sink), prefix_(std::move(linePrefix)), previous_(tlsCapture) {
    tlsCapture = this;
}

// Captures nest: the outer one takes over again, so they must end in reverse order on the thread
// that made them.
CerrRouter::CaptureOnThisThread::~CaptureOnThisThread() { tlsCapture = previous_; }

void CerrRouter::CaptureOnThisThread::append(const char* s, std::size_t n) {
    if (prefix_.empty()) {
        sink_.append(s, n);
        return;
    }
    // With prefix "a: " and no sensor, "x\ny" becomes "a: x\na: y". atLineStart_ lasts between
    // calls, so a line written in pieces gets its prefix once, with the sensor current at its
    // first character.
    for (std::size_t i = 0; i < n; ++i) {
        if (atLineStart_) {
            sink_ += prefix_;
            if (std::optional<std::size_t> sensor = diagnosticSensor()) {
                sink_ += sensorColumnName(*sensor);
                sink_ += ": ";
            }
            atLineStart_ = false;
        }
        sink_ += s[i];
        if (s[i] == '\n') atLineStart_ = true;
    }
}

// No put area: every character reaches overflow or xsputn, so the buffer holds no state that
// threads could share.
CerrRouter::int_type CerrRouter::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize CerrRouter::xsputn(const char* s, std::streamsize n) {
    if (tlsCapture) {
        tlsCapture->append(s, static_cast<std::size_t>(n));
        return n;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!onOwner()) {
        pending_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    writePendingLocked();
    return original_->sputn(s, n);
}

int CerrRouter::sync() {
    // Reports success without flushing: a sink needs none, and pending text waits for the owner.
    if (tlsCapture || !onOwner()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    writePendingLocked();
    return original_->pubsync();
}

}  // namespace orvane
