#pragma once

#include <streambuf>
#include <string>

namespace orvane::cli {

// Standard output that could not be written is a failure: a full disk under `> results.tsv`,
// a closed terminal, /dev/full. While it lives, std::cout writes through this buffer straight to
// descriptor 1 and the first failed write is remembered; later output is dropped rather than
// printed after a gap. finish() flushes and turns a lost output into exit code 1 with one line
// on standard error.
class CheckedStdout : public std::streambuf {
  public:
    CheckedStdout();
    ~CheckedStdout() override;
    CheckedStdout(const CheckedStdout&) = delete;
    CheckedStdout& operator=(const CheckedStdout&) = delete;

    // Whether every byte written so far reached standard output.
    bool ok() const { return error_ == 0; }
    // `code` when standard output and standard error took everything written to them; else 1,
    // after the one line "orvane-cli: standard output could not be written: <reason>".
    int finish(int code);

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool flushBuffer();
    bool writeAll(const char* s, std::size_t n);

    std::streambuf* original_;
    char buffer_[8192];
    int error_ = 0;
};

}  // namespace orvane::cli
