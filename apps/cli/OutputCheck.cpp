/*
 * Takes the place of std::cout's buffer and keeps the errno of the first write that fails.
 * Characters gather in buffer_ and go out through flushBuffer and writeAll when it is full, on a
 * flush, in finish() and on destruction. Once error_ is set, writeAll writes nothing more, and
 * finish() reports the stored error.
 */
#include "OutputCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

namespace orvane::cli {

namespace {

// English whatever the locale; the tool never sets one, but a library might.
std::string reasonText(int err) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    if (const char* text = strerrordesc_np(err)) return text;
#endif
    return std::error_code(err, std::generic_category()).message();
}

}  // namespace

CheckedStdout::CheckedStdout() : original_(std::cout.rdbuf(this)) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

CheckedStdout::~CheckedStdout() {
    flushBuffer();
    std::cout.rdbuf(original_);
}

bool CheckedStdout::writeAll(const char* s, std::size_t n) {
    while (n > 0 && error_ == 0) {
        const ssize_t w = ::write(STDOUT_FILENO, s, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
        } else if (w == 0) {
            // A write of nothing without an error would repeat forever, so it counts as an
            // input/output error.
            error_ = EIO;
        } else {
            s += w;
            n -= static_cast<std::size_t>(w);
        }
    }
    return error_ == 0;
}

bool CheckedStdout::flushBuffer() {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    // Resetting the pointers empties the buffer even if the write then fails, so n must be taken
    // first.
    setp(buffer_, buffer_ + sizeof buffer_);
    if (n == 0) return error_ == 0;
    return writeAll(buffer_, n);
}

CheckedStdout::int_type CheckedStdout::overflow(int_type ch) {
    if (!flushBuffer()) return traits_type::eof();
    // An eof argument asks for a flush only; not_eof reports success without storing a character.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize CheckedStdout::xsputn(const char* s, std::streamsize n) {
    if (error_ != 0) return 0;
    const auto count = static_cast<std::size_t>(n);
    if (count <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, count);
        pbump(static_cast<int>(n));
        return n;
    }
    // Text too long for the free space skips the buffer, so what is already waiting has to go out
    // first to keep the order.
    if (!flushBuffer() || !writeAll(s, count)) return 0;
    return n;
}

int CheckedStdout::sync() { return flushBuffer() ? 0 : -1; }

int CheckedStdout::finish(int code) {
    flushBuffer();
    std::cerr.flush();
    const bool errLost = !std::cerr || std::fflush(stderr) != 0 || std::ferror(stderr);
    if (error_ != 0) {
        std::cerr << "orvane-cli: standard output could not be written: " << reasonText(error_)
                  << std::endl;
        return 1;
    }
    return errLost ? 1 : code;
}

}  // namespace orvane::cli
